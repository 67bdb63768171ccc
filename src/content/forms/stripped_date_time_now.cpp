/*
 * Rebuilds a date-time in local time from whole seconds: a local 14:05:09.873 becomes 14:05:09.
 */
#include "content/forms/stripped_date_time_now.h"

#include <QTime>

namespace oravel {

QDateTime strippedDateTimeNow()
{
    return strippedDateTime(QDateTime::currentDateTime());
}

QDateTime strippedDateTime(const QDateTime& dateTime)
{
    const QDateTime local = dateTime.toLocalTime();
    const QTime time = local.time();
    // Without a fourth argument QTime sets the milliseconds to 0.
    return QDateTime(local.date(), QTime(time.hour(), time.minute(), time.second()));
}

}  // namespace oravel
