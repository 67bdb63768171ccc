/*
 * Implements a tagged value: factories pair a kind with a payload, and accessors check that
 * pairing before they read. An accessor that does not fit the kind returns a zero, empty or
 * default result instead of throwing. Several kinds share a payload type, so the kind, not the
 * payload, says what a value means. Arrays and maps sit behind shared pointers to const
 * containers, so copies of a value share them and a change means building a new value.
 */
#include "core/value.h"

#include <cmath>

namespace oravel::core {
namespace {
// toArray and toMap return references, so their fallback for other kinds has to be an object that
// outlives the call.
const ValueArray kEmptyArray;
const ValueMap kEmptyMap;
}  // namespace

Value Value::boolean(bool b) { return {Kind::Boolean, b}; }
Value Value::integer(qint64 i) { return {Kind::Integer, i}; }
Value Value::real(double d) { return {Kind::Double, d}; }
Value Value::timestamp(Timestamp t) { return {Kind::Timestamp, t.micros()}; }
Value Value::string(const QString& s) { return {Kind::String, s}; }
Value Value::bytes(const QByteArray& b) { return {Kind::Bytes, b}; }
Value Value::reference(const QString& name) { return {Kind::Reference, name}; }
Value Value::geoPoint(double latitude, double longitude) { return {Kind::GeoPoint, GeoPoint{latitude, longitude}}; }
Value Value::array(ValueArray values) {
  return {Kind::Array, std::make_shared<const ValueArray>(std::move(values))};
}
Value Value::map(ValueMap fields) { return {Kind::Map, std::make_shared<const ValueMap>(std::move(fields))}; }

// Keeps the operand's own number type as the payload, which is how incrementOperand later tells
// integer from double. An operand of another kind yields null, not an increment.
Value Value::increment(const Value& operand) {
  if (operand.kind() == Kind::Integer) return {Kind::Increment, operand.toInteger()};
  if (operand.kind() == Kind::Double) return {Kind::Increment, std::get<double>(operand.data_)};
  return {};
}

bool Value::toBool() const { return kind_ == Kind::Boolean && std::get<bool>(data_); }

qint64 Value::toInteger() const {
  // The payload type alone is not enough, because a Timestamp also holds a qint64; without the
  // kind test its microseconds would come back as an integer.
  if (const auto* i = std::get_if<qint64>(&data_); i && (kind_ == Kind::Integer || kind_ == Kind::Increment)) return *i;
  return 0;
}

double Value::toDouble() const {
  if (kind_ == Kind::Double) return std::get<double>(data_);
  // Integers beyond 2^53 may be rounded here.
  if (kind_ == Kind::Integer) return static_cast<double>(std::get<qint64>(data_));
  return 0;
}

Timestamp Value::toTimestamp() const {
  return kind_ == Kind::Timestamp ? Timestamp::fromMicros(std::get<qint64>(data_)) : Timestamp();
}

QString Value::toString() const {
  // String and Reference both store a QString, so this serves either kind.
  if (const auto* s = std::get_if<QString>(&data_)) return *s;
  return {};
}

QByteArray Value::toBytes() const {
  if (const auto* b = std::get_if<QByteArray>(&data_)) return *b;
  return {};
}

GeoPoint Value::toGeoPoint() const {
  if (const auto* g = std::get_if<GeoPoint>(&data_)) return *g;
  return {};
}

const ValueArray& Value::toArray() const {
  if (const auto* a = std::get_if<std::shared_ptr<const ValueArray>>(&data_)) return **a;
  return kEmptyArray;
}

const ValueMap& Value::toMap() const {
  if (const auto* m = std::get_if<std::shared_ptr<const ValueMap>>(&data_)) return **m;
  return kEmptyMap;
}

Value Value::incrementOperand() const {
  if (kind_ != Kind::Increment) return {};
  if (const auto* i = std::get_if<qint64>(&data_)) return integer(*i);
  return real(std::get<double>(data_));
}

// Counts the container itself plus its deepest child: an empty map gives 1, and a map holding an
// array of integers gives 2.
int Value::depth() const {
  int deepest = 0;
  if (kind_ == Kind::Map) {
    for (const auto& v : toMap()) deepest = std::max(deepest, v.depth());
    return deepest + 1;
  }
  if (kind_ == Kind::Array) {
    for (const auto& v : toArray()) deepest = std::max(deepest, v.depth());
    return deepest + 1;
  }
  return 0;
}

bool operator==(const Value& a, const Value& b) {
  // Must be tested first, since a String and a Reference with the same text have equal payloads.
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case Value::Kind::Array:
      return a.toArray() == b.toArray();
    case Value::Kind::Map:
      return a.toMap() == b.toMap();
    case Value::Kind::Double: {
      const double x = std::get<double>(a.data_), y = std::get<double>(b.data_);
      // NaN equals NaN here, unlike with plain ==, so a value holding it equals its own copy. 0
      // and -0 are equal too.
      return (std::isnan(x) && std::isnan(y)) || x == y;
    }
    default:
      // Comparing variants also compares which alternative is held, so an increment by 1 differs
      // from an increment by 1.0.
      return a.data_ == b.data_;
  }
}

QString kindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::Null: return QStringLiteral("nullValue");
    case Value::Kind::Boolean: return QStringLiteral("booleanValue");
    case Value::Kind::Integer: return QStringLiteral("integerValue");
    case Value::Kind::Double: return QStringLiteral("doubleValue");
    case Value::Kind::Timestamp: return QStringLiteral("timestampValue");
    case Value::Kind::String: return QStringLiteral("stringValue");
    case Value::Kind::Bytes: return QStringLiteral("bytesValue");
    case Value::Kind::Reference: return QStringLiteral("referenceValue");
    case Value::Kind::GeoPoint: return QStringLiteral("geoPointValue");
    case Value::Kind::Array: return QStringLiteral("arrayValue");
    case Value::Kind::Map: return QStringLiteral("mapValue");
    case Value::Kind::Increment: return QStringLiteral("increment");
  }
  return {};
}

}  // namespace oravel::core
