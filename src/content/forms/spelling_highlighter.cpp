/*
 * Underlines the words of each text block that the spell checker rejects. Qt calls highlightBlock
 * for a block that changed; it walks the Unicode word boundaries, passes over what isChecked
 * excludes and formats the words that fail. Verdicts and colour are fixed at that moment, so a
 * change of language or theme has to highlight the whole document again.
 */
#include "content/forms/spelling_highlighter.h"

#include "content/forms/spell_checker.h"
#include "platform/l10n/localization.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"

#include <QTextBoundaryFinder>

namespace oravel {

SpellingHighlighter::SpellingHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
{
    // The interface language and the theme's error colour may change while
    // the text is shown.
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] {
        // With a language set explicitly, a change of the interface language does not affect the
        // verdicts.
        if (language_.isEmpty())
            rehighlight();
    });
    connect(&Theme::instance(), &Theme::changed, this, &QSyntaxHighlighter::rehighlight);
}

void SpellingHighlighter::setLanguage(const QString& language)
{
    if (language == language_)
        return;
    language_ = language;
    rehighlight();
}

QString SpellingHighlighter::language() const
{
    return language_.isEmpty() ? Localization::instance().currentLanguage() : language_;
}

SpellChecker& SpellingHighlighter::checker() const
{
    return SpellChecker::forLanguage(language());
}

// True means the word is to be spell checked. The test widens from the word to everything between
// the surrounding spaces: in "ask @watcher" the word at 5 widens to 4 to 12, which begins with @,
// so the result is false.
bool SpellingHighlighter::isChecked(QStringView word, QStringView text, qsizetype at)
{
    for (const QChar c : word)
        if (c.isDigit())
            return false;
    // A tag ("@watcher") or a part of a web link or address is no word.
    qsizetype from = at;
    while (from > 0 && !text[from - 1].isSpace())
        --from;
    qsizetype to = at;
    while (to < text.size() && !text[to].isSpace())
        ++to;
    const QStringView token = text.mid(from, to - from);
    return !token.startsWith(QLatin1Char('@')) && !token.contains(QLatin1String("://")) && !token.contains(QLatin1Char('@'))
        && !token.startsWith(QLatin1String("www."));
}

void SpellingHighlighter::highlightBlock(const QString& text)
{
    SpellChecker& spelling = checker();
    if (!spelling.hasDictionary())
        return;
    QTextCharFormat misspelt;
    misspelt.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    misspelt.setUnderlineColor(Theme::tokens().error);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    // Offset of the word being read, or -1 between words.
    qsizetype start = -1;
    while (words.position() < text.size()) {
        const auto reasons = words.boundaryReasons();
        // One boundary can end a word and start the next, so the start is read before moving on
        // and the end after it.
        if (reasons.testFlag(QTextBoundaryFinder::StartOfItem))
            start = words.position();
        if (words.toNextBoundary() < 0)
            break;
        if (start < 0 || !words.boundaryReasons().testFlag(QTextBoundaryFinder::EndOfItem))
            continue;
        const QStringView word = QStringView(text).mid(start, words.position() - start);
        // The dictionary is asked last, only for words the cheaper tests let through.
        if (word.front().isLetter() && isChecked(word, text, start) && !spelling.isCorrect(word.toString()))
            setFormat(int(start), int(word.size()), misspelt);
        start = -1;
    }
}

}  // namespace oravel
