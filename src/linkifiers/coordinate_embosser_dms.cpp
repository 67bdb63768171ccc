/*
 * Supplies the degrees-minutes-seconds pattern and logs both halves of a match before the base
 * class makes the link element.
 */
#include "linkifiers/coordinate_embosser_dms.h"

#include "platform/log/named_logger.h"

namespace oravel {

const QRegularExpression& CoordinateEmbosserDMS::pattern() const
{
    // \u00B0 is the degree sign.
    static const QRegularExpression expression = compile(QStringLiteral(
        R"re((.*?)\((((\d{1,2}))re" "\u00B0" R"re((\d{1,2})'(\d{1,2})(\.\d{1,8})?"[NS])[\h\v]+((\d{1,3}))re" "\u00B0"
        R"re((\d{1,2})'(\d{1,2})(\.\d{1,8})?"[EW]))\))re"));
    return expression;
}

void CoordinateEmbosserDMS::appendLinks(const QRegularExpressionMatch& match, QList<Element>& out) const
{
    NamedLogger& log = NamedLogger::get(QStringLiteral("Coordinates"));
    // Groups are numbered by opening bracket: 2 is the whole pair, 3 the latitude half with 4 to 7
    // inside it, so the longitude half is 8.
    log.info(QStringLiteral("Latitude: ") + match.captured(3));
    log.info(QStringLiteral("Longitude: ") + match.captured(8));
    CoordinateEmbosser::appendLinks(match, out);
}

}  // namespace oravel
