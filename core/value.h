#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <variant>

#include "core/timestamp.h"

namespace oravel::core {

class Value;
using ValueMap = QMap<QString, Value>;
using ValueArray = QList<Value>;

struct GeoPoint {
  double latitude = 0;
  double longitude = 0;
  friend bool operator==(const GeoPoint&, const GeoPoint&) = default;
};

// One typed field value of a document. Integers and doubles stay distinct,
// timestamps keep microseconds, maps and arrays nest. `Increment` is
// write-only: it asks the store to add its operand to the stored number.
class Value {
 public:
  enum class Kind { Null, Boolean, Integer, Double, Timestamp, String, Bytes, Reference, GeoPoint, Array, Map, Increment };

  Value() = default;  // null
  static Value null() { return {}; }
  static Value boolean(bool b);
  static Value integer(qint64 i);
  static Value real(double d);
  static Value timestamp(Timestamp t);
  static Value string(const QString& s);
  static Value bytes(const QByteArray& b);
  // A document reference: the full resource name of a document.
  static Value reference(const QString& name);
  static Value geoPoint(double latitude, double longitude);
  static Value array(ValueArray values);
  static Value map(ValueMap fields);
  // Server-side increment; `operand` must be an integer or a double.
  static Value increment(const Value& operand);

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Double; }

  bool toBool() const;
  qint64 toInteger() const;       // Integer (or Increment of an integer)
  double toDouble() const;        // Integer or Double, converted
  Timestamp toTimestamp() const;
  QString toString() const;       // String or Reference
  QByteArray toBytes() const;
  GeoPoint toGeoPoint() const;
  const ValueArray& toArray() const;
  const ValueMap& toMap() const;
  // The operand of an Increment, as an Integer or Double value.
  Value incrementOperand() const;

  // Depth of nested maps and arrays: 0 for a scalar, 1 for a flat map.
  int depth() const;

  // Exact equality: kinds and contents must match (1 != 1.0). For the
  // store's query equality, see ValueOrder::compare.
  friend bool operator==(const Value& a, const Value& b);

 private:
  using Data = std::variant<std::monostate, bool, qint64, double, QString, QByteArray, GeoPoint,
                            std::shared_ptr<const ValueArray>, std::shared_ptr<const ValueMap>>;
  Value(Kind kind, Data data) : kind_(kind), data_(std::move(data)) {}

  Kind kind_ = Kind::Null;
  Data data_;
};

// Human-readable kind name used in error messages ("integerValue", ...).
QString kindName(Value::Kind kind);

}  // namespace oravel::core
