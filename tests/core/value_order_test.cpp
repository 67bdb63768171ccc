/*
 * Checks the total order over values of mixed kinds, and the byte keys meant to sort the same way.
 * One ascending list serves as the reference, and each pair from it is compared in both
 * directions. Further tests cover numbers that are equal across kinds, and the key bounds that
 * fence off one class of values for range scans.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/value_order.h"

using namespace oravel::core;

namespace {

// The parse result is dereferenced unchecked, so the text has to be a valid timestamp.
Value ts(const char* text) { return Value::timestamp(*Timestamp::parse(QString::fromLatin1(text))); }
Value str(const char* s) { return Value::string(QString::fromUtf8(s)); }

// Values in the store's order, each strictly after the one before.
QList<Value> ascending() {
  const double inf = std::numeric_limits<double>::infinity();
  // A new entry belongs at its exact place and must not equal a neighbour: integer 3 and real 3.0
  // could not both stand here. Integers and doubles are mixed by value, and 2^53 + 1 would tie
  // with 2^53 if it were converted to a double. Arrays compare element by element before length
  // counts, so [1, null] comes before [2].
  return {
      Value::null(),
      Value::boolean(false),
      Value::boolean(true),
      Value::real(std::nan("")),
      Value::real(-inf),
      Value::integer(std::numeric_limits<qint64>::min()),
      Value::real(-1.5),
      Value::integer(-1),
      Value::integer(0),
      Value::real(0.5),
      Value::integer(1),
      Value::real(1.5),
      Value::integer(9007199254740992),   // 2^53
      Value::integer(9007199254740993),   // 2^53 + 1: no double holds it
      Value::real(9007199254740994.0),
      Value::integer(std::numeric_limits<qint64>::max()),
      Value::real(inf),
      ts("1969-12-31T23:59:59.999999Z"),
      ts("2024-01-01T00:00:00Z"),
      ts("2024-01-01T00:00:00.000001Z"),
      str(""),
      str("A"),
      str("a"),
      Value::string(QStringLiteral("a") + QChar(0)),
      str("ab"),
      str("\uffff"),      // U+FFFF sorts before astral characters in UTF-8
      str("😀"),
      Value::bytes(QByteArray()),
      Value::bytes(QByteArray("\x00", 1)),
      Value::bytes("\x01"),
      Value::reference("projects/p/databases/d/documents/a/b"),
      Value::reference("projects/p/databases/d/documents/a/b/c/d"),
      Value::reference("projects/p/databases/d/documents/ab/a"),
      Value::geoPoint(-10, 100),
      Value::geoPoint(0, -100),
      Value::geoPoint(0, 100),
      Value::array({}),
      Value::array({Value::null()}),
      Value::array({Value::integer(1)}),
      Value::array({Value::integer(1), Value::null()}),
      Value::array({Value::integer(2)}),
      Value::map({}),
      Value::map({{"a", Value::integer(1)}}),
      Value::map({{"a", Value::integer(1)}, {"b", Value::null()}}),
      Value::map({{"a", Value::integer(2)}}),
      Value::map({{"b", Value::null()}}),
  };
}

TEST(ValueOrder, MixedKindsFollowTheStoreOrder) {
  const auto values = ascending();
  for (qsizetype i = 0; i < values.size(); ++i) {
    for (qsizetype j = 0; j < values.size(); ++j) {
      // The result has to be exactly -1, 0 or 1, not just of the right sign. Running over both i,
      // j and j, i also shows that swapping the arguments flips it.
      const int expected = i < j ? -1 : (i > j ? 1 : 0);
      EXPECT_EQ(ValueOrder::compare(values[i], values[j]), expected) << "positions " << i << " and " << j;
    }
  }
}

TEST(ValueOrder, NumbersCompareByValueAcrossKinds) {
  EXPECT_EQ(ValueOrder::compare(Value::integer(3), Value::real(3.0)), 0);
  EXPECT_EQ(ValueOrder::compare(Value::real(-0.0), Value::integer(0)), 0);
  EXPECT_EQ(ValueOrder::compare(Value::real(std::nan("")), Value::real(std::nan(""))), 0);
  EXPECT_LT(ValueOrder::compare(Value::integer(2), Value::real(2.5)), 0);
}

TEST(ValueOrder, TypeBoundsEncloseOneClassAndExcludeNaNFromRanges) {
  // The bounds depend on the class of the sample and not on its value: one is taken from an
  // integer, the other from a double, and together they enclose -7 and 1e300.
  const QByteArray low = ValueOrder::typeLowerBound(Value::integer(5));
  const QByteArray high = ValueOrder::typeUpperBound(Value::real(5));
  for (const auto& v : {Value::integer(-7), Value::real(1e300), Value::real(-std::numeric_limits<double>::infinity())}) {
    EXPECT_GE(ValueOrder::sortKey(v), low);
    EXPECT_LT(ValueOrder::sortKey(v), high);
  }
  // NaN sorts among the numbers, yet its key lies below their lower bound, so a range scan that
  // starts there leaves it out.
  EXPECT_LT(ValueOrder::sortKey(Value::real(std::nan(""))), low);
  EXPECT_GE(ValueOrder::sortKey(ts("2000-01-01T00:00:00Z")), high);
  EXPECT_LT(ValueOrder::sortKey(str("zzz")), ValueOrder::typeUpperBound(str("a")));
  // The upper bound is exclusive. Strings such as "zzz" stay below it, while bytes, the next
  // class, start at or above it.
  EXPECT_GE(ValueOrder::sortKey(Value::bytes("a")), ValueOrder::typeUpperBound(str("a")));
}

}  // namespace
