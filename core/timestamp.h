#pragma once

#include <QDateTime>
#include <QString>
#include <compare>
#include <optional>

namespace oravel::core {

// A point in time with microsecond precision, as the document store keeps it.
class Timestamp {
 public:
  constexpr Timestamp() = default;
  static constexpr Timestamp fromMicros(qint64 micros) { return Timestamp(micros); }
  static Timestamp fromDateTime(const QDateTime& dateTime);
  static Timestamp now();

  // Parses RFC 3339 ("2024-05-01T10:00:00.123456Z", any offset, 0 to 9
  // fraction digits; digits beyond microseconds are dropped). Years 1..9999.
  static std::optional<Timestamp> parse(const QString& text);

  constexpr qint64 micros() const { return micros_; }
  QDateTime toDateTime() const;
  // RFC 3339 in UTC with 0, 3 or 6 fraction digits, whichever keeps every digit.
  QString toString() const;

  static constexpr qint64 kMinMicros = -62135596800LL * 1000000;  // 0001-01-01T00:00:00Z
  static constexpr qint64 kMaxMicros = 253402300799LL * 1000000 + 999999;  // 9999-12-31T23:59:59.999999Z

  friend constexpr auto operator<=>(const Timestamp&, const Timestamp&) = default;

 private:
  constexpr explicit Timestamp(qint64 micros) : micros_(micros) {}
  qint64 micros_ = 0;
};

}  // namespace oravel::core
