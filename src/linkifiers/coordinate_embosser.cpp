/*
 * Puts the brackets back around group 2, since the patterns match them outside it.
 */
#include "linkifiers/coordinate_embosser.h"

namespace oravel {

void CoordinateEmbosser::appendLinks(const QRegularExpressionMatch& match, QList<Element>& out) const
{
    out.append(CoordinateElement(u'(' + match.captured(2) + u')'));
}

}  // namespace oravel
