#pragma once

#include "core/timestamp.h"
#include "core/value.h"

#include <QDateTime>
#include <QString>

// Short builders for the stored maps the record tests read.
namespace oravel::testing {

inline core::Value text(const QString& s) { return core::Value::string(s); }
inline core::Value integer(qint64 i) { return core::Value::integer(i); }
inline core::Value real(double d) { return core::Value::real(d); }
inline core::Value flag(bool b) { return core::Value::boolean(b); }
inline core::Value map(core::ValueMap fields) { return core::Value::map(std::move(fields)); }
inline core::Value stamp(const QDateTime& dateTime)
{
    return core::Value::timestamp(core::Timestamp::fromDateTime(dateTime));
}

// A local date-time with whole milliseconds, as records hold them.
inline QDateTime local(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::LocalTime);
}

}  // namespace oravel::testing

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
