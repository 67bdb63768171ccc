/*
 * Supplies the pattern for signed decimal pairs; it limits the digit counts, not the values, so
 * "(99, 999)" matches too.
 */
#include "linkifiers/coordinate_embosser_dd.h"

namespace oravel {

const QRegularExpression& CoordinateEmbosserDD::pattern() const
{
    static const QRegularExpression expression = compile(
        QStringLiteral(R"re((.*?)\(([-+]?(0?\d{1,2})(\.\d{1,8})?[\h\v]*,[\h\v]*[-+]?(\d{1,3})(\.\d{1,8})?)\))re"));
    return expression;
}

}  // namespace oravel
