/*
 * Checks posts in their three forms, plain Post, News and Story, from stored document to object
 * and back. readAnyPost picks the type by category, and each type's fromJson takes the id
 * separately because the document does not hold it. Writing has two paths: toJson and toFields
 * give the whole document, while updateChanges lists just the field paths an edit may touch. A
 * story adds its experience, whose nested parts have their own rules for defaults and nulls.
 */
#include "content/models/record_format_error.h"
#include "content/posts/models/any_post.h"
#include "record_values.h"

#include <gtest/gtest.h>

namespace oravel {
namespace {

using namespace oravel::testing;

// The category is a parameter because readAnyPost chooses the type by it. There is no experience
// key, so a story read from this has defaults until a test adds one.
core::ValueMap postDocument(const QString& category)
{
    return {
        {"author", map({{"username", text("ann")}, {"displayName", text("Ann")}, {"id", text("u1")}})},
        {"body", text("Three lights hovered over the lake.")},
        {"datePublished", stamp(local(2024, 2, 1, 22, 15))},
        {"status", text("published")},
        {"statusContext", text("")},
        {"attribution", text("Lights by @ann released under CC BY 4.0.")},
        {"category", text(category)},
        {"title", text("Lights")},
        {"views", integer(12)},
        {"responses", integer(3)},
    };
}

// Fills nearly all that a story writes, leaving dateModified and the place's sublocality empty so
// that nulls are covered too. The post id stays unset, as it is not part of the written fields.
Story fullStory()
{
    Story story;
    story.author = {"ann", "Ann", "u1"};
    story.body = "Three lights hovered over the lake.";
    story.datePublished = local(2024, 2, 1, 22, 15);
    story.status = "published";
    story.statusContext = "";
    story.title = "Lights";
    story.attribution = Content::postAttribution(story.title, "ann");
    DescriptionPlaceAddress& where = story.experience.placeaddress;
    where.description = "By the lake";
    where.phrases = QStringList{"lake", "pier"};
    where.place = Place{"Norway", "Bergen", std::nullopt, "Europe/Oslo"};
    where.address = "Pier 4";
    where.referencePoint = "the lighthouse";
    DescriptionDateTime& when = story.experience.datetime;
    when.description = "Late one winter night";
    when.phrases = QStringList{"night"};
    when.date = "2024-01-31";
    when.time = Time{"22:10", "@924"};
    // Microseconds since 1970 in UTC: 1706739000 seconds is 2024-01-31 22:10:00, and the remaining
    // 123456 checks that digits below a millisecond are kept.
    when.timestamp = core::Timestamp::fromMicros(1706739000123456);
    when.duration = "ten minutes";
    when.dayPart = "night";
    when.season = "winter";
    return story;
}

TEST(PostCodec, ReadsPostFieldsAndDropsAttribution)
{
    const Post post = Post::fromJson("p1", postDocument("news"));
    EXPECT_EQ(post.postId, "p1");
    EXPECT_EQ(post.title, "Lights");
    EXPECT_EQ(post.category, "news");
    EXPECT_EQ(post.views, 12);
    EXPECT_EQ(post.responses, 3);
    EXPECT_EQ(post.author.username, "ann");
    EXPECT_FALSE(post.attribution.has_value());
    EXPECT_FALSE(post.titleTranslated.has_value());
}

TEST(PostCodec, CountersAreReadOnlyWhenStoredAsIntegers)
{
    core::ValueMap document = postDocument("news");
    // Neither a whole double nor a digit text counts as a counter. Both leave it empty rather than
    // zero, so an unreadable count differs from a real 0.
    document.insert("views", real(3.0));
    document.insert("responses", text("2"));
    const Post post = Post::fromJson("p1", document);
    EXPECT_FALSE(post.views.has_value());
    EXPECT_FALSE(post.responses.has_value());
}

TEST(PostCodec, MissingTitleAndCategoryDefault)
{
    core::ValueMap document = postDocument("news");
    document.remove("title");
    // An integer category is not turned into "1"; it takes the same placeholder as the missing
    // title.
    document.insert("category", integer(1));
    document.insert("titleTranslated", map({{"de", text("Lichter")}}));
    const Post post = Post::fromJson("p1", document);
    EXPECT_EQ(post.title, "--");
    EXPECT_EQ(post.category, "--");
    ASSERT_TRUE(post.titleTranslated.has_value());
    EXPECT_EQ(post.titleTranslated->de, "Lichter");
}

TEST(PostCodec, ReadsTheKindOfItsCategory)
{
    EXPECT_TRUE(std::holds_alternative<Story>(readAnyPost("p1", postDocument("story"))));
    EXPECT_TRUE(std::holds_alternative<News>(readAnyPost("p1", postDocument("news"))));
    // An unknown category is no failure: the post is read as a plain Post and keeps the category's
    // own text.
    const AnyPost other = readAnyPost("p9", postDocument("event"));
    ASSERT_TRUE(std::holds_alternative<Post>(other));
    EXPECT_EQ(asPost(other).postId, "p9");
    EXPECT_EQ(asPost(other).category, "event");

    core::ValueMap broken = postDocument("story");
    broken.remove("body");
    // Choosing the type does not soften the rule for the body, so the caller of readAnyPost must
    // expect this exception as well.
    EXPECT_THROW(readAnyPost("p1", broken), RecordFormatError);
}

// One row of the experience table, with the descriptions expected for place and time once the
// document has been read.
struct ExperienceCase {
    const char* name;
    std::optional<core::Value> experience;  // none: no experience key
    QString placeDescription;
    QString timeDescription;
};

class StoryExperienceTest : public ::testing::TestWithParam<ExperienceCase> {};

TEST_P(StoryExperienceTest, ReadsDescriptionsWithDefaults)
{
    core::ValueMap document = postDocument("story");
    if (GetParam().experience)
        document.insert("experience", *GetParam().experience);
    const Story story = Story::fromJson("p1", document);
    EXPECT_EQ(story.experience.placeaddress.description, GetParam().placeDescription);
    EXPECT_EQ(story.experience.datetime.description, GetParam().timeDescription);
    // No row supplies a place or a time, so both must stay empty whatever else the experience
    // holds.
    EXPECT_FALSE(story.experience.placeaddress.place.has_value());
    EXPECT_FALSE(story.experience.datetime.time.has_value());
}

// The default depends on what is missing. If the experience or one of its parts is absent, the
// description is two dashes; if the part is a map but its description is missing or not text, the
// description is empty. PlaceLacksDescription shows the difference: its place has an address and
// no description, so the result is empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoryExperienceTest,
    ::testing::Values(
        ExperienceCase{"Missing", std::nullopt, "--", "--"},
        ExperienceCase{"NotAMap", text("lake"), "--", "--"},
        ExperienceCase{"PartsMissing", map({}), "--", "--"},
        ExperienceCase{"PlaceLacksDescription",
                       map({{"placeaddress", map({{"address", text("Pier 4")}})},
                            {"datetime", map({{"description", text("At night")}})}}),
                       "", "At night"},
        ExperienceCase{"DescriptionsNotText",
                       map({{"placeaddress", map({{"description", integer(4)}})},
                            {"datetime", map({{"description", flag(true)}})}}),
                       "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Fields differ in what they accept. Phrases, country and utc turn numbers into text, so 4, 49 and
// 22.5 are kept, while address, date and timestamp become empty when stored as another kind.
// Phrases that are not an array are dropped as a whole.
TEST(PostCodec, StructuredPartsReadLeniently)
{
    core::ValueMap document = postDocument("story");
    document.insert(
        "experience",
        map({{"placeaddress", map({{"description", text("Lake")},
                                   {"phrases", core::Value::array({text("lake"), integer(4)})},
                                   {"place", map({{"country", integer(49)}, {"locality", core::Value::null()}})},
                                   {"address", integer(12)}})},
             {"datetime", map({{"description", text("Night")},
                               {"phrases", text("night")},
                               {"date", stamp(local(2024, 1, 31))},
                               {"time", map({{"utc", real(22.5)}, {"swatch", text("@924")}})},
                               {"timestamp", text("2024-01-31T22:10:00Z")},
                               {"season", text("winter")}})}}));
    const Story story = Story::fromJson("p1", document);
    const DescriptionPlaceAddress& where = story.experience.placeaddress;
    EXPECT_EQ(where.phrases, QStringList({"lake", "4"}));
    ASSERT_TRUE(where.place.has_value());
    EXPECT_EQ(where.place->country, "49");
    EXPECT_FALSE(where.place->locality.has_value());
    EXPECT_FALSE(where.address.has_value());
    const DescriptionDateTime& when = story.experience.datetime;
    EXPECT_FALSE(when.phrases.has_value());
    EXPECT_FALSE(when.date.has_value());
    ASSERT_TRUE(when.time.has_value());
    // The text form joins the two clock readings with a bar; the real 22.5 has already become text
    // by then.
    EXPECT_EQ(when.time->toString(), "22.5 | @924");
    EXPECT_FALSE(when.timestamp.has_value());
    EXPECT_EQ(when.season, "winter");
}

TEST(PostCodec, StoryRoundTripsThroughTheDocumentForm)
{
    const Story story = fullStory();
    Story expected = story;
    // The id is handed to fromJson and not taken from the fields, so the expected copy gets it
    // here; attribution is cleared because reading drops it.
    expected.postId = "p1";
    expected.attribution.reset();
    EXPECT_EQ(Story::fromJson("p1", story.toFields()), expected);
}

TEST(PostCodec, StoryDocumentFormHasTheKeysInOrder)
{
    Story story = fullStory();
    story.dateModified.reset();
    // The form writes UTC. Starting from a fixed UTC time and converting it to local makes the
    // expected 21:15 the same in any time zone, which the local 22:15 from fullStory would not.
    story.datePublished = QDateTime(QDate(2024, 2, 1), QTime(21, 15), Qt::UTC).toLocalTime();
    // Clears a whole part here and a single entry of a part on the next line: the first must be
    // written as one null, the second as a null inside its map.
    story.experience.placeaddress.place.reset();
    story.experience.datetime.time->swatch.reset();
    // Raw text pieces that the compiler joins into one; key order and nulls are compared exactly,
    // so a new or moved field must be changed here too.
    EXPECT_EQ(story.toJson().toJsonText(),
              R"({"author":{"username":"ann","displayName":"Ann","id":"u1"},)"
              R"("body":"Three lights hovered over the lake.","datePublished":"2024-02-01T21:15:00Z",)"
              R"("dateModified":null,"status":"published","statusContext":"",)"
              R"("attribution":"Lights by @ann released under CC BY 4.0.","category":"story","title":"Lights",)"
              R"("experience":{"placeaddress":{"description":"By the lake","phrases":["lake","pier"],)"
              R"("place":null,"address":"Pier 4","referencePoint":"the lighthouse"},)"
              R"("datetime":{"description":"Late one winter night","phrases":["night"],"date":"2024-01-31",)"
              R"("time":{"utc":"22:10","swatch":null},"timestamp":"2024-01-31T22:10:00.123456Z",)"
              R"("duration":"ten minutes","dayPart":"night","season":"winter"}}})");
}

TEST(PostCodec, TextFormThroughTheBaseKeepsTheStoryParts)
{
    const Story story = fullStory();
    // Seen through the base type, the text must still contain the story's own parts, so toString
    // has to reach what the derived class adds.
    const Content& content = story;
    EXPECT_TRUE(content.toString().startsWith("{author: {username: ann, displayName: Ann, id: u1}, body: "));
    EXPECT_TRUE(content.toString().contains(
        ", category: story, title: Lights, experience: {placeaddress: {description: By the lake, "
        "phrases: [lake, pier], place: {country: Norway, locality: Bergen, sublocality: null, "
        "timezone: Europe/Oslo}, address: Pier 4, referencePoint: the lighthouse}, datetime: {"))
        << content.toString().toStdString();
}

TEST(PostCodec, NewsWritesNeitherIdsNorCountersNorTranslations)
{
    // The document carries counters and both translations, so their absence from the written keys
    // shows that they are left out and not merely missing from the input.
    core::ValueMap document = postDocument("news");
    document.insert("titleTranslated", map({{"en", text("Lights")}}));
    document.insert("bodyTranslated", map({{"en", text("Lights")}}));
    const News news = News::fromJson("p1", document);
    EXPECT_EQ(news.toJson().keys(), QStringList({"author", "body", "datePublished", "dateModified", "status",
                                                 "statusContext", "attribution", "category", "title"}));
    EXPECT_EQ(news.toFields().value("category"), text("news"));
    // A newly made object already has its category, so code that creates one need not set it
    // before writing.
    EXPECT_EQ(News().category, "news");
    EXPECT_EQ(Story().category, "story");
}

// Reduces a change list to its paths, in order, so that a test can compare which fields an update
// touches apart from their values.
QStringList changedFields(const QList<QPair<core::FieldPath, core::Value>>& changes)
{
    QStringList names;
    for (const auto& change : changes)
        names << change.first.toString();
    return names;
}

TEST(PostCodec, NewsUpdateWritesOnlyItsEditableFields)
{
    News news = News::fromJson("p1", postDocument("news"));
    news.title = "Brighter lights";
    news.dateModified = local(2024, 2, 3, 9, 0);
    // Author, publication date and counters are not in the list, so an edit leaves them as stored.
    // Fields that were not edited, such as the body, are sent all the same.
    const auto changes = news.updateChanges();
    EXPECT_EQ(changedFields(changes), QStringList({"category", "title", "body", "dateModified", "status",
                                                   "statusContext", "attribution"}));
    // Indexes follow the order checked above: 1 is the title and 3 the modified date.
    EXPECT_EQ(changes[1].second, text("Brighter lights"));
    EXPECT_EQ(changes[3].second, stamp(local(2024, 2, 3, 9, 0)));
}

TEST(PostCodec, StoryUpdateWritesTheWholeExperience)
{
    core::ValueMap document = postDocument("story");
    // The story starts with a full experience, so the nulls checked below stand for values that
    // were there before the edit.
    document.insert("experience", fullStory().experience.toJson().toValue());
    Story story = Story::fromJson("p1", document);
    // Replaces the whole experience and then sets one description, as an edit that clears the rest
    // would.
    story.experience = Experience{};
    story.experience.placeaddress.description = "By the river";

    const auto changes = story.updateChanges();
    // The experience is a single change and not one for each nested path, so what is written takes
    // the place of the old map as a whole.
    EXPECT_EQ(changedFields(changes), QStringList({"category", "experience", "title", "body", "dateModified",
                                                   "status", "statusContext", "attribution"}));
    const core::ValueMap experience = changes[1].second.toMap();
    const core::ValueMap where = experience.value("placeaddress").toMap();
    EXPECT_EQ(where.value("description"), text("By the river"));
    // Cleared entries are present as nulls in the written map.
    for (const char* key : {"phrases", "place", "address", "referencePoint"})
        EXPECT_TRUE(where.value(key).isNull()) << key;
    const core::ValueMap when = experience.value("datetime").toMap();
    // All eight keys of the time part are written though nothing in it was set. The count matters
    // because value() could also give null for a key that is absent.
    EXPECT_EQ(when.size(), 8);
    EXPECT_TRUE(when.value("timestamp").isNull());
    EXPECT_TRUE(when.value("time").isNull());
}

}  // namespace
}  // namespace oravel
