#pragma once

#include <QByteArray>

#include "core/value.h"

namespace oravel::core {

// The store's total order over values of mixed kinds: null < booleans < NaN
// < numbers (integers and doubles compared by value) < timestamps < strings
// (UTF-8 byte order) < bytes < references (segment by segment) < geo points
// < arrays < maps. Values that compare equal match an equality filter.
class ValueOrder {
 public:
  // Negative, zero or positive, as a is before, equal to or after b.
  static int compare(const Value& a, const Value& b);

  // A byte string whose unsigned lexicographic order is the order above, so
  // that an index can sort and range-scan values of any kind.
  static QByteArray sortKey(const Value& value);

  // The first byte of every sort key of the kind's type class; the keys of a
  // class lie in [typeLowerBound, typeUpperBound). Range filters use it to
  // match only values of the operand's class.
  static QByteArray typeLowerBound(const Value& value);
  static QByteArray typeUpperBound(const Value& value);

  static void appendSortKey(const Value& value, QByteArray& out);
};

}  // namespace oravel::core
