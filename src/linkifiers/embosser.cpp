#include "linkifiers/embosser.h"

namespace oravel {

namespace {

// The matcher refuses broken UTF-16 outright, which would leave every link of
// such a text unfound; a lone surrogate shows as the replacement character
// anyway, so it becomes one (same length, so nothing else moves).
QString withValidUtf16(const QString& text)
{
    if (QStringView(text).isValidUtf16())
        return text;
    QString repaired = text;
    for (qsizetype i = 0; i < repaired.size(); ++i) {
        if (repaired.at(i).isHighSurrogate() && i + 1 < repaired.size() && repaired.at(i + 1).isLowSurrogate())
            ++i;
        else if (repaired.at(i).isSurrogate())
            repaired[i] = QChar::ReplacementCharacter;
    }
    return repaired;
}

}  // namespace

QList<Element> Embosser::emboss(const QList<Element>& elements) const
{
    QList<Element> out;
    out.reserve(elements.size());
    for (const Element& element : elements) {
        if (const auto* text = std::get_if<TextElement>(&element))
            split(text->text, out);
        else
            out.append(element);
    }
    return out;
}

// Every pattern starts with a lazy "(.*?)", so a match, if there is one, starts
// at the start of the text: "\A" pins each attempt there (one pass over the
// text, never a retry at every position). It is written into the pattern
// rather than asked for as a match option, since PCRE2's JIT does not run
// searches anchored at match time and the interpreter is many times slower.
QRegularExpression Embosser::compile(const QString& pattern)
{
    QRegularExpression expression(QStringLiteral("\\A") + pattern, QRegularExpression::CaseInsensitiveOption |
                                                                      QRegularExpression::DotMatchesEverythingOption);
    expression.optimize();
    return expression;
}

// The rest after each link is matched as a text of its own (a view, no copy),
// so "^", "\A" and look-behinds see its start as a text start. A loop rather
// than recursion keeps the stack flat for bodies with thousands of links.
void Embosser::split(const QString& original, QList<Element>& out) const
{
    // Checked once here rather than by the matcher on every attempt, which
    // would make long texts quadratic.
    const QString text = withValidUtf16(original);
    const QRegularExpression::MatchOptions options = QRegularExpression::DontCheckSubjectStringMatchOption;

    qsizetype offset = 0;
    for (;;) {
        const QStringView rest = QStringView(text).mid(offset);
        const QRegularExpressionMatch match = pattern().match(rest, 0, QRegularExpression::NormalMatch, options);
        if (!match.hasMatch() || match.capturedLength(0) == 0) {
            out.append(TextElement{rest.toString()});
            return;
        }
        if (match.capturedLength(1) > 0)
            out.append(TextElement{match.captured(1)});
        if (match.capturedLength(2) > 0)
            appendLinks(match, out);
        offset += match.capturedEnd(0);
        if (offset >= text.size())
            return;
    }
}

}  // namespace oravel
