/*
 * Checks the JSON form of single values: which kind each wire key yields, and that nothing is lost
 * on the way back. One table sends good values through decode and encode, and a second pairs bad
 * values with a part of the expected error message. Separate tests cover what a table row would
 * hide, namely the gap between integers and doubles, the precision and zone of timestamps, the
 * depth limit and the refusal to encode an increment.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <cmath>

#include "core/error.h"
#include "core/rest_codec.h"

using namespace oravel::core;

namespace {

// Parse errors are not reported here; broken text comes back as an empty object.
QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }
// Compact output gives both sides of a comparison the same spacing, so equal objects yield equal
// text.
QString text(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

struct RoundTrip {
  const char* wire;
  Value::Kind kind;
};

class ValueRoundTrip : public testing::TestWithParam<RoundTrip> {};

// Decoding and encoding again gives the same wire text and keeps the kind.
TEST_P(ValueRoundTrip, KeepsKindAndWireForm) {
  const QJsonObject wire = json(GetParam().wire);
  // Stops a row with broken JSON at this point, with its text in the message, before the decoder
  // sees an empty object.
  ASSERT_FALSE(wire.isEmpty()) << GetParam().wire;
  const Value v = RestCodec::decodeValue(wire);
  EXPECT_EQ(v.kind(), GetParam().kind);
  EXPECT_EQ(text(RestCodec::encodeValue(v)), text(wire));
  // Holds for the NaN row too, so two NaN values have to count as equal in Value's ==, unlike two
  // plain doubles.
  EXPECT_EQ(RestCodec::decodeValue(RestCodec::encodeValue(v)), v);
}

// Integers travel as strings, since a double cannot hold 9223372036854775807 exactly. The row with
// doubleValue 3 guards the kind, as a whole number must not come back as an integer. An empty
// array has to return as {} with no "values" key, because the texts are compared as they stand.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueRoundTrip,
    testing::Values(RoundTrip{R"({"nullValue":null})", Value::Kind::Null},
                    RoundTrip{R"({"booleanValue":true})", Value::Kind::Boolean},
                    RoundTrip{R"({"integerValue":"9223372036854775807"})", Value::Kind::Integer},
                    RoundTrip{R"({"integerValue":"-42"})", Value::Kind::Integer},
                    RoundTrip{R"({"doubleValue":3})", Value::Kind::Double},
                    RoundTrip{R"({"doubleValue":0.1})", Value::Kind::Double},
                    RoundTrip{R"({"doubleValue":"NaN"})", Value::Kind::Double},
                    RoundTrip{R"({"doubleValue":"-Infinity"})", Value::Kind::Double},
                    RoundTrip{R"({"timestampValue":"2024-02-29T23:59:59.123456Z"})", Value::Kind::Timestamp},
                    RoundTrip{R"({"timestampValue":"0001-01-01T00:00:00Z"})", Value::Kind::Timestamp},
                    RoundTrip{R"({"stringValue":"Grüße 👽"})", Value::Kind::String},
                    RoundTrip{R"({"bytesValue":"AAEC/w=="})", Value::Kind::Bytes},
                    RoundTrip{R"({"referenceValue":"projects/p/databases/(default)/documents/posts/a"})",
                              Value::Kind::Reference},
                    RoundTrip{R"({"geoPointValue":{"latitude":51.5,"longitude":-0.12}})", Value::Kind::GeoPoint},
                    RoundTrip{R"({"arrayValue":{}})", Value::Kind::Array},
                    RoundTrip{R"({"arrayValue":{"values":[{"integerValue":"1"},{"mapValue":{"fields":{"a":{"booleanValue":false}}}}]}})",
                              Value::Kind::Array},
                    RoundTrip{R"({"mapValue":{"fields":{"author":{"mapValue":{"fields":{"id":{"stringValue":"u1"}}}}}}})",
                              Value::Kind::Map}));

TEST(ValueCodec, IntegerAndDoubleStayApart) {
  const Value three = RestCodec::decodeValue(json(R"({"doubleValue":3.0})"));
  EXPECT_EQ(three.kind(), Value::Kind::Double);
  // Equality looks at the kind as well as the number, so the double 3.0 differs from the integer
  // 3.
  EXPECT_NE(three, Value::integer(3));
  EXPECT_EQ(RestCodec::decodeValue(json(R"({"integerValue":"3"})")), Value::integer(3));
}

TEST(ValueCodec, TimestampsKeepMicrosecondsAndNormaliseToUtc) {
  const Value v = RestCodec::decodeValue(json(R"({"timestampValue":"2024-05-01T12:00:00.1234567+02:00"})"));
  // The offset of +02:00 turns 12:00 into 10:00 UTC. The seventh digit is cut off rather than
  // rounded: .1234567 becomes .123456, where rounding would give .123457.
  EXPECT_EQ(v.toTimestamp().toString(), "2024-05-01T10:00:00.123456Z");
  // A fraction that fits in milliseconds is printed with three digits, and its trailing zero
  // stays.
  EXPECT_EQ(Timestamp::parse("2024-05-01T10:00:00.120Z")->toString(), "2024-05-01T10:00:00.120Z");
  // Times before 1970 count downwards from zero, so the last microsecond of 1969 is -1.
  EXPECT_EQ(Timestamp::parse("1969-12-31T23:59:59.999999Z")->micros(), -1);
}

struct BadValue {
  const char* wire;
  const char* messagePart;
};

class MalformedValue : public testing::TestWithParam<BadValue> {};

TEST_P(MalformedValue, IsRejectedWithReason) {
  try {
    RestCodec::decodeValue(QJsonDocument::fromJson(GetParam().wire).object());
    FAIL() << "accepted " << GetParam().wire;
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), StatusCode::InvalidArgument);
    // The code is the same for all rows, so the message part is what shows that the intended check
    // refused the value and not an earlier one.
    EXPECT_TRUE(e.message().contains(QLatin1String(GetParam().messagePart))) << e.message().toStdString();
  }
}

// Some rows sit one step past a limit: 9223372036854775808 is the largest 64-bit integer plus one,
// latitude 91 is one degree beyond the pole, and 29 February does not exist in 2023.
INSTANTIATE_TEST_SUITE_P(
    Values, MalformedValue,
    testing::Values(BadValue{R"({})", "exactly one"},
                    BadValue{R"({"stringValue":"a","integerValue":"1"})", "exactly one"},
                    BadValue{R"({"fooValue":1})", "Unknown value kind"},
                    BadValue{R"({"integerValue":"12x"})", "64-bit integer"},
                    BadValue{R"({"integerValue":"9223372036854775808"})", "64-bit integer"},
                    BadValue{R"({"integerValue":1.5})", "64-bit integer"},
                    BadValue{R"({"doubleValue":"fast"})", "number"},
                    BadValue{R"({"booleanValue":"true"})", "true or false"},
                    BadValue{R"({"timestampValue":"2023-02-29T00:00:00Z"})", "timestampValue"},
                    BadValue{R"({"timestampValue":"2023-01-01 00:00:00"})", "timestampValue"},
                    BadValue{R"({"bytesValue":"***"})", "base64"},
                    BadValue{R"({"referenceValue":"posts/a"})", "resource name"},
                    BadValue{R"({"referenceValue":"projects/p/databases/d/documents/posts"})", "not a document"},
                    BadValue{R"({"geoPointValue":{"latitude":91,"longitude":0}})", "range"},
                    BadValue{R"({"arrayValue":{"values":[{"arrayValue":{}}]}})", "directly contain arrays"},
                    BadValue{R"({"mapValue":{"fields":{"":{"nullValue":null}}}})", "empty"},
                    BadValue{R"({"mapValue":{"fieldz":{}}})", "Unknown field"}));

TEST(ValueCodec, NestingBeyondTheLimitIsRefused) {
  QByteArray deep = R"({"nullValue":null})";
  // Builds the text from the inside out. After the loop the null sits inside kMaxDepth maps, which
  // is the deepest nesting still accepted.
  for (int i = 0; i < RestCodec::kMaxDepth; ++i) deep = R"({"mapValue":{"fields":{"a":)" + deep + "}}}";
  EXPECT_NO_THROW(RestCodec::decodeValue(QJsonDocument::fromJson(deep).object()));
  // One more level goes over the limit. The new array holds a map, so the rule against arrays
  // directly inside arrays cannot be the cause of the refusal.
  deep = R"({"arrayValue":{"values":[)" + deep + "]}}";
  EXPECT_THROW(RestCodec::decodeValue(QJsonDocument::fromJson(deep).object()), Error);
}

// An increment describes a change and not a stored value. It travels among the transforms of a
// write, so encoding it as a plain value has to throw.
TEST(ValueCodec, IncrementIsNotAStorableValue) {
  EXPECT_THROW(RestCodec::encodeValue(Value::increment(Value::integer(1))), Error);
}

}  // namespace
