#pragma once

#include <QDateTime>

namespace oravel {

// Now, in local time, without the part of the second: what new and edited
// content stores as its dates, so a date written and read back compares equal.
QDateTime strippedDateTimeNow();

// The same cut applied to any local date-time (the time written as
// "yyyy-MM-dd HH:mm:ss" and read back).
QDateTime strippedDateTime(const QDateTime& dateTime);

}  // namespace oravel
