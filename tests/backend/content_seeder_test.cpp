#include "backend/content_seeder.h"
#include "store_fixture.h"

namespace oravel::backend::testing {
namespace {

using core::Query;
using core::Value;

qint64 sumOf(DocumentStore& store, const core::ResourcePath& counted, const char* field) {
  Query q;
  q.parent = counted;
  q.collectionId = "_counter_shards_";
  qint64 sum = 0;
  for (const auto& shard : store.runQuery(q)) sum += shard.fields.value(QString::fromLatin1(field)).toInteger();
  return sum;
}

qint64 childCount(DocumentStore& store, const core::ResourcePath& parent, const char* collection) {
  Query q;
  q.parent = parent;
  q.collectionId = QString::fromLatin1(collection);
  return store.count(q);
}

TEST_F(StoreTest, SeededContentIsRealisticAndItsCountsEqualTheirShards) {
  ContentSeeder::Options options;
  options.posts = 40;
  options.responsesPerPost = 2.5;
  options.repliesPerResponse = 1;
  const auto summary = ContentSeeder::seed(*store_, options);
  EXPECT_EQ(summary.posts, 40);
  EXPECT_EQ(summary.members, 5);

  Query posts;
  posts.collectionId = "posts";
  const auto all = store_->runQuery(posts);
  ASSERT_EQ(all.size(), 40);
  QSet<QString> categories;
  qint64 responses = 0, translated = 0;
  for (const auto& post : all) {
    categories.insert(post.fields.value("category").toString());
    EXPECT_EQ(post.fields.value("datePublished").kind(), Value::Kind::Timestamp);
    EXPECT_FALSE(post.fields.value("author").toMap().value("id").toString().isEmpty());
    if (post.fields.value("category") == Value::string("story"))
      EXPECT_EQ(post.fields.value("experience").toMap().keys(), (QStringList{"datetime", "placeaddress"}));
    EXPECT_EQ(post.fields.value("views").toInteger(), sumOf(*store_, post.path, "views"));
    const qint64 n = childCount(*store_, post.path, "responses");
    EXPECT_EQ(post.fields.value("responses", Value::integer(0)).toInteger(), n);
    EXPECT_EQ(sumOf(*store_, post.path, "responses"), n);
    responses += n;
    for (const auto& code : post.fields.value("bodyTranslated").toMap()) translated += code.kind() == Value::Kind::String;
  }
  EXPECT_EQ(categories, (QSet<QString>{"story", "news"}));
  EXPECT_EQ(responses, summary.responses);
  EXPECT_GT(translated, 0);

  // Reply counts of every response of the first post.
  Query firstResponses;
  firstResponses.parent = all.first().path;
  firstResponses.collectionId = "responses";
  for (const auto& response : store_->runQuery(firstResponses)) {
    const qint64 replies = childCount(*store_, response.path, "replies");
    EXPECT_EQ(response.fields.value("replies", Value::integer(0)).toInteger(), replies);
  }
}

}  // namespace
}  // namespace oravel::backend::testing
