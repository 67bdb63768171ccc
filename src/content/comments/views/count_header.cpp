/*
 * Words a count line: 1 gives the text for one, without a number; a missing count does not equal 1
 * and is written as 0.
 */
#include "content/comments/views/count_header.h"

#include "helpers/number_formatter.h"
#include "platform/l10n/localization.h"

namespace oravel {

QString CountHeader::text(std::optional<qint64> count, TextKey one, TextKey many, Shape shape)
{
    if (count == 1)
        return i18n(one);
    const QString number = formatCount(count.value_or(0));
    if (shape == Shape::CountFirst)
        return number + QLatin1Char(' ') + i18n(many);
    return i18n(many) + QStringLiteral(" (") + number + QLatin1Char(')');
}

}  // namespace oravel
