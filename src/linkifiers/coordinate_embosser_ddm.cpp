/*
 * Supplies the pattern for letter-first pairs; case is ignored, so "(n 40.7128 w 74.0060)"
 * matches, and white space must part the halves.
 */
#include "linkifiers/coordinate_embosser_ddm.h"

namespace oravel {

const QRegularExpression& CoordinateEmbosserDDM::pattern() const
{
    static const QRegularExpression expression = compile(
        QStringLiteral(R"re((.*?)\((([NS])[\h\v]*(0?\d{1,2})(\.\d{1,8})?[\h\v]+([EW])[\h\v]*(\d{1,3})(\.\d{1,8})?)\))re"));
    return expression;
}

}  // namespace oravel
