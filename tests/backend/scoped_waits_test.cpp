#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend_server.h"
#include "backend/change_signal.h"
#include "raw_http_connection.h"
#include "store_fixture.h"

// Change waits that name the collections of a live list: they sleep through
// commits to other collections and wake for a commit to theirs.

namespace oravel::backend::testing {
namespace {

using core::Value;
using core::Write;

const std::string kRoot = "/v1/projects/demo/databases/(default)/documents";

QJsonObject jsonOf(const std::string& response) {
  const auto at = response.find("\r\n\r\n");
  return QJsonDocument::fromJson(QByteArray::fromStdString(at == std::string::npos ? "" : response.substr(at + 4))).object();
}

std::string waitPath(qint64 after, const std::vector<std::string>& collections, int timeoutSeconds = 60) {
  std::string path = kRoot + ":sequence?after=" + std::to_string(after) + "&timeout=" + std::to_string(timeoutSeconds);
  for (const auto& c : collections) path += "&collection=" + c;
  return path;
}

QStringList collectionsOf(const QJsonObject& answer) {
  QStringList out;
  for (const auto& c : answer.value("collections").toArray()) out.append(c.toString());
  return out;
}

QSet<QString> setOf(std::initializer_list<const char*> names) {
  QSet<QString> out;
  for (const char* n : names) out.insert(QString::fromUtf8(n));
  return out;
}

// Waits for a state the server reports (not for time to pass).
template <typename Condition>
bool eventually(Condition condition) {
  for (int i = 0; i < 3000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

TEST(ChangeSignalHistory, TellsWhichWatchedCollectionsChangedSinceAMark) {
  ChangeSignal signal(10, 4);
  signal.publish(11, setOf({"userProfiles"}));
  signal.publish(12, setOf({"posts", "posts/p1/responses"}));
  signal.publish(13, setOf({"userProfiles"}));

  struct Case {
    qint64 after;
    QSet<QString> watched;
    std::optional<QStringList> expected;  // none: not known
  };
  const Case cases[] = {
      {10, setOf({"posts"}), QStringList{"posts"}},
      {12, setOf({"posts"}), QStringList{}},                       // the post commit is before the mark
      {10, setOf({"posts/p2/responses"}), QStringList{}},          // another post's responses
      {10, setOf({"posts/p1/responses", "userProfiles"}), QStringList{"posts/p1/responses", "userProfiles"}},
      {13, setOf({"posts"}), QStringList{}},                       // nothing after the current sequence
      {9, setOf({"posts"}), std::nullopt},                         // before the history
      {14, setOf({"posts"}), std::nullopt},                        // a mark this signal never had
  };
  for (const auto& c : cases) {
    const ChangeSignal::Since since = signal.since(c.after, c.watched);
    EXPECT_EQ(since.sequence, 13);
    EXPECT_EQ(since.collections, c.expected) << "after " << c.after;
    EXPECT_EQ(since.concerns(), !c.expected || !c.expected->isEmpty()) << "after " << c.after;
  }
}

TEST(ChangeSignalHistory, ForgetsOldCommitsAndCommitsTooWideToKeep) {
  ChangeSignal signal(0, 3);
  for (qint64 s = 1; s <= 5; ++s) signal.publish(s, setOf({"userProfiles"}));
  // Commits 1 and 2 are forgotten: a mark before them may have missed anything.
  EXPECT_FALSE(signal.since(1, setOf({"posts"})).collections.has_value());
  EXPECT_EQ(signal.since(2, setOf({"posts"})).collections, QStringList{});

  QSet<QString> wide;
  for (int i = 0; i <= ChangeSignal::kCollectionsPerCommit; ++i) wide.insert(QStringLiteral("c%1").arg(i));
  signal.publish(6, wide);
  EXPECT_FALSE(signal.since(5, setOf({"posts"})).collections.has_value());
  signal.publish(7, setOf({"posts"}));
  EXPECT_EQ(signal.since(6, setOf({"posts"})).collections, QStringList{"posts"});

  // An advance whose collections nobody told starts the history anew.
  signal.publish(20);
  EXPECT_FALSE(signal.since(7, setOf({"posts"})).collections.has_value());
  signal.publish(21, setOf({"userProfiles"}));
  EXPECT_EQ(signal.since(20, setOf({"posts"})).collections, QStringList{});
}

TEST(ChangeSignalHistory, AWaitOnCollectionsSleepsThroughOtherCommitsAndWakesForItsOwn) {
  ChangeSignal signal(0);
  const QSet<QString> posts = setOf({"posts"});
  signal.publish(1, setOf({"userProfiles"}));
  // Only other collections changed: the wait runs to its timeout.
  QElapsedTimer waited;
  waited.start();
  EXPECT_EQ(signal.waitAfter(0, std::chrono::milliseconds(50), signal.interruptions(), &posts), 1);
  EXPECT_GE(waited.elapsed(), 50);

  std::promise<void> waiting;
  auto result = std::async(std::launch::async, [&] {
    const quint64 mark = signal.interruptions();
    waiting.set_value();
    return signal.waitAfter(1, std::chrono::seconds(60), mark, &posts);
  });
  waiting.get_future().wait();
  signal.publish(2, setOf({"userProfiles"}));
  signal.publish(3, setOf({"posts"}));
  ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(result.get(), 3);
}

TEST_F(StoreTest, EveryCollectionACommitWritesIsInItsHistory) {
  const qint64 before = store_->changes().current();
  store_->commit({Write::set(path("posts/p"), {{"title", Value::string("t")}}),
                  Write::set(path("userProfiles/u"), {{"name", Value::string("n")}})});
  const QSet<QString> all = setOf({"posts", "userProfiles", "posts/p/_counter_shards_"});
  EXPECT_EQ(store_->changes().since(before, all).collections, (QStringList{"posts", "userProfiles"}));

  // A shard write changes the counted post as well.
  const qint64 afterPost = store_->changes().current();
  store_->commit({Write::set(path("posts/p/_counter_shards_/s1"), {{"views", Value::integer(1)}})});
  EXPECT_EQ(store_->changes().since(afterPost, all).collections, (QStringList{"posts", "posts/p/_counter_shards_"}));

  // A commit that writes nothing leaves no trace.
  const qint64 afterShard = store_->changes().current();
  store_->commit({Write::remove(path("posts/missing"))});
  EXPECT_EQ(store_->changes().current(), afterShard);
}

// A real server on loopback over a real store.
class ScopedWaits : public StoreTest {
 protected:
  void startServer() {
    server_ = std::make_unique<BackendServer>(*store_);
    port_ = server_->start();
  }
  void TearDown() override {
    if (server_) server_->stop();
  }

  // Writes one document over HTTP and returns the sequence it made.
  qint64 write(const std::string& documentPath) {
    if (!writer_) writer_ = std::make_unique<RawHttpConnection>(port_);
    const std::string body = R"({"fields":{"n":{"integerValue":"1"}}})";
    EXPECT_TRUE(writer_->send("PATCH", kRoot + "/" + documentPath, body));
    const std::string answer = writer_->response(10000);
    EXPECT_EQ(RawHttpConnection::statusOf(answer), 200) << answer;
    return store_->changes().current();
  }

  std::vector<std::unique_ptr<RawHttpConnection>> openWaits(int count, qint64 after,
                                                             const std::vector<std::string>& collections) {
    std::vector<std::unique_ptr<RawHttpConnection>> waits;
    for (int i = 0; i < count; ++i) {
      waits.push_back(std::make_unique<RawHttpConnection>(port_));
      EXPECT_TRUE(waits.back()->send("GET", waitPath(after, collections)));
    }
    return waits;
  }

  std::unique_ptr<BackendServer> server_;
  std::unique_ptr<RawHttpConnection> writer_;
  int port_ = 0;
};

TEST_F(ScopedWaits, PostListsSleepThroughProfileWritesAndWakeForAPostWrite) {
  startServer();
  constexpr int kPostLists = 16, kResponseLists = 4, kProfileWrites = 24;
  const qint64 start = store_->changes().current();
  auto postWaits = openWaits(kPostLists, start, {"posts"});
  auto responseWaits = openWaits(kResponseLists, start, {"posts/p2/responses"});
  ASSERT_TRUE(eventually([&] { return server_->waitCounts().parked == kPostLists + kResponseLists; }));

  // Profile writes and another post's responses concern none of the waits.
  qint64 last = start;
  for (int i = 0; i < kProfileWrites; ++i) {
    last = write("userProfiles/u" + std::to_string(i));
    if (i % 4 == 0) last = write("posts/p1/responses/r" + std::to_string(i));
  }
  ASSERT_TRUE(eventually([&] { return server_->waitCounts().lookedAt >= last; }));
  EXPECT_EQ(server_->waitCounts().wokenByChange, 0u);
  EXPECT_EQ(server_->waitCounts().parked, size_t(kPostLists + kResponseLists));

  // A post write wakes every post list, and only them, naming the change.
  const qint64 posted = write("posts/p9");
  for (auto& w : postWaits) {
    const std::string answer = w->response(20000);
    ASSERT_EQ(RawHttpConnection::statusOf(answer), 200) << answer;
    EXPECT_EQ(jsonOf(answer).value("sequence").toString(), QString::number(posted));
    EXPECT_EQ(collectionsOf(jsonOf(answer)), QStringList{"posts"});
  }
  ASSERT_TRUE(eventually([&] { return server_->waitCounts().parked == kResponseLists; }));
  EXPECT_EQ(server_->waitCounts().wokenByChange, quint64(kPostLists));

  // A response to the watched post wakes its response lists.
  write("posts/p2/responses/mine");
  for (auto& w : responseWaits) {
    const std::string answer = w->response(20000);
    ASSERT_EQ(RawHttpConnection::statusOf(answer), 200) << answer;
    EXPECT_EQ(collectionsOf(jsonOf(answer)), QStringList{"posts/p2/responses"});
  }
  EXPECT_TRUE(eventually([&] { return server_->waitCounts().parked == 0; }));
}

TEST_F(ScopedWaits, AMarkBeforeCommitsIsAnsweredAtOnceOnlyWhenTheyConcernTheWait) {
  startServer();
  const qint64 start = store_->changes().current();
  write("userProfiles/u");
  const qint64 afterProfile = store_->changes().current();

  // Only a profile changed since the mark: the wait parks, and its
  // timeout answers with the new sequence and nothing changed for it.
  RawHttpConnection quiet(port_);
  ASSERT_TRUE(quiet.send("GET", waitPath(start, {"posts"}, 1)));
  const std::string timedOut = quiet.response(20000);
  ASSERT_EQ(RawHttpConnection::statusOf(timedOut), 200) << timedOut;
  EXPECT_EQ(jsonOf(timedOut).value("sequence").toString(), QString::number(afterProfile));
  ASSERT_TRUE(jsonOf(timedOut).value("collections").isArray());
  EXPECT_TRUE(collectionsOf(jsonOf(timedOut)).isEmpty());
  EXPECT_EQ(server_->waitCounts().wokenByChange, 0u);

  // A post written since the mark answers at once.
  const qint64 posted = write("posts/p");
  RawHttpConnection due(port_);
  ASSERT_TRUE(due.send("GET", waitPath(start, {"posts", "userProfiles"})));
  const std::string answer = due.response(20000);
  ASSERT_EQ(RawHttpConnection::statusOf(answer), 200) << answer;
  EXPECT_EQ(jsonOf(answer).value("sequence").toString(), QString::number(posted));
  EXPECT_EQ(collectionsOf(jsonOf(answer)), (QStringList{"posts", "userProfiles"}));

  // A mark the server never had (another store's count) is answered at
  // once, naming no collections: the list cannot know what changed.
  RawHttpConnection stranger(port_);
  ASSERT_TRUE(stranger.send("GET", waitPath(posted + 100, {"posts"})));
  const std::string unknown = stranger.response(20000);
  ASSERT_EQ(RawHttpConnection::statusOf(unknown), 200) << unknown;
  EXPECT_EQ(jsonOf(unknown).value("sequence").toString(), QString::number(posted));
  EXPECT_FALSE(jsonOf(unknown).contains("collections"));
}

TEST_F(ScopedWaits, AfterARestartOlderMarksWakeAtOnceWithoutNamingCollections) {
  startServer();
  const qint64 start = store_->changes().current();
  write("userProfiles/u");
  server_->stop();
  server_.reset();
  writer_.reset();
  store_.reset();
  store_ = std::make_unique<DocumentStore>(DocumentStore::Options{dir_.path()});
  startServer();

  // The reopened store does not know what the commits before it touched.
  RawHttpConnection wait(port_);
  ASSERT_TRUE(wait.send("GET", waitPath(start, {"posts"})));
  const std::string answer = wait.response(20000);
  ASSERT_EQ(RawHttpConnection::statusOf(answer), 200) << answer;
  EXPECT_EQ(jsonOf(answer).value("sequence").toString(), QString::number(start + 1));
  EXPECT_FALSE(jsonOf(answer).contains("collections"));
}

TEST_F(ScopedWaits, MalformedCollectionsAreRefused) {
  startServer();
  std::string tooMany = kRoot + ":sequence?after=0";
  for (int i = 0; i <= 100; ++i) tooMany += "&collection=c" + std::to_string(i);
  const std::string cases[] = {
      kRoot + ":sequence?after=0&collection=posts/p1",  // a document
      kRoot + ":sequence?after=0&collection=",          // the root
      kRoot + ":sequence?after=0&collection=posts//x",  // an empty id
      kRoot + ":sequence?after=0&collection=__x__",     // a reserved id
      tooMany,
  };
  for (const auto& path : cases) {
    RawHttpConnection c(port_);
    ASSERT_TRUE(c.send("GET", path));
    const std::string answer = c.response(10000);
    EXPECT_EQ(RawHttpConnection::statusOf(answer), 400) << path.substr(0, 120) << answer;
    EXPECT_EQ(jsonOf(answer)["error"].toObject()["status"].toString(), "INVALID_ARGUMENT");
  }
  EXPECT_EQ(server_->waitCounts().parked, 0u);
}

}  // namespace
}  // namespace oravel::backend::testing
