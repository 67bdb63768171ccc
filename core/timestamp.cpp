/*
 * Converts between microsecond counts since 1970 in UTC, QDateTime and RFC 3339 text. Parsing
 * reads fixed columns, checks their ranges, turns the date into a day number and subtracts the
 * offset; printing goes the other way and splits the count into days, seconds and a fraction. Both
 * use a calendar whose years start in March, so that the leap day comes last. Counts before 1970
 * are negative, which is why splitting them goes through floorDiv.
 */
#include "core/timestamp.h"

#include <QTimeZone>

namespace oravel::core {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d) {
  // January and February count as months 10 and 11 of the year before. For 2024-02-29, y becomes
  // 2023, era 5, yoe 23, doy 365 and doe 8765, which gives day 19782.
  y -= m <= 2;
  const qint64 era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<qint64>(doe) - 719468;
}

void civilFromDays(qint64 z, qint64& y, unsigned& m, unsigned& d) {
  z += 719468;
  const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out leap days before the division. On the last day of an era, doe 146096,
  // they leave 145999 / 365 = 399; without them the result would be 400, a year too far.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<qint64>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp + (mp < 10 ? 3 : -9);
  y += m <= 2;
}

bool isLeap(qint64 y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysInMonth(qint64 y, unsigned m) {
  static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `count` digits at `pos`; -1 when they are not all digits.
int digits(const QString& s, qsizetype pos, int count) {
  if (pos + count > s.size()) return -1;
  int value = 0;
  for (int i = 0; i < count; ++i) {
    const QChar c = s[pos + i];
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

// Rounds down where plain division rounds toward zero: floorDiv(-1, 1000) is -1, not 0.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

Timestamp Timestamp::fromDateTime(const QDateTime& dateTime) {
  return Timestamp(dateTime.toMSecsSinceEpoch() * 1000);
}

Timestamp Timestamp::now() { return fromDateTime(QDateTime::currentDateTimeUtc()); }

QDateTime Timestamp::toDateTime() const {
  return QDateTime::fromMSecsSinceEpoch(floorDiv(micros_, 1000), Qt::UTC);
}

std::optional<Timestamp> Timestamp::parse(const QString& s) {
  const int year = digits(s, 0, 4), month = digits(s, 5, 2), day = digits(s, 8, 2);
  const int hour = digits(s, 11, 2), minute = digits(s, 14, 2), second = digits(s, 17, 2);
  // The seconds are read only when the text has at least 19 characters, so this test must come
  // before the separator lookups. The month range must also hold before daysInMonth uses it as a
  // table index.
  if (year < 1 || month < 1 || month > 12 || day < 1 || hour < 0 || minute < 0 || second < 0) return {};
  if (s[4] != u'-' || s[7] != u'-' || (s[10] != u'T' && s[10] != u't') || s[13] != u':' || s[16] != u':') return {};
  if (static_cast<unsigned>(day) > daysInMonth(year, month) || hour > 23 || minute > 59 || second > 59) return {};
  qsizetype pos = 19;
  qint64 micros = 0;
  if (pos < s.size() && s[pos] == u'.') {
    int count = 0;
    for (++pos; pos < s.size() && s[pos].isDigit(); ++pos, ++count) {
      if (count < 6) micros = micros * 10 + (s[pos].unicode() - u'0');
    }
    if (count == 0 || count > 9) return {};
    // Scales a short fraction up to microseconds: ".5" is read as 5 and becomes 500000.
    for (int i = count; i < 6; ++i) micros *= 10;
  }
  if (pos >= s.size()) return {};
  qint64 offsetSeconds = 0;
  if (s[pos] == u'Z' || s[pos] == u'z') {
    ++pos;
  } else if (s[pos] == u'+' || s[pos] == u'-') {
    const int oh = digits(s, pos + 1, 2), om = digits(s, pos + 4, 2);
    // Testing om first ensures that the text reaches past pos + 3 before the colon is looked up.
    if (oh < 0 || om < 0 || oh > 23 || om > 59 || s[pos + 3] != u':') return {};
    offsetSeconds = (oh * 3600 + om * 60) * (s[pos] == u'-' ? -1 : 1);
    pos += 6;
  } else {
    return {};
  }
  if (pos != s.size()) return {};
  const qint64 seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
  const qint64 total = seconds * 1000000 + micros;
  // The offset can carry a valid date out of range: 0001-01-01T00:00:00+01:00 lies an hour before
  // kMinMicros.
  if (total < kMinMicros || total > kMaxMicros) return {};
  return Timestamp(total);
}

QString Timestamp::toString() const {
  const qint64 seconds = floorDiv(micros_, 1000000);
  // Stays within 0 to 999999 because the seconds were rounded down: -1 microsecond is second -1
  // plus 999999, printed as 1969-12-31T23:59:59.999999Z.
  const qint64 fraction = micros_ - seconds * 1000000;
  const qint64 days = floorDiv(seconds, 86400);
  const qint64 secOfDay = seconds - days * 86400;
  qint64 y;
  unsigned m, d;
  civilFromDays(days, y, m, d);
  QString out = QString::asprintf("%04lld-%02u-%02uT%02lld:%02lld:%02lld", static_cast<long long>(y), m, d,
                                  static_cast<long long>(secOfDay / 3600), static_cast<long long>(secOfDay / 60 % 60),
                                  static_cast<long long>(secOfDay % 60));
  if (fraction % 1000 != 0) {
    out += QString::asprintf(".%06lld", static_cast<long long>(fraction));
  } else if (fraction != 0) {
    out += QString::asprintf(".%03lld", static_cast<long long>(fraction / 1000));
  }
  return out + u'Z';
}

}  // namespace oravel::core
