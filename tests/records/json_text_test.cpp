/*
 * Checks JsonText::readObject, which turns JSON text into a value map, and OrderedFields, which
 * writes such text with its keys in the order they were added. Numbers keep their kind, integer or
 * double, in both directions, and this is what lets the round trip compare equal.
 */
#include "content/models/json_text.h"
#include "content/models/ordered_fields.h"
#include "content/models/record_format_error.h"
#include "record_values.h"

#include <gtest/gtest.h>

namespace oravel {
namespace {

using namespace oravel::testing;

TEST(JsonText, ReadsObjectsKeepingNumberKinds)
{
    // A leading byte order mark and spaces are skipped. A fraction or an exponent makes a number
    // real, so 1.0 and 1e2 are not integers; 9223372036854775808 is one more than a signed 64-bit
    // integer can hold and becomes real as well. The escaped surrogate pair must join into one
    // character.
    const core::ValueMap read = JsonText::readObject(
        QString::fromUtf8("\xEF\xBB\xBF { \"whole\" : 1.0, \"int\":-3, \"exp\":1e2, \"big\":9223372036854775808,\n"
                          " \"text\":\"caf\\u00e9 \\\"q\\\" \\\\ \\ud83d\\ude00\", \"raw\":\"ünï\",\n"
                          " \"list\":[ true, false, null, [ ], {\"a\":{}} ], \"empty\":\"\" }"));
    EXPECT_EQ(read.value("whole"), real(1.0));
    EXPECT_EQ(read.value("int"), integer(-3));
    EXPECT_EQ(read.value("exp"), real(100.0));
    EXPECT_EQ(read.value("big"), real(9223372036854775808.0));
    EXPECT_EQ(read.value("text"), text(QString::fromUtf8("café \"q\" \\ \xF0\x9F\x98\x80")));
    EXPECT_EQ(read.value("raw"), text(QString::fromUtf8("ünï")));
    EXPECT_EQ(read.value("list"),
              core::Value::array({flag(true), flag(false), core::Value::null(), core::Value::array({}),
                                  map({{"a", map({})}})}));
    EXPECT_EQ(read.value("empty"), text(""));
    EXPECT_EQ(read.size(), 8);
}

TEST(JsonText, RejectsTextThatIsNotAnObject)
{
    // Covers empty and unfinished text, valid JSON whose top level is not an object, a trailing
    // comma and a missing colon.
    for (const char* json : {"", "{", "[1]", "\"x\"", "{\"a\":1,}", "{\"a\" 1}"})
        EXPECT_THROW(JsonText::readObject(QString::fromUtf8(json)), RecordFormatError) << json;
}

TEST(JsonText, OrderedFieldsRoundTrip)
{
    OrderedFields fields;
    fields.add("z", QString("last \"quoted\"\n"))
        .add("a", core::Value::real(0.5))
        .add("m", OrderedFields().add("y", integer(2)).add("b", real(2.0)))
        .add("n", std::optional<QString>());
    // The double 2.0 is written with its fraction; as a bare 2 it would be read back as an integer
    // and the round trip would fail. The text form below does no escaping, so it cannot be read
    // back.
    EXPECT_EQ(fields.toJsonText(), R"({"z":"last \"quoted\"\n","a":0.5,"m":{"y":2,"b":2.0},"n":null})");
    EXPECT_EQ(fields.toText(), "{z: last \"quoted\"\n, a: 0.5, m: {y: 2, b: 2.0}, n: null}");
    EXPECT_EQ(JsonText::readObject(fields.toJsonText()), fields.toValueMap());
}

}  // namespace
}  // namespace oravel
