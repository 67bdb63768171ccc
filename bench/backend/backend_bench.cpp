// Figures of the document store engine and its HTTP API. Usage:
//   backend_bench [--posts N] [--responses-per-post X] [--scaling] [--work DIR]
// Default: 10,000 posts with 10 responses each. `--posts 100000` gives the
// full target data set (100,000 posts, 1,000,000 responses); `--scaling`
// adds the home query at 10,000 / 100,000 / 1,000,000 posts. Data is seeded
// under --work (default: a temporary folder) and removed afterwards.
#include <httplib.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "backend/backend_server.h"
#include "backend/content_seeder.h"
#include "backend/document_store.h"
#include "backend/local_backend.h"
#include "core/error.h"
#include "core/schema.h"

using namespace oravel;
using core::Query;
using core::Value;
namespace content = schema::content;
namespace collection = schema::collection;

namespace {

struct Settings {
  qint64 posts = 10000;
  double responsesPerPost = 10;
  bool scaling = false;
  QString work;
};

double medianMs(QList<qint64> nanos) {
  std::sort(nanos.begin(), nanos.end());
  return nanos.isEmpty() ? 0 : nanos[nanos.size() / 2] / 1e6;
}

template <typename Fn>
double timeMedian(int runs, Fn&& fn) {
  QList<qint64> samples;
  QElapsedTimer t;
  for (int i = 0; i < runs; ++i) {
    t.start();
    fn(i);
    samples.append(t.nsecsElapsed());
  }
  return medianMs(samples);
}

Query homeQuery() {
  Query q;
  q.collectionId = collection::kPosts;
  q.filters = {{core::FieldPath::parse(content::kStatus), Query::Operator::Equal, Value::string(schema::status::kPublished)}};
  q.orderBy = {{core::FieldPath::parse(content::kDatePublished), Query::Direction::Descending}};
  q.limit = 9;
  return q;
}

const char* kHomeQueryJson = R"({"structuredQuery":{"from":[{"collectionId":"posts"}],
  "where":{"fieldFilter":{"field":{"fieldPath":"status"},"op":"EQUAL","value":{"stringValue":"published"}}},
  "orderBy":[{"field":{"fieldPath":"datePublished"},"direction":"DESCENDING"}],"limit":9}})";

void line(const QString& text) {
  std::printf("%s\n", text.toLocal8Bit().constData());
  std::fflush(stdout);
}

std::unique_ptr<backend::DocumentStore> seeded(const QString& dir, qint64 posts, double responses) {
  auto store = std::make_unique<backend::DocumentStore>(backend::DocumentStore::Options{dir});
  backend::ContentSeeder::Options options;
  options.posts = posts;
  options.responsesPerPost = responses;
  options.repliesPerResponse = 0;
  QElapsedTimer t;
  t.start();
  const auto s = backend::ContentSeeder::seed(*store, options);
  line(QStringLiteral("seeded %1 posts, %2 responses, %3 shards in %4 s")
           .arg(s.posts).arg(s.responses).arg(s.shards).arg(t.elapsed() / 1000.0, 0, 'f', 1));
  return store;
}

QStringList someAuthors(backend::DocumentStore& store, int n) {
  Query q;
  q.collectionId = collection::kUserProfiles;
  q.limit = n;
  QStringList ids;
  for (const auto& d : store.runQuery(q)) ids.append(d.id());
  return ids;
}

void measureAll(backend::DocumentStore& store) {
  const Query home = homeQuery();
  store.runQuery(home);  // warm the cache
  line(QStringLiteral("home list query, in process:     median %1 ms")
           .arg(timeMedian(300, [&](int) { store.runQuery(home); }), 0, 'f', 3));

  backend::BackendServer server(store);
  const int port = server.start();
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  const std::string path = "/v1/projects/bench/databases/(default)/documents:runQuery";
  client.Post(path, kHomeQueryJson, "application/json");
  line(QStringLiteral("home list query, loopback HTTP:  median %1 ms")
           .arg(timeMedian(300, [&](int) {
             const auto r = client.Post(path, kHomeQueryJson, "application/json");
             if (!r || r->status != 200) throw std::runtime_error("HTTP query failed");
           }), 0, 'f', 3));
  server.stop();

  const QStringList authors = someAuthors(store, 50);
  qint64 total = 0;
  const double countMs = timeMedian(authors.size() * 4, [&](int i) {
             Query q;
             q.collectionId = collection::kPosts;
             q.filters = {{core::FieldPath::parse(content::kAuthorIdPath), Query::Operator::Equal,
                           Value::string(authors[i % authors.size()])},
                          {core::FieldPath::parse(content::kStatus), Query::Operator::Equal,
                           Value::string(schema::status::kPublished)}};
             q.orderBy = {{core::FieldPath::parse(content::kDatePublished), Query::Direction::Descending}};
             total += store.count(q);
           });
  line(QStringLiteral("count of a member's published posts: median %1 ms (average %2 posts per member)")
           .arg(countMs, 0, 'f', 3)
           .arg(total / std::max<qint64>(1, authors.size() * 4)));

  const auto post = store.runQuery(homeQuery()).first().path;
  line(QStringLiteral("responses of one post, newest first (9): median %1 ms")
           .arg(timeMedian(300, [&](int) {
             Query q;
             q.parent = post;
             q.collectionId = collection::kResponses;
             q.orderBy = {{core::FieldPath::parse(content::kDatePublished), Query::Direction::Descending}};
             q.limit = 9;
             store.runQuery(q);
           }), 0, 'f', 3));

  namespace snippet = schema::snippet;
  const core::ValueMap fields{
      {content::kAuthor, Value::map({{snippet::kUsername, Value::string("bench")}, {snippet::kDisplayName, Value::string("Bench")},
                                     {snippet::kId, Value::string("bench-user")}})},
      {content::kBody, Value::string(QString(600, u'x'))},
      {content::kDatePublished, Value::timestamp(core::Timestamp::now())},
      {content::kStatus, Value::string(schema::status::kPublished)},
      {content::kStatusContext, Value::string("")},
      {schema::post::kCategory, Value::string(schema::category::kNews)},
      {schema::post::kTitle, Value::string("Benchmark post")}};
  line(QStringLiteral("add a post document:             median %1 ms")
           .arg(timeMedian(300, [&](int) { store.add(core::ResourcePath::fromSegments({collection::kPosts}), fields); }), 0, 'f', 3));
}

void measureCounter(backend::DocumentStore& store) {
  const auto counted = core::ResourcePath::fromSegments({collection::kPosts, "counted"});
  store.commit({core::Write::set(counted, {{schema::post::kTitle, Value::string("counted")}})});
  constexpr int kWriters = 8, kEach = 1000;
  QElapsedTimer t;
  t.start();
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        // As the app's counter does: a set-with-merge increment on a new shard.
        const auto shard = counted.child(collection::kCounterShards).child(backend::DocumentStore::newDocumentId());
        store.commit({core::Write::merge(shard, {{schema::post::kViews, Value::increment(Value::integer(1))}})});
      }
    });
  }
  for (auto& w : writers) w.join();
  const qint64 views = store.get(counted)->fields.value(schema::post::kViews).toInteger();
  line(QStringLiteral("8 writers x 1000 increments: total %1 of %2 (%3), %4 increments/s")
           .arg(views).arg(kWriters * kEach).arg(views == kWriters * kEach ? "none lost" : "LOST INCREMENTS")
           .arg(kWriters * kEach * 1000.0 / std::max<qint64>(1, t.elapsed()), 0, 'f', 0));
}

// Quitting the app ends its embedded backend: the server stops (an idle
// kept-alive connection of the app's own client open, a long poll waiting)
// and the stores close. Measured from the start of the stop to the end of
// the destruction.
void measureQuit(const QString& work) {
  QList<qint64> samples, stops;
  for (int run = 0; run < 10; ++run) {
    const QString dir = QDir(work).filePath(QStringLiteral("quit-%1").arg(run));
    auto backend = std::make_unique<backend::LocalBackend>(dir);
    const int port = backend->start();
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    const std::string root = "/v1/projects/bench/databases/(default)/documents";
    for (int i = 0; i < 20; ++i)
      client.Post(root + "/notes", R"({"fields":{"text":{"stringValue":"kept"}}})", "application/json");
    std::thread poll([port, root] {
      httplib::Client waiting("127.0.0.1", port);
      waiting.set_read_timeout(60, 0);
      waiting.Get(root + ":sequence?after=1000000&timeout=60");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QElapsedTimer t;
    t.start();
    backend->stop();
    stops.append(t.nsecsElapsed());
    backend.reset();
    samples.append(t.nsecsElapsed());
    poll.join();
    QDir(dir).removeRecursively();
  }
  std::sort(samples.begin(), samples.end());
  std::sort(stops.begin(), stops.end());
  line(QStringLiteral("quit with a kept-alive connection and a long poll open: server stopped after median %1 ms"
                      " (max %2 ms), stores closed after median %3 ms (max %4 ms)")
           .arg(stops[stops.size() / 2] / 1e6, 0, 'f', 1)
           .arg(stops.last() / 1e6, 0, 'f', 1)
           .arg(samples[samples.size() / 2] / 1e6, 0, 'f', 1)
           .arg(samples.last() / 1e6, 0, 'f', 1));
}

void scaling(const QString& work) {
  line(QStringLiteral("\nhome list query as the posts grow (no responses):"));
  for (qint64 posts : {10000LL, 100000LL, 1000000LL}) {
    const QString dir = QDir(work).filePath(QStringLiteral("scale-%1").arg(posts));
    {
      auto store = seeded(dir, posts, 0);
      const Query home = homeQuery();
      store->runQuery(home);
      line(QStringLiteral("  %1 posts: median %2 ms").arg(posts, 8).arg(timeMedian(300, [&](int) { store->runQuery(home); }), 0, 'f', 3));
    }
    QDir(dir).removeRecursively();
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Settings s;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--posts" && i + 1 < args.size()) s.posts = args[++i].toLongLong();
    else if (args[i] == "--responses-per-post" && i + 1 < args.size()) s.responsesPerPost = args[++i].toDouble();
    else if (args[i] == "--scaling") s.scaling = true;
    else if (args[i] == "--work" && i + 1 < args.size()) s.work = args[++i];
    else {
      std::fprintf(stderr, "usage: backend_bench [--posts N] [--responses-per-post X] [--scaling] [--work DIR]\n");
      return 2;
    }
  }
  QTemporaryDir temp(s.work.isEmpty() ? QDir::tempPath() + "/oravel-bench-XXXXXX" : s.work + "/oravel-bench-XXXXXX");
  try {
    const QString main = QDir(temp.path()).filePath("main");
    {
      auto store = seeded(main, s.posts, s.responsesPerPost);
      measureAll(*store);
      measureCounter(*store);
    }
    QDir(main).removeRecursively();
    measureQuit(temp.path());
    if (s.scaling) scaling(temp.path());
  } catch (const core::Error& e) {
    std::fprintf(stderr, "benchmark failed: %s\n", e.what());
    return 1;
  }
  return 0;
}
