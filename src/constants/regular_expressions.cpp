/*
 * Builds the patterns that field validation shares and offers two helpers to apply them. Each
 * pattern sits in a function-local static, so the first call compiles it and later calls return a
 * reference to the same object. The character lists above the accessors are pasted into bracketed
 * classes, so a symbol added there must keep its plain meaning inside brackets.
 */
#include "constants/regular_expressions.h"

namespace oravel {

namespace {

// The symbols a password may hold beyond printable ASCII, in their documented order.
const char16_t extraPasswordCharacters[] =
    u"\u00F7\u2265\u2264\u00B5\u02DC\u222B\u221A\u00E7\u2248\u03A9\u00E6\u2026\u00AC\u02DA\u2206\u02D9"
    u"\u00A9\u0192\u2202\u00DF\u00E5\u00AB\u2018\u201C\u03C0\u00F8\u02C6\u00A8\u00A5\u2020\u00AE\u00B4"
    u"\u2211\u0153\u2260\u2013\u00BA\u00AA\u2022\u00B6\u00A7\u221E\u00A2\u00A3\u2122\u00A1\u20AC";

// The dollar sign carries a backslash, which the bracketed class reads as a plain "$"; a backslash
// in the text is therefore still accepted.
const char16_t currencySymbols[] =
    u"\u20AC\u00A2\u00A3\u00A5\u20BD\u20B9\u20A9\u20AA\u20B4\u20BA\u20B8\u20BF\u20B1\u0E3F\u20A1\u20A2\u20B5"
    u"\\$\u20AB\u20AD\u20A3\u20B2\u20BE\u20A8\u20AE\u20A6\u20B3\u20A0\u20A7\u20AF\u20B6\u20B7\u20BC\u20B0";

// Each name is put into a \p{Script=...} term and must be spelt as the regex engine knows it. One
// unknown name would make the whole joined pattern invalid, and an invalid pattern matches
// nothing.
const char* const scripts[] = {
    "Arabic", "Armenian", "Bengali", "Bopomofo", "Braille", "Buhid", "Canadian_Aboriginal", "Cherokee",
    "Cyrillic", "Devanagari", "Ethiopic", "Georgian", "Greek", "Gujarati", "Gurmukhi", "Han", "Hangul",
    "Hanunoo", "Hebrew", "Hiragana", "Inherited", "Kannada", "Katakana", "Khmer", "Lao", "Latin", "Limbu",
    "Malayalam", "Mongolian", "Myanmar", "Ogham", "Oriya", "Runic", "Sinhala", "Syriac", "Tagalog",
    "Tagbanwa", "Tamil", "Telugu", "Thaana", "Thai", "Tibetan",
};

// optimize() compiles the pattern at once, so the cost falls here and not on the first match.
QRegularExpression compiled(const QString& pattern, QRegularExpression::PatternOptions options = {})
{
    QRegularExpression expression(pattern, options);
    expression.optimize();
    return expression;
}

// Gives one group of the form (\p{Script=Arabic}|\p{Script=Armenian}|...), with one alternative
// per name.
QString scriptAlternation()
{
    QStringList terms;
    for (const char* script : scripts)
        terms << QStringLiteral("\\p{Script=%1}").arg(QLatin1String(script));
    return QLatin1Char('(') + terms.join(QLatin1Char('|')) + QLatin1Char(')');
}

}  // namespace

const QRegularExpression& RegularExpressions::whitespaceRegExp()
{
    // The spaces of Unicode count too (a no-break space, an ideographic
    // space), while word characters stay those of ASCII.
    static const QString space = QStringLiteral(
        "[\\s\\x{00A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]");
    // Takes one space character with a word boundary before or after it. In "a b" the space goes;
    // with three spaces between the letters the first and last go, but the middle one touches no
    // letter and stays.
    static const QRegularExpression pattern = compiled(space + QStringLiteral("\\b|\\b") + space);
    return pattern;
}

const QRegularExpression& RegularExpressions::validPasswordCharacters()
{
    // " -~" is every printable ASCII character, space to tilde.
    static const QRegularExpression pattern =
        compiled(QStringLiteral("^[ -~") + QString::fromUtf16(extraPasswordCharacters) + QStringLiteral("]*$"));
    return pattern;
}

const QRegularExpression& RegularExpressions::validUsernameCharacters()
{
    // The hyphen is escaped because a bare one here would be read as a range from "_" to ".",
    // which runs backwards and makes the pattern invalid.
    static const QRegularExpression pattern = compiled(QStringLiteral("^[a-zA-Z0-9_\\-\\.]+$"));
    return pattern;
}

const QRegularExpression& RegularExpressions::currencylessValues()
{
    static const QRegularExpression pattern =
        compiled(QStringLiteral("^[^") + QString::fromUtf16(currencySymbols) + QStringLiteral("]*$"));
    return pattern;
}

const QRegularExpression& RegularExpressions::supportedLanguageScripts()
{
    // There are no anchors, so one fitting character anywhere is enough: "12a" passes for its
    // Latin letter, "123" does not.
    static const QRegularExpression pattern =
        compiled(scriptAlternation(), QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool RegularExpressions::matchesWhole(const QRegularExpression& pattern, const QString& text)
{
    // "$" also matches before a final line break; the text must not end in one.
    if (text.endsWith(QLatin1Char('\n')))
        return false;
    // No anchors are added here, so the match covers the whole text only when the pattern itself
    // has "^" and "$".
    return pattern.match(text).hasMatch();
}

QString RegularExpressions::withoutWhitespace(const QString& text)
{
    QString result = text;
    result.remove(whitespaceRegExp());
    return result;
}

}  // namespace oravel
