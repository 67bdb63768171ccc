/*
 * Supplies the web-link pattern and turns each match into a link element, followed by a text
 * element when a closing mark was cut off.
 */
#include "linkifiers/url_embosser.h"

namespace oravel {

const QRegularExpression& UrlEmbosser::pattern() const
{
    static const QRegularExpression expression = compile(QStringLiteral(R"(^(.*?)((?:https?:\/\/|www\.)[^\h\v/$.?#].[^\h\v]*))"));
    return expression;
}

void UrlEmbosser::appendLinks(const QRegularExpressionMatch& match, QList<Element>& out) const
{
    static const QRegularExpression protocol = compile(QStringLiteral(R"(^(https?:\/\/))"));
    static const QString closingMarks = QStringLiteral(".,?)]}>");

    QString link = match.captured(2);
    QString trailing;
    // split() calls this only with a non-empty group 2, so back() has a character to read. Just
    // one mark is cut: of a final ")." the bracket stays in the link.
    if (closingMarks.contains(link.back())) {
        trailing = link.back();
        link.chop(1);
    }
    if (!protocol.match(link).hasMatch())
        link.prepend(QStringLiteral("https://"));
    out.append(UrlElement(link));
    if (!trailing.isEmpty())
        out.append(TextElement{trailing});
}

}  // namespace oravel
