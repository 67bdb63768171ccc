/*
 * Finds the name after an "@" and puts the sign, which group 2 leaves out, back into the element.
 */
#include "linkifiers/user_tag_embosser.h"

namespace oravel {

const QRegularExpression& UserTagEmbosser::pattern() const
{
    // In "@ann.lee." the last full stop stays outside, since another name character must follow
    // each one.
    static const QRegularExpression expression = compile(QStringLiteral(R"(^(.*?)(?<![\w@])@([\w@]+(?:[.!][\w@]+)*))"));
    return expression;
}

void UserTagEmbosser::appendLinks(const QRegularExpressionMatch& match, QList<Element>& out) const
{
    out.append(UserTagElement(u'@' + match.captured(2)));
}

}  // namespace oravel
