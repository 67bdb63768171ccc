#pragma once

#include <QDateTime>
#include <QString>

namespace oravel {

// Formats a date-time in local time with an ICU date pattern (see
// constants/date_patterns.h); month names are in the given language, by
// default the interface language.
QString formatDate(const QDateTime& dateTime, const char* pattern, const QString& language = {});

}  // namespace oravel
