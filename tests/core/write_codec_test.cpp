/*
 * Checks how writes are built, encoded and decoded, covering updates, deletes, creates and merges.
 * Wire text is decoded and examined, and writes from the factory methods make a round trip through
 * the codec. In both, plain values end up under the update mask and increments among the
 * transforms, each with its full field path. The final table holds writes that decodeWrite must
 * refuse with an Error.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/error.h"
#include "core/rest_codec.h"

using namespace oravel::core;

namespace {

// Broken JSON becomes an empty object, which decodeWrite refuses as well, so the texts in the
// malformed table have to be valid JSON to test what they are meant to.
QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }

TEST(WriteCodec, ReadsMergeWithIncrementAsTheOfficialClientSendsIt) {
  const Write w = RestCodec::decodeWrite(json(R"({
    "update":{"name":"projects/p/databases/(default)/documents/posts/a/_counter_shards_/s1","fields":{}},
    "updateMask":{"fieldPaths":[]},
    "updateTransforms":[{"fieldPath":"views","increment":{"integerValue":"1"}}]})"));
  EXPECT_EQ(w.kind, Write::Kind::Update);
  EXPECT_EQ(w.document.toString(), "posts/a/_counter_shards_/s1");
  // A mask that is present but empty differs from no mask at all, so both its presence and its
  // emptiness are checked.
  ASSERT_TRUE(w.updateMask.has_value());
  EXPECT_TRUE(w.updateMask->isEmpty());
  ASSERT_EQ(w.transforms.size(), 1);
  EXPECT_EQ(w.transforms[0].operand, Value::integer(1));
  EXPECT_TRUE(w.precondition.isNone());
}

TEST(WriteCodec, EncodesAndDecodesEveryKind) {
  DatabaseName db;
  Write update = Write::update(ResourcePath::parse("userProfiles/u1"),
                               {{FieldPath::parse("progress.`p-1`"), Value::real(0.4)},
                                {FieldPath::parse("views"), Value::increment(Value::integer(2))}});
  Write remove = Write::remove(ResourcePath::parse("posts/a"));
  remove.precondition.exists = true;
  Write create = Write::create(ResourcePath::parse("usernames/ann"), {{"userid", Value::string("u1")}});
  for (const auto& w : {update, remove, create}) {
    const Write back = RestCodec::decodeWrite(RestCodec::encodeWrite(db, w));
    // Both sides are encoded with the same database name, so a difference can come only from the
    // write itself.
    EXPECT_EQ(RestCodec::encodeWrite(db, back), RestCodec::encodeWrite(db, w));
    EXPECT_EQ(back.precondition.exists, w.precondition.exists);
  }
  // Write::update has sorted its two fields: the plain number went to the mask, the increment to
  // the transforms. The backquotes are gone from the segment, as they belong to the text form.
  EXPECT_EQ(update.updateMask->first().segments(), (QStringList{"progress", "p-1"}));
  EXPECT_EQ(update.transforms.first().field.toString(), "views");
}

TEST(WriteCodec, MergeSplitsNestedFieldsAndIncrements) {
  // The merge walks into the nested map. "stats.views" becomes a transform and "stats.label" a
  // mask entry, and "stats" itself is not in the mask, which would put the whole map up for
  // replacement.
  const Write w = Write::merge(ResourcePath::parse("posts/a/_counter_shards_/s"),
                               {{"stats", Value::map({{"views", Value::increment(Value::integer(1))},
                                                      {"label", Value::string("x")}})}});
  ASSERT_EQ(w.transforms.size(), 1);
  EXPECT_EQ(w.transforms[0].field.toString(), "stats.views");
  EXPECT_EQ(*w.updateMask, QList<FieldPath>{FieldPath::parse("stats.label")});
  // A merge sets no condition on whether the document exists.
  EXPECT_FALSE(w.precondition.exists.has_value());
}

class MalformedWrite : public testing::TestWithParam<const char*> {};

TEST_P(MalformedWrite, IsRefused) { EXPECT_THROW(RestCodec::decodeWrite(json(GetParam())), Error) << GetParam(); }

// Among the refused forms are two operations in one write, a delete that names a collection, a
// name without its database prefix, an increment by a string, and a delete that carries a mask.
INSTANTIATE_TEST_SUITE_P(
    Writes, MalformedWrite,
    testing::Values(
        R"({})",
        R"({"delete":"projects/p/databases/d/documents/posts/a","update":{"name":"projects/p/databases/d/documents/posts/a"}})",
        R"({"delete":"projects/p/databases/d/documents/posts"})",
        R"({"delete":"posts/a"})",
        R"({"update":{"name":"projects/p/databases/d/documents/posts/a","fields":{"x":{"bogusValue":1}}}})",
        R"({"update":{"name":"projects/p/databases/d/documents/posts/a"},"currentDocument":{"exists":"yes"}})",
        R"({"update":{"name":"projects/p/databases/d/documents/posts/a"},"updateTransforms":[{"fieldPath":"v","increment":{"stringValue":"1"}}]})",
        R"({"update":{"name":"projects/p/databases/d/documents/posts/a"},"updateTransforms":[{"fieldPath":"v","explode":{}}]})",
        R"({"update":{"name":"projects/p/databases/d/documents/posts/a"},"updateMask":{"fieldPaths":["a..b"]}})",
        R"({"delete":"projects/p/databases/d/documents/posts/a","updateMask":{"fieldPaths":[]}})"));

}  // namespace
