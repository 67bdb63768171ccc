#pragma once

#include <QSyntaxHighlighter>

namespace oravel {

class SpellChecker;

// Underlines the misspelt words of a text with a wavy line in the theme's
// error colour, in the interface language unless one is set. Words with
// digits, member tags and web links are left alone.
class SpellingHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit SpellingHighlighter(QTextDocument* document);

    // Checks in this language from now on; empty: the interface language.
    void setLanguage(const QString& language);
    QString language() const;
    SpellChecker& checker() const;

    // Whether a word of the text is one this highlighter leaves alone.
    static bool isChecked(QStringView word, QStringView text, qsizetype at);

protected:
    void highlightBlock(const QString& text) override;

private:
    QString language_;
};

}  // namespace oravel
