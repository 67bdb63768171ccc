/*
 * Checks that increments written to counter shards appear as totals on the document the shards lie
 * under, and that commits stay whole with several threads at work. shardIncrement builds the
 * writes, store_ commits them, and the tests read the totals back from the counted document. The
 * threaded tests join their threads before they compare the final results.
 */
#include <QThread>
#include <atomic>
#include <thread>

#include "store_fixture.h"

namespace oravel::backend::testing {
namespace {

using core::StatusCode;
using core::Value;
using core::ValueMap;
using core::Write;

Write shardIncrement(const QString& counted, const QString& shard, const char* fieldPath, qint64 n) {
  const auto field = core::FieldPath::parse(QString::fromLatin1(fieldPath));
  Write w;
  w.document = core::ResourcePath::parse(counted + "/_counter_shards_/" + shard);
  // An empty mask, unlike no mask, leaves the stored fields of the shard alone, so the increment
  // adds to what is there. Without it the write would replace the shard and a second increment
  // would start again from nothing.
  w.updateMask = QList<core::FieldPath>{};
  w.transforms.append({field, core::FieldTransform::Kind::Increment, Value::integer(n)});
  return w;
}

TEST_F(StoreTest, ShardIncrementsAddUpOnTheCountedDocument) {
  store_->commit({Write::set(path("posts/p"), {{"title", Value::string("t")}})});
  store_->commit({shardIncrement("posts/p", "s1", "views", 1)});
  store_->commit({shardIncrement("posts/p", "s2", "views", 1)});
  store_->commit({shardIncrement("posts/p", "s3", "responses", 1)});
  // Together with s3 this gives 1 - 1 = 0. The total stays on the document as 0; it is not
  // removed.
  store_->commit({shardIncrement("posts/p", "s4", "responses", -1)});
  store_->commit({shardIncrement("posts/p", "s5", "reports", 1)});
  EXPECT_EQ(fieldsOf("posts/p"), (ValueMap{{"title", Value::string("t")},
                                           {"views", Value::integer(2)},
                                           {"responses", Value::integer(0)},
                                           {"reports", Value::integer(1)}}));
}

TEST_F(StoreTest, ReplyCountsOfResponsesAndNestedFieldsAreKept) {
  store_->commit({Write::set(path("posts/p/responses/r"), {{"body", Value::string("b")}})});
  store_->commit({shardIncrement("posts/p/responses/r", "s1", "replies", 1)});
  // The dotted path counts into a map of its own: stats.replies becomes 2 while the top-level
  // replies stays 1.
  store_->commit({shardIncrement("posts/p/responses/r", "s2", "stats.replies", 2)});
  EXPECT_EQ(fieldsOf("posts/p/responses/r").value("replies"), Value::integer(1));
  EXPECT_EQ(fieldsOf("posts/p/responses/r").value("stats"), Value::map({{"replies", Value::integer(2)}}));
}

TEST_F(StoreTest, ChangingOrDeletingAShardMovesTheTotal) {
  store_->commit({Write::set(path("posts/p"), {})});
  store_->commit({Write::set(path("posts/p/_counter_shards_/s"), {{"views", Value::integer(5)}})});
  // The total follows the difference: 5 to 3 takes off 2, and deleting the shard takes off the
  // remaining 3.
  store_->commit({Write::set(path("posts/p/_counter_shards_/s"), {{"views", Value::integer(3)}})});
  EXPECT_EQ(fieldsOf("posts/p").value("views"), Value::integer(3));
  store_->commit({Write::remove(path("posts/p/_counter_shards_/s"))});
  EXPECT_EQ(fieldsOf("posts/p").value("views"), Value::integer(0));
}

TEST_F(StoreTest, ShardsOfAMissingDocumentCreateNoTotals) {
  store_->commit({shardIncrement("posts/gone", "s1", "views", 1)});
  EXPECT_FALSE(store_->get(path("posts/gone")));
  EXPECT_EQ(fieldsOf("posts/gone/_counter_shards_/s1").value("views"), Value::integer(1));
}

TEST_F(StoreTest, ConcurrentWritersLoseNoIncrement) {
  store_->commit({Write::set(path("posts/p"), {})});
  constexpr int kThreads = 8, kEach = 100;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value, because the loop changes t while the threads run.
    writers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // Half on one shared shard, half on fresh shards, as counters do.
        const QString shard = i % 2 ? QStringLiteral("shared") : QStringLiteral("s%1-%2").arg(t).arg(i);
        store_->commit({shardIncrement("posts/p", shard, "views", 1)});
      }
    });
  }
  for (auto& w : writers) w.join();
  EXPECT_EQ(fieldsOf("posts/p").value("views"), Value::integer(kThreads * kEach));
  // Odd values of i go to the shared shard: 50 from each of 8 threads makes 400 of the 800
  // increments.
  EXPECT_EQ(fieldsOf("posts/p/_counter_shards_/shared").value("views"), Value::integer(kThreads * kEach / 2));
}

TEST_F(StoreTest, ReadersNeverSeeHalfACommit) {
  store_->commit({Write::set(path("pair/a"), {{"n", Value::integer(0)}}), Write::set(path("pair/b"), {{"n", Value::integer(0)}})});
  std::atomic<bool> done = false;
  std::atomic<int> torn = 0;
  std::thread reader([&] {
    while (!done) {
      const auto both = store_->getAll({path("pair/a"), path("pair/b")});
      // Each commit gives both documents the same n, so two different values in one getAll mean
      // that the read fell into the middle of a commit.
      if (both[0]->fields.value("n") != both[1]->fields.value("n")) ++torn;
    }
  });
  for (int i = 1; i <= 200; ++i) {
    store_->commit({Write::set(path("pair/a"), {{"n", Value::integer(i)}}), Write::set(path("pair/b"), {{"n", Value::integer(i)}})});
  }
  done = true;
  reader.join();
  EXPECT_EQ(torn, 0);
}

TEST_F(StoreTest, TheChangeSignalWakesWaitersOnCommit) {
  // Read before the writer starts. A commit that lands before watch begins has then still moved
  // the sequence past start, and the wait does not miss it.
  const qint64 start = store_->changes().current();
  std::thread writer([&] {
    QThread::msleep(50);
    store_->commit({Write::set(path("posts/new"), {})});
  });
  const auto [sequence, doc] = store_->watch(path("posts/new"), start, std::chrono::seconds(10));
  writer.join();
  EXPECT_EQ(sequence, start + 1);
  EXPECT_TRUE(doc.has_value());
  // Nothing new: the wait ends with the timeout and the same sequence.
  EXPECT_EQ(store_->changes().waitAfter(sequence, std::chrono::milliseconds(20)), sequence);
}

}  // namespace
}  // namespace oravel::backend::testing
