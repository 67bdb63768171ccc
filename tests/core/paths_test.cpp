/*
 * Checks how slash-separated resource paths and dotted field paths are parsed, bounded and written
 * back as text, and how a field path reads and changes a nested ValueMap. Resource paths are
 * probed through their parents, down to the root, and through ids and depths just past what is
 * accepted. Field paths go through a parse, print and parse round trip, then assign, look up and
 * erase on one map. Bad input of either sort has to end in an Error.
 */
#include <gtest/gtest.h>

#include "core/error.h"
#include "core/field_path.h"
#include "core/resource_path.h"

using namespace oravel::core;

namespace {

TEST(ResourcePath, TellsDocumentsFromCollections) {
  const auto reply = ResourcePath::parse("posts/p1/responses/r1/replies/x1");
  EXPECT_TRUE(reply.isDocument());
  EXPECT_EQ(reply.lastSegment(), "x1");
  EXPECT_EQ(reply.parent().toString(), "posts/p1/responses/r1/replies");
  EXPECT_TRUE(reply.parent().isCollection());
  EXPECT_EQ(reply.parent().parent().toString(), "posts/p1/responses/r1");
  EXPECT_TRUE(ResourcePath::parse("").isRoot());
  EXPECT_EQ(ResourcePath::parse("posts/p/_counter_shards_/s").lastSegment(), "s");
}

class InvalidResourcePath : public testing::TestWithParam<const char*> {};

TEST_P(InvalidResourcePath, IsRefused) {
  EXPECT_THROW(ResourcePath::parse(QString::fromUtf8(GetParam())), Error);
}

INSTANTIATE_TEST_SUITE_P(Paths, InvalidResourcePath,
                         testing::Values("posts//a", "/posts", "posts/", "posts/.", "posts/..", "posts/__id__",
                                         "__x__/a"));

TEST(ResourcePath, LongIdsAndDeepPathsAreBounded) {
  // The pair pins the edge of the id length: 1500 characters pass and 1501 do not. The letter is
  // ASCII, so characters and UTF-8 bytes come to the same number.
  EXPECT_THROW(ResourcePath::parse("posts/" + QString(1501, u'a')), Error);
  EXPECT_NO_THROW(ResourcePath::parse("posts/" + QString(1500, u'a')));
  QStringList deep;
  for (int i = 0; i < 101; ++i) deep << "a";
  EXPECT_THROW(ResourcePath::fromSegments(deep), Error);
}

struct FieldCase {
  const char* text;
  QStringList segments;
  const char* canonical;
};

class FieldPathParse : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldPathParse, SplitsAndQuotes) {
  const FieldPath p = FieldPath::parse(QString::fromUtf8(GetParam().text));
  EXPECT_EQ(p.segments(), GetParam().segments);
  EXPECT_EQ(p.toString(), QString::fromUtf8(GetParam().canonical));
  // Printing has to quote whatever parse would otherwise split or refuse, so that the canonical
  // text leads back to an equal path.
  EXPECT_EQ(FieldPath::parse(p.toString()), p);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldPathParse,
    testing::Values(FieldCase{"views", {"views"}, "views"}, FieldCase{"author.id", {"author", "id"}, "author.id"},
                    FieldCase{"progress.`abc-1`", {"progress", "abc-1"}, "progress.`abc-1`"},
                    FieldCase{"`a.b`.c", {"a.b", "c"}, "`a.b`.c"},
                    FieldCase{"`x\\`y`", {"x`y"}, "`x\\`y`"}, FieldCase{"`7`", {"7"}, "`7`"}));

TEST(FieldPath, MalformedPathsAreRefused) {
  for (const char* bad : {"", ".a", "a.", "a..b", "`a", "`a`b", "a`b`"}) {
    EXPECT_THROW(FieldPath::parse(QString::fromLatin1(bad)), Error) << bad;
  }
}

TEST(FieldPath, AssignsLooksUpAndErasesNestedFields) {
  ValueMap fields{{"author", Value::string("not a map")}};
  const auto id = FieldPath::parse("author.id");
  // "author" holds a string here, so assign has to replace it with a map before it can put "id"
  // inside.
  id.assign(fields, Value::string("u1"));
  EXPECT_EQ(id.lookup(fields), Value::string("u1"));
  EXPECT_FALSE(FieldPath::parse("author.id.x").lookup(fields));
  id.erase(fields);
  EXPECT_FALSE(id.lookup(fields));
  // Erasing the last nested field leaves its parent behind as an empty map.
  EXPECT_EQ(fields.value("author"), Value::map({}));
}

}  // namespace
