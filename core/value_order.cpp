/*
 * Encodes values as byte strings whose unsigned byte order is the sort order, so comparing two
 * values comes down to memcmp on their keys. A key starts with a rank byte for the type class,
 * followed by a payload encoded to keep its order; arrays and maps append the keys of their
 * children recursively. The bounds for range scans are single rank bytes, so they depend on the
 * same numbering as the keys.
 */
#include "core/value_order.h"

#include <QStringList>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace oravel::core {
namespace {

// The numeric order of these bytes is the order of the type classes, so changing one reorders
// values and makes existing keys incomparable with new ones. kEnd is below every rank. NaN has its
// own byte just below the other numbers.
enum Rank : char {
  kEnd = 0x00,
  kNull = 0x10,
  kBoolean = 0x18,
  kNaN = 0x20,
  kNumber = 0x21,
  kTimestamp = 0x28,
  kString = 0x30,
  kBytes = 0x38,
  kReference = 0x40,
  kGeoPoint = 0x48,
  kArray = 0x50,
  kMap = 0x58,
};

void appendUInt64(quint64 bits, QByteArray& out) {
  // The most significant byte goes first, so that byte order matches numeric order.
  for (int shift = 56; shift >= 0; shift -= 8) out.append(static_cast<char>((bits >> shift) & 0xff));
}

// Flipping the sign bit puts negative numbers first: -1 starts with 0x7f and 0 with 0x80.
void appendInt64(qint64 v, QByteArray& out) { appendUInt64(static_cast<quint64>(v) ^ (1ULL << 63), out); }

void appendDouble(double d, QByteArray& out) {
  if (d == 0) d = 0;  // -0 sorts with 0
  quint64 bits = std::bit_cast<quint64>(d);
  // Among negative doubles a larger magnitude has larger bits but must sort earlier, so all bits
  // are inverted. Positive ones only get the top bit set, which puts them after every negative:
  // -1.0 starts with 0x40, 1.0 with 0xbf.
  bits = (bits & (1ULL << 63)) ? ~bits : bits ^ (1ULL << 63);
  appendUInt64(bits, out);
}

// Escapes 0x00 so that a terminated string sorts before any longer one.
void appendEscaped(const QByteArray& bytes, QByteArray& out) {
  for (char c : bytes) {
    out.append(c);
    if (c == 0) out.append('\xff');
  }
  // The terminator 00 01 is below the escape 00 ff. "a" becomes 61 00 01 and "a" plus a zero byte
  // becomes 61 00 ff 00 01, so the shorter one sorts first.
  out.append('\0');
  out.append('\x01');
}

void appendNumber(const Value& v, QByteArray& out) {
  if (v.kind() == Value::Kind::Double) {
    const double d = v.toDouble();
    if (std::isnan(d)) {
      out.append(kNaN);
      return;
    }
    out.append(kNumber);
    appendDouble(d, out);
    // The zero remainder gives 1.0 the same key as the integer 1, so the two compare equal.
    appendInt64(0, out);
    return;
  }
  // An integer sorts by its nearest double, then by the exact remainder, so
  // integers beyond 2^53 keep their order against doubles and each other.
  const qint64 i = v.toInteger();
  const double d = static_cast<double>(i);
  out.append(kNumber);
  appendDouble(d, out);
  appendInt64(static_cast<qint64>(static_cast<long double>(i) - static_cast<long double>(d)), out);
}

void appendReference(const QString& name, QByteArray& out) {
  out.append(kReference);
  // Ending each segment separately puts "a/b" before "a-b", although "-" is a lower byte than "/".
  // The closing 00 00 is below anything a further segment can start with, so a path sorts before
  // its own extensions.
  for (const auto& segment : name.split(u'/')) appendEscaped(segment.toUtf8(), out);
  out.append('\0');
  out.append('\0');
}

void appendMap(const ValueMap& map, QByteArray& out) {
  out.append(kMap);
  QList<QByteArray> keys;
  keys.reserve(map.size());
  for (auto it = map.keyBegin(); it != map.keyEnd(); ++it) keys.append(it->toUtf8());
  // QMap orders keys by UTF-16 units, which differs from UTF-8 byte order for characters beyond
  // U+FFFF, so the keys are sorted again as bytes.
  std::sort(keys.begin(), keys.end());
  for (const auto& key : keys) {
    appendEscaped(key, out);
    ValueOrder::appendSortKey(map.value(QString::fromUtf8(key)), out);
  }
  out.append(kEnd);
}

char rankOf(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: return kNull;
    case Value::Kind::Boolean: return kBoolean;
    case Value::Kind::Integer:
    case Value::Kind::Double:
    case Value::Kind::Increment: return kNaN;  // NaN and numbers are one class
    case Value::Kind::Timestamp: return kTimestamp;
    case Value::Kind::String: return kString;
    case Value::Kind::Bytes: return kBytes;
    case Value::Kind::Reference: return kReference;
    case Value::Kind::GeoPoint: return kGeoPoint;
    case Value::Kind::Array: return kArray;
    case Value::Kind::Map: return kMap;
  }
  return kNull;
}

}  // namespace

void ValueOrder::appendSortKey(const Value& v, QByteArray& out) {
  switch (v.kind()) {
    case Value::Kind::Null:
    case Value::Kind::Increment:
      out.append(kNull);
      return;
    case Value::Kind::Boolean:
      out.append(kBoolean);
      out.append(v.toBool() ? '\x01' : '\0');
      return;
    case Value::Kind::Integer:
    case Value::Kind::Double:
      appendNumber(v, out);
      return;
    case Value::Kind::Timestamp:
      out.append(kTimestamp);
      appendInt64(v.toTimestamp().micros(), out);
      return;
    case Value::Kind::String:
      out.append(kString);
      appendEscaped(v.toString().toUtf8(), out);
      return;
    case Value::Kind::Bytes:
      out.append(kBytes);
      appendEscaped(v.toBytes(), out);
      return;
    case Value::Kind::Reference:
      appendReference(v.toString(), out);
      return;
    case Value::Kind::GeoPoint:
      out.append(kGeoPoint);
      appendDouble(v.toGeoPoint().latitude, out);
      appendDouble(v.toGeoPoint().longitude, out);
      return;
    case Value::Kind::Array:
      out.append(kArray);
      for (const auto& element : v.toArray()) appendSortKey(element, out);
      // The end byte is below every element's rank byte, so [1] sorts before [1, 2].
      out.append(kEnd);
      return;
    case Value::Kind::Map:
      appendMap(v.toMap(), out);
      return;
  }
}

QByteArray ValueOrder::sortKey(const Value& value) {
  QByteArray out;
  appendSortKey(value, out);
  return out;
}

int ValueOrder::compare(const Value& a, const Value& b) {
  const QByteArray ka = sortKey(a), kb = sortKey(b);
  const int common = std::min(ka.size(), kb.size());
  const int c = std::memcmp(ka.constData(), kb.constData(), common);
  if (c != 0) return c < 0 ? -1 : 1;
  return ka.size() == kb.size() ? 0 : (ka.size() < kb.size() ? -1 : 1);
}

QByteArray ValueOrder::typeLowerBound(const Value& value) {
  const char rank = rankOf(value);
  // Starting at 0x21 leaves out the NaN key 0x20; with the upper bound, numbers span 0x21 up to
  // but excluding 0x22.
  return QByteArray(1, rank == kNaN ? static_cast<char>(kNumber) : rank);  // NaN matches no range
}

QByteArray ValueOrder::typeUpperBound(const Value& value) {
  const char rank = rankOf(value);
  return QByteArray(1, static_cast<char>(rank == kNaN ? kNumber + 1 : rank + 1));
}

}  // namespace oravel::core
