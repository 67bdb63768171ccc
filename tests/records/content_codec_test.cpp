/*
 * Checks how Content is read from a stored document and written back. Reading is lenient for the
 * author, dates, status and translations, which fall back to defaults, but strict for the body,
 * whose absence or wrong kind raises RecordFormatError. Writing goes through toJson, which keeps
 * the key order, and toFields, which gives the plain map for the store. Attribution is written but
 * not read back, so the round trip compares against a copy without it.
 */
#include "content/models/content.h"
#include "content/models/record_format_error.h"
#include "core/error.h"
#include "record_values.h"

#include <gtest/gtest.h>

namespace oravel {
namespace {

using namespace oravel::testing;

// The body is the one key reading insists on, so this is the smallest document that can be read.
// Tests add to it just the keys they are about.
core::ValueMap minimalDocument()
{
    return {{"body", text("I saw lights.")}};
}

// One row of the author table; the name becomes the suffix of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct AuthorCase {
    const char* name;
    std::optional<core::Value> author;  // none: no author key
    UserProfileSnippet expected;
};

class ContentAuthorTest : public ::testing::TestWithParam<AuthorCase> {};

TEST_P(ContentAuthorTest, ReadsAuthorWithDefaults)
{
    core::ValueMap document = minimalDocument();
    if (GetParam().author)
        document.insert("author", *GetParam().author);
    // Compares the whole snippet, so a default landing in the wrong field fails too.
    EXPECT_EQ(Content::fromJson(document).author, GetParam().expected);
}

// Two placeholders are told apart here. With no author map at all, all three fields become two
// dashes; with a map that lacks an entry or holds null there, just that field becomes three
// dashes. Values of other kinds are turned into text, and a double keeps its fraction, so the real
// 7 reads as "7.0" while the integer 42 reads as "42".
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentAuthorTest,
    ::testing::Values(
        AuthorCase{"Missing", std::nullopt, {"--", "--", "--"}},
        AuthorCase{"NotAMap", text("ann"), {"--", "--", "--"}},
        AuthorCase{"Complete", map({{"username", text("ann")}, {"displayName", text("Ann")}, {"id", text("u1")}}),
                   {"ann", "Ann", "u1"}},
        AuthorCase{"LacksDisplayName", map({{"username", text("ann")}, {"id", text("u1")}}), {"ann", "---", "u1"}},
        AuthorCase{"NullUsername", map({{"username", {}}, {"displayName", text("Ann")}, {"id", text("u1")}}),
                   {"---", "Ann", "u1"}},
        AuthorCase{"NumericId", map({{"username", text("ann")}, {"displayName", text("Ann")}, {"id", integer(42)}}),
                   {"ann", "Ann", "42"}},
        AuthorCase{"OtherKinds", map({{"username", flag(true)}, {"displayName", real(2.5)}, {"id", real(7)}}),
                   {"true", "2.5", "7.0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentCodec, ReadsStoredTimestampsAsLocalDateTimes)
{
    // The 250 milliseconds check that reading does not cut the time to whole seconds.
    const QDateTime published = local(2024, 5, 1, 10, 30, 15, 250);
    const QDateTime modified = local(2024, 5, 2, 8, 0);
    core::ValueMap document = minimalDocument();
    document.insert("datePublished", stamp(published));
    document.insert("dateModified", stamp(modified));

    const Content content = Content::fromJson(document);
    EXPECT_EQ(content.datePublished, published);
    // QDateTime equality compares instants, so a UTC result would pass the line above; the time
    // spec has to be checked on its own.
    EXPECT_EQ(content.datePublished.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(content.dateModified, modified);
}

TEST(ContentCodec, NonTimestampDatesTakeDefaults)
{
    core::ValueMap document = minimalDocument();
    // Dates count only when stored as timestamps. A well-formed ISO text is not parsed, so the
    // published date becomes the year-zero default and the modified date stays empty.
    document.insert("datePublished", text("2024-05-01T10:00:00Z"));
    document.insert("dateModified", text("2024-05-02T10:00:00Z"));

    const Content content = Content::fromJson(document);
    // Year 0 (1 BC), which Qt numbers -1, at local midnight.
    EXPECT_TRUE(content.datePublished.isValid());
    EXPECT_EQ(content.datePublished.date(), QDate(-1, 1, 1));
    EXPECT_EQ(content.datePublished.time(), QTime(0, 0));
    EXPECT_EQ(content.datePublished.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(content.datePublished, Content::yearZero());
    EXPECT_FALSE(content.dateModified.has_value());
}

TEST(ContentCodec, StatusAndContextReadUnchangedOrDefault)
{
    core::ValueMap hidden = minimalDocument();
    hidden.insert("status", text("hidden"));
    hidden.insert("statusContext", text("spam, offensive"));
    const Content collapsed = Content::fromJson(hidden);
    EXPECT_EQ(collapsed.status, "hidden");
    EXPECT_EQ(collapsed.statusContext, "spam, offensive");

    core::ValueMap odd = minimalDocument();
    // The integer is not turned into "1", unlike a number in the author map; status takes the
    // placeholder just as the absent context does.
    odd.insert("status", integer(1));
    const Content defaulted = Content::fromJson(odd);
    EXPECT_EQ(defaulted.status, "--");
    EXPECT_EQ(defaulted.statusContext, "--");
}

TEST(ContentCodec, BodyTranslatedIsReadOnlyFromAMap)
{
    core::ValueMap document = minimalDocument();
    // The map is kept although one entry is bad: the German text is read and the integer under ja
    // leaves that language empty.
    document.insert("bodyTranslated", map({{"de", text("Ich sah Lichter.")}, {"ja", integer(3)}}));
    const Content content = Content::fromJson(document);
    ASSERT_TRUE(content.bodyTranslated.has_value());
    EXPECT_EQ(content.bodyTranslated->de, "Ich sah Lichter.");
    EXPECT_FALSE(content.bodyTranslated->ja.has_value());
    // Translations are read but not written, so saving a content that was read does not send them
    // back.
    EXPECT_FALSE(content.toFields().contains("bodyTranslated"));

    // Inserting under the same key replaces the map, so this reads a translation of the wrong kind
    // rather than two entries.
    document.insert("bodyTranslated", text("Ich sah Lichter."));
    EXPECT_FALSE(Content::fromJson(document).bodyTranslated.has_value());
}

// The unreadable bodies are a missing key, a number, a null and a map that merely contains text.
TEST(ContentCodec, DocumentWithoutTextBodyFailsWithFormatError)
{
    const std::vector<core::ValueMap> unreadable{
        {{"title", text("No body")}},
        {{"body", integer(5)}},
        {{"body", core::Value::null()}},
        {{"body", map({{"text", text("nested")}})}},
    };
    for (const core::ValueMap& document : unreadable) {
        try {
            Content::fromJson(document);
            ADD_FAILURE() << "read a document without a text body";
        } catch (const core::Error&) {
            ADD_FAILURE() << "a format error must not look like a store failure";
        } catch (const RecordFormatError& error) {
            EXPECT_EQ(error.field(), "body");
            EXPECT_FALSE(error.message().isEmpty());
        }
    }
}

TEST(ContentCodec, WritesKeysInOrderWithNullsForAbsentValues)
{
    core::ValueMap document = minimalDocument();
    document.insert("attribution", text("stored attribution"));
    const Content read = Content::fromJson(document);
    // The stored line is dropped on reading, which is why the written attribution below is null
    // and not the text inserted above.
    EXPECT_FALSE(read.attribution.has_value());

    const OrderedFields json = read.toJson();
    EXPECT_EQ(json.keys(), QStringList({"author", "body", "datePublished", "dateModified", "status",
                                        "statusContext", "attribution"}));
    // The map form keeps absent values as explicit nulls. Since value() may also answer null for a
    // missing key, the key list above is what proves that the keys are there.
    const core::ValueMap fields = json.toValueMap();
    EXPECT_TRUE(fields.value("attribution").isNull());
    EXPECT_TRUE(fields.value("dateModified").isNull());
    EXPECT_EQ(fields.value("datePublished").kind(), core::Value::Kind::Timestamp);
}

TEST(ContentCodec, RoundTripsThroughTheDocumentForm)
{
    Content content;
    content.author = {"ann", "Ann Lee", "u1"};
    content.body = "Lights over the lake.";
    content.datePublished = local(2023, 11, 5, 21, 14, 3, 120);
    content.dateModified = local(2023, 11, 6, 7, 0);
    content.status = "published";
    // Set to empty text on purpose: it must come back as empty, not as the placeholder used for a
    // missing context.
    content.statusContext = "";
    content.attribution = Content::commentAttribution("ann");

    Content expected = content;
    // Attribution is the one field set above that does not survive the trip, so it is cleared in
    // the expected copy; the last check shows that it was written all the same.
    expected.attribution.reset();
    EXPECT_EQ(Content::fromJson(content.toFields()), expected);
    EXPECT_EQ(content.toFields().value("attribution"), text("This comment by @ann released under CC BY 4.0."));
}

TEST(ContentCodec, TextFormListsKeysInWrittenOrder)
{
    Content content;
    content.author = {"ann", "Ann", "u1"};
    content.body = "Hi";
    // Single digits throughout show the padding of the text form: two places for month, day and
    // time parts, three for milliseconds, giving 2024-01-02 03:04:05.006.
    content.datePublished = local(2024, 1, 2, 3, 4, 5, 6);
    content.status = "published";
    // Text values appear without quotes, so an empty status context leaves nothing between its
    // colon and the comma, while absent values are spelled null.
    EXPECT_EQ(content.toString(),
              "{author: {username: ann, displayName: Ann, id: u1}, body: Hi, "
              "datePublished: 2024-01-02 03:04:05.006, dateModified: null, status: published, "
              "statusContext: , attribution: null}");
}

TEST(ContentCodec, AttributionLines)
{
    EXPECT_EQ(Content::postAttribution("Lights", "ann"), "Lights by @ann released under CC BY 4.0.");
    EXPECT_EQ(Content::commentAttribution("ann"), "This comment by @ann released under CC BY 4.0.");
}

}  // namespace
}  // namespace oravel
