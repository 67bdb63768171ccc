/*
 * Drives the HTTP interface of the store with a real client over the loopback address. The fixture
 * starts a server on top of the store from StoreTest, so a test can send a request and then look
 * at the documents directly, or change them behind the server's back. Replies are reduced to a
 * status and parsed JSON by wrap. The last tests cover the complete local backend with its access
 * rules, other services on the same port, and a table of bad requests that must leave the store as
 * it was.
 */
#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <chrono>
#include <thread>

#include "backend/backend_server.h"
#include "backend/local_backend.h"
#include "store_fixture.h"

namespace oravel::backend::testing {
namespace {

using core::Value;

const std::string kRoot = "/v1/projects/demo/databases/(default)/documents";

// Status 0 means that no HTTP answer arrived. A body that is not JSON leaves json null, and the
// accessors then give empty values, so checks fail without a crash.
struct Reply {
  int status = 0;
  QJsonDocument json;
  QJsonObject object() const { return json.object(); }
  QJsonArray array() const { return json.array(); }
  QString errorStatus() const { return object()["error"].toObject()["status"].toString(); }
};

// A real server on a port the system picks, and a real HTTP client.
class HttpApiTest : public StoreTest {
 protected:
  // The store has to exist before the server is built on it, and the client can be made only once
  // start has returned the real port, as port 0 leaves the choice to the system.
  void SetUp() override {
    StoreTest::SetUp();
    server_ = std::make_unique<BackendServer>(*store_);
    port_ = server_->start("127.0.0.1", 0);
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    // Longer than the 20 seconds of the long poll below, so the client does not give up while the
    // server is still allowed to wait.
    client_->set_read_timeout(30, 0);
  }
  // StoppingEndsPendingLongPolls has already stopped the server when this runs, so stop must
  // accept a second call.
  void TearDown() override { server_->stop(); }

  // An httplib result without a response is false and must not be dereferenced; it becomes an
  // empty Reply.
  static Reply wrap(const httplib::Result& r) {
    if (!r) return {};
    return {r->status, QJsonDocument::fromJson(QByteArray::fromStdString(r->body))};
  }
  Reply get(const std::string& path) { return wrap(client_->Get(path)); }
  // The content type can be chosen because the server must also read JSON that is sent as
  // text/plain.
  Reply post(const std::string& path, const std::string& body, const char* type = "application/json") {
    return wrap(client_->Post(path, body, type));
  }
  Reply patch(const std::string& path, const std::string& body) { return wrap(client_->Patch(path, body, "application/json")); }
  Reply del(const std::string& path) { return wrap(client_->Delete(path)); }

  // As members of the derived class, the server and the client are destroyed before the store_ of
  // the base class.
  std::unique_ptr<BackendServer> server_;
  int port_ = 0;
  std::unique_ptr<httplib::Client> client_;
};

// Integers travel as strings: -9007199254740993 lies just beyond the range in which a double holds
// each whole number, and would be rounded as a JSON number.
const char* kEveryKind = R"({"fields":{
  "n":{"integerValue":"-9007199254740993"},"d":{"doubleValue":3},"t":{"timestampValue":"2024-03-01T08:09:10.123456Z"},
  "s":{"stringValue":"Hej 👽"},"b":{"bytesValue":"AP8="},"g":{"geoPointValue":{"latitude":1.5,"longitude":2}},
  "r":{"referenceValue":"projects/demo/databases/(default)/documents/posts/x"},"z":{"nullValue":null},
  "f":{"booleanValue":false},"a":{"arrayValue":{"values":[{"integerValue":"1"},{"stringValue":"x"}]}},
  "m":{"mapValue":{"fields":{"id":{"stringValue":"u1"}}}}}})";

TEST_F(HttpApiTest, CreateWithGeneratedIdThenGetRoundTripsEveryKind) {
  const Reply created = post(kRoot + "/posts", kEveryKind, "text/plain");
  ASSERT_EQ(created.status, 200) << created.json.toJson().toStdString();
  const QString name = created.object()["name"].toString();
  EXPECT_TRUE(QRegularExpression("^projects/demo/databases/\\(default\\)/documents/posts/[A-Za-z0-9]{20}$").match(name).hasMatch());
  // The returned name is a resource name without the version prefix, so /v1/ in front of it makes
  // the URL of the document.
  const Reply read = get("/v1/" + name.toStdString());
  ASSERT_EQ(read.status, 200);
  // Compared with the JSON that was sent, so the server has to give back the same kinds and the
  // same spelling of values, such as the microseconds of the timestamp.
  EXPECT_EQ(read.object()["fields"], QJsonDocument::fromJson(kEveryKind).object()["fields"]);
  EXPECT_EQ(read.object()["createTime"], created.object()["createTime"]);
}

TEST_F(HttpApiTest, CreateWithAGivenIdRefusesASecondTime) {
  EXPECT_EQ(post(kRoot + "/usernames?documentId=ann", R"({"fields":{"userid":{"stringValue":"u1"}}})").status, 200);
  const Reply again = post(kRoot + "/usernames?documentId=ann", R"({"fields":{"userid":{"stringValue":"u2"}}})");
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(again.errorStatus(), "ALREADY_EXISTS");
  EXPECT_EQ(fieldsOf("usernames/ann").value("userid"), Value::string("u1"));
}

TEST_F(HttpApiTest, PatchChangesOnlyMaskedFieldsAndHonoursPreconditions) {
  store_->commit({core::Write::set(path("userProfiles/u1"),
                                   {{"username", Value::string("ann")}, {"status", Value::string("active")},
                                    {"progress", Value::map({{"p1", Value::real(0.2)}})}})});
  // The mask names progress.p2 and status, but the body holds only p2. So p2 is added next to p1,
  // and status is removed because it is in the mask without a value.
  const Reply r = patch(kRoot + "/userProfiles/u1?updateMask.fieldPaths=progress.p2&updateMask.fieldPaths=status"
                                "&currentDocument.exists=true",
                        R"({"fields":{"progress":{"mapValue":{"fields":{"p2":{"doubleValue":0.4}}}}}})");
  ASSERT_EQ(r.status, 200) << r.json.toJson().toStdString();
  EXPECT_EQ(fieldsOf("userProfiles/u1"),
            (core::ValueMap{{"username", Value::string("ann")},
                            {"progress", Value::map({{"p1", Value::real(0.2)}, {"p2", Value::real(0.4)}})}}));
  // The answer shows the whole document after the change, not just the masked fields.
  EXPECT_EQ(r.object()["fields"].toObject().keys(), (QStringList{"progress", "username"}));

  // With exists=true a patch may not create the document, even though it has nothing to write.
  const Reply missing = patch(kRoot + "/userProfiles/nobody?currentDocument.exists=true", R"({"fields":{}})");
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.errorStatus(), "NOT_FOUND");
  EXPECT_FALSE(store_->get(path("userProfiles/nobody")));

  EXPECT_EQ(patch(kRoot + "/userProfiles/u1", R"({"fields":{"only":{"booleanValue":true}}})").status, 200);
  EXPECT_EQ(fieldsOf("userProfiles/u1"), (core::ValueMap{{"only", Value::boolean(true)}}));  // no mask: replaced
}

TEST_F(HttpApiTest, DeleteThenGetAnswersNotFoundInTheErrorShape) {
  store_->commit({core::Write::set(path("posts/a"), {})});
  const Reply deleted = del(kRoot + "/posts/a");
  EXPECT_EQ(deleted.status, 200);
  EXPECT_EQ(deleted.object(), QJsonObject{});
  const Reply gone = get(kRoot + "/posts/a");
  EXPECT_EQ(gone.status, 404);
  const QJsonObject error = gone.object()["error"].toObject();
  EXPECT_EQ(error["code"].toInt(), 404);
  EXPECT_EQ(error["status"].toString(), "NOT_FOUND");
  EXPECT_FALSE(error["message"].toString().isEmpty());
  // The document is already gone. A plain delete would succeed again; the precondition turns it
  // into NOT_FOUND.
  EXPECT_EQ(del(kRoot + "/posts/a?currentDocument.exists=true").status, 404);
}

TEST_F(HttpApiTest, BatchGetReportsFoundAndMissing) {
  store_->commit({core::Write::set(path("posts/a"), {{"n", Value::integer(1)}})});
  const std::string names = "projects/demo/databases/(default)/documents/posts/";
  // Asks for one stored document and one that does not exist. The answers come in the order of the
  // request, and a missing document is reported by its full name without making the request fail.
  const Reply r = post(kRoot + ":batchGet", R"({"documents":[")" + names + R"(a",")" + names + R"(b"]})");
  ASSERT_EQ(r.status, 200);
  ASSERT_EQ(r.array().size(), 2);
  EXPECT_EQ(r.array()[0].toObject()["found"].toObject()["fields"].toObject()["n"].toObject()["integerValue"], "1");
  EXPECT_EQ(r.array()[1].toObject()["missing"].toString(), QString::fromStdString(names + "b"));
}

TEST_F(HttpApiTest, CommitAppliesMergeWithIncrementAndBatchCreateAtomically) {
  store_->commit({core::Write::set(path("posts/p"), {{"title", Value::string("t")}})});
  const std::string doc = "projects/demo/databases/(default)/documents/";
  // Two writes in one commit: an increment on a shard, with an empty mask so that nothing else in
  // it is touched, and a server time on the post itself.
  const Reply r = post(kRoot + ":commit", R"({"writes":[
    {"update":{"name":")" + doc + R"(posts/p/_counter_shards_/s1","fields":{}},"updateMask":{"fieldPaths":[]},
     "updateTransforms":[{"fieldPath":"views","increment":{"integerValue":"1"}}]},
    {"transform":{"document":")" + doc + R"(posts/p","fieldTransforms":[{"fieldPath":"seen","setToServerValue":1}]}}]})");
  ASSERT_EQ(r.status, 200) << r.json.toJson().toStdString();
  const QJsonArray results = r.object()["writeResults"].toArray();
  ASSERT_EQ(results.size(), 2);
  EXPECT_EQ(results[0].toObject()["transformResults"].toArray()[0].toObject()["integerValue"], "1");
  // The commit did not write views on the post; the total comes from the shard increment.
  EXPECT_EQ(fieldsOf("posts/p").value("views"), Value::integer(1));
  // The server time must be the commit time from the answer, character for character, so no digits
  // may be lost on the way to the store and back.
  EXPECT_EQ(fieldsOf("posts/p").value("seen").toTimestamp().toString(), r.object()["commitTime"].toString());

  // The username batch: create that must not exist plus an update; the
  // second run fails as a whole.
  const std::string batch = R"({"writes":[
    {"update":{"name":")" + doc + R"(usernames/ann","fields":{"userid":{"stringValue":"u1"}}},"currentDocument":{"exists":false}},
    {"update":{"name":")" + doc + R"(posts/p","fields":{"owner":{"stringValue":"ann"}}},"updateMask":{"fieldPaths":["owner"]},
     "currentDocument":{"exists":true}}]})";
  EXPECT_EQ(post(kRoot + ":commit", batch).status, 200);
  // Changes the owner between the two runs. In the second run the create fails with 409, and if
  // the update were still applied, owner would be back at ann.
  store_->commit({core::Write::update(path("posts/p"), {{field("owner"), Value::string("someone")}})});
  const Reply again = post(kRoot + ":commit", batch);
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(fieldsOf("posts/p").value("owner"), Value::string("someone"));
}

TEST_F(HttpApiTest, RunQueryWithNumericEnumsOnRootAndUnderADocument) {
  // Posts p00 to p11 get rising dates. Those with a number divisible by 3 (p00, p03, p06 and p09)
  // are hidden, which leaves 8 published.
  for (int i = 0; i < 12; ++i) {
    store_->commit({core::Write::set(path("posts").child(QStringLiteral("p%1").arg(i, 2, 10, QChar('0'))),
                                     {{"status", Value::string(i % 3 ? "published" : "hidden")},
                                      {"datePublished", Value::timestamp(core::Timestamp::fromMicros(i * 1000000LL))}})});
  }
  store_->commit({core::Write::set(path("posts/p01/responses/r1"), {{"datePublished", Value::integer(1)}})});
  // The enums are sent as numbers here: op 5 has to act as equality and direction 2 as descending
  // order. The three newest published posts are then p11, p10 and p08, as p09 is hidden.
  const std::string query = R"({"structuredQuery":{"from":[{"collectionId":"posts"}],
    "where":{"fieldFilter":{"field":{"fieldPath":"status"},"op":5,"value":{"stringValue":"published"}}},
    "orderBy":[{"field":{"fieldPath":"datePublished"},"direction":2}],"limit":3}})";
  const Reply r = post(kRoot + ":runQuery?%24alt=json%3Benum-encoding%3Dint", query);
  ASSERT_EQ(r.status, 200) << r.json.toJson().toStdString();
  QStringList names;
  for (const auto& item : r.array()) names.append(item.toObject()["document"].toObject()["name"].toString().section('/', -1));
  EXPECT_EQ(names, (QStringList{"p11", "p10", "p08"}));

  // The part of the path before the colon is the parent document, so this finds the responses
  // beneath p01 and no others.
  const Reply sub = post(kRoot + "/posts/p01:runQuery", R"({"structuredQuery":{"from":[{"collectionId":"responses"}]}})");
  ASSERT_EQ(sub.array().size(), 1);
  EXPECT_TRUE(sub.array()[0].toObject()["document"].toObject()["name"].toString().endsWith("posts/p01/responses/r1"));

  // A query without results still answers with one element, which holds nothing but the read time.
  // Code that counts array elements as documents would be off by one here.
  const Reply none = post(kRoot + "/posts/p02:runQuery", R"({"structuredQuery":{"from":[{"collectionId":"responses"}]}})");
  ASSERT_EQ(none.array().size(), 1);
  EXPECT_EQ(none.array()[0].toObject().keys(), QStringList{"readTime"});

  // The same filter as above with the enum given by name; it must count the 8 published posts. The
  // count comes back as a string, like other integers.
  const Reply count = post(kRoot + ":runAggregationQuery", R"({"structuredAggregationQuery":{"structuredQuery":{
    "from":[{"collectionId":"posts"}],"where":{"fieldFilter":{"field":{"fieldPath":"status"},"op":"EQUAL",
    "value":{"stringValue":"published"}}}},"aggregations":[{"count":{},"alias":"aggregate_0"}]}})");
  ASSERT_EQ(count.status, 200) << count.json.toJson().toStdString();
  EXPECT_EQ(count.array()[0].toObject()["result"].toObject()["aggregateFields"].toObject()["aggregate_0"].toObject()["integerValue"],
            "8");
}

TEST_F(HttpApiTest, SequenceLongPollWakesOnAnotherClientsWrite) {
  // The current sequence is fetched before the writer starts, so the poll cannot miss the commit
  // even if that comes first.
  const Reply now = get(kRoot + ":sequence");
  ASSERT_EQ(now.status, 200);
  const std::string current = now.object()["sequence"].toString().toStdString();
  // The write goes straight to the store and not through this client, which is busy waiting. No
  // ASSERT may stand between here and join: it would leave the function with the thread still
  // joinable, and destroying such a thread ends the process.
  std::thread writer([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    store_->commit({core::Write::set(path("posts/new"), {})});
  });
  const auto start = std::chrono::steady_clock::now();
  const Reply woke = get(kRoot + ":sequence?after=" + current + "&timeout=20s");
  writer.join();
  // Well below the 20 seconds of the poll, so the answer came from the commit and not from the
  // timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(woke.object()["sequence"].toString().toLongLong(), std::stoll(current) + 1);
}

TEST_F(HttpApiTest, StoppingEndsPendingLongPolls) {
  // The store is far from sequence 1000000, so this poll would wait for its full 60 seconds.
  std::thread poller([this] { get(kRoot + ":sequence?after=1000000&timeout=60"); });
  // Gives the request time to reach the server; stopping earlier would not test a poll that is
  // already waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto start = std::chrono::steady_clock::now();
  server_->stop();
  poller.join();
  // Covers both stopping and joining: stop must wake the waiting request, or one of the two would
  // take much longer.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(LocalBackend, StartsOnAFreeLoopbackPortAndStopsCleanly) {
  QTemporaryDir dir;
  LocalBackend backend(dir.path());
  const int port = backend.start();
  ASSERT_GT(port, 0);
  httplib::Client client("127.0.0.1", port);
  // The access rules stand in front of the store: anyone reads posts,
  // nobody signed out writes them.
  backend.store().commit({core::Write::set(core::ResourcePath::parse("posts/a"), {{"n", Value::integer(1)}})});
  const auto read = client.Get(kRoot + "/posts/a");
  // Checks that an answer arrived at all. A refusal such as the 403 below is also an answer, so
  // its status has to be compared separately.
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 200);
  EXPECT_NE(read->body.find(R"("integerValue":"1")"), std::string::npos);
  const auto created = client.Post(kRoot + "/posts?documentId=b", R"({"fields":{"n":{"integerValue":"1"}}})", "application/json");
  ASSERT_TRUE(created);
  EXPECT_EQ(created->status, 403);
  EXPECT_FALSE(backend.store().get(core::ResourcePath::parse("posts/b")));
  backend.stop();
  EXPECT_FALSE(client.Get(kRoot + "/posts/a"));  // nobody listens any more
  EXPECT_GT(backend.start(), 0);                  // and it can start again
}

TEST(BackendServerRoutes, OtherServicesShareThePortByPathPrefix) {
  QTemporaryDir dir;
  DocumentStore store({dir.path()});
  BackendServer server(store);
  // The handler sees the full path with its prefix: a request for /hello/there is answered with
  // "hi /hello/there".
  server.route("/hello/", [](const HttpRequest& r) { return HttpResponse{200, "hi " + r.path.toUtf8(), "text/plain"}; });
  httplib::Client client("127.0.0.1", server.start());
  const auto hello = client.Get("/hello/there");
  ASSERT_TRUE(hello);
  EXPECT_EQ(hello->body, "hi /hello/there");
  EXPECT_EQ(hello->get_header_value("Content-Type"), "text/plain");
  const auto documents = client.Get(kRoot + "/posts/none");
  ASSERT_TRUE(documents);
  EXPECT_EQ(documents->status, 404);  // everything else is the documents API
  server.stop();
}

// One request and the refusal it must get. The path and body are std::string because many of them
// are put together from parts, some at run time.
struct BadRequest {
  const char* name;
  const char* method;
  std::string path;
  std::string body;
  int status;
  const char* errorStatus;
};

class MalformedRequests : public HttpApiTest, public ::testing::WithParamInterface<BadRequest> {};

// Builds a document whose field x holds null inside the given number of nested maps. With depth 1
// the value of x is a map whose field a is null.
std::string deepValue(int depth) {
  std::string v = R"({"nullValue":null})";
  for (int i = 0; i < depth; ++i) v = R"({"mapValue":{"fields":{"a":)" + v + "}}}";
  return R"({"fields":{"x":)" + v + "}}";
}

// The form of document names inside request bodies, without the /v1/ that kRoot has for URLs.
const std::string kName = "projects/demo/databases/(default)/documents/";

// Each request fails with the right error and changes nothing.
TEST_P(MalformedRequests, AreRefusedAndChangeNothing) {
  store_->commit({core::Write::set(path("posts/a"), {{"n", Value::integer(1)}})});
  const qint64 sequence = store_->changes().current();
  const auto& c = GetParam();
  // A case with another method than the three below would send nothing, keep status 0 and fail.
  Reply r;
  if (c.method == std::string("GET")) r = get(c.path);
  if (c.method == std::string("POST")) r = post(c.path, c.body);
  if (c.method == std::string("PATCH")) r = patch(c.path, c.body);
  EXPECT_EQ(r.status, c.status) << r.json.toJson().toStdString();
  EXPECT_EQ(r.errorStatus(), c.errorStatus) << r.json.toJson().toStdString();
  // The error body repeats the HTTP status as a number, and the two must agree.
  EXPECT_EQ(r.object()["error"].toObject()["code"].toInt(), c.status);
  // An unchanged sequence shows that nothing was committed anywhere, not just that posts/a kept
  // its fields.
  EXPECT_EQ(store_->changes().current(), sequence);
  EXPECT_EQ(fieldsOf("posts/a"), (core::ValueMap{{"n", Value::integer(1)}}));
}

INSTANTIATE_TEST_SUITE_P(
    Http, MalformedRequests,
    ::testing::Values(
        BadRequest{"malformed_json", "POST", kRoot + ":commit", R"({"writes":[)", 400, "INVALID_ARGUMENT"},
        BadRequest{"lone_surrogate_value", "PATCH", kRoot + "/posts/a", R"({"fields":{"n":{"stringValue":"a\ud800b"}}})", 400,
                   "INVALID_ARGUMENT"},
        BadRequest{"lone_low_surrogate_key", "PATCH", kRoot + "/posts/a", R"({"fields":{"\udc00":{"stringValue":"x"}}})", 400,
                   "INVALID_ARGUMENT"},
        BadRequest{"six_aggregations", "POST", kRoot + ":runAggregationQuery",
                   R"({"structuredAggregationQuery":{"structuredQuery":{"from":[{"collectionId":"posts"}]},"aggregations":[)" +
                       [] {
                         std::string list;
                         // The comma is left out before the first entry only, so the list stays
                         // valid JSON and the refusal is due to the six aggregations.
                         for (int i = 0; i < 6; ++i) list += std::string(i ? "," : "") + R"({"count":{}})";
                         return list;
                       }() +
                       "]}}",
                   400, "INVALID_ARGUMENT"},
        BadRequest{"too_many_filters", "POST", kRoot + ":runQuery",
                   R"({"structuredQuery":{"from":[{"collectionId":"posts"}],"where":{"compositeFilter":{"op":"AND","filters":[)" +
                       [] {
                         std::string list;
                         // 20000 filters come to about 1.7 MB. That is refused with 400, unlike
                         // the 11 MiB body further down, which is answered with 413.
                         for (int i = 0; i < 20000; ++i)
                           list += std::string(i ? "," : "") +
                                   R"({"fieldFilter":{"field":{"fieldPath":"n"},"op":"EQUAL","value":{"integerValue":"1"}}})";
                         return list;
                       }() +
                       "]}}}}",
                   400, "INVALID_ARGUMENT"},
        BadRequest{"array_body", "POST", kRoot + "/posts", "[]", 400, "INVALID_ARGUMENT"},
        BadRequest{"unknown_value_kind", "PATCH", kRoot + "/posts/a", R"({"fields":{"n":{"numberValue":2}}})", 400,
                   "INVALID_ARGUMENT"},
        BadRequest{"integer_not_a_number", "PATCH", kRoot + "/posts/a", R"({"fields":{"n":{"integerValue":"two"}}})", 400,
                   "INVALID_ARGUMENT"},
        BadRequest{"empty_path_segment", "GET", kRoot + "/posts//a", "", 400, "INVALID_ARGUMENT"},
        BadRequest{"reserved_id", "POST", kRoot + "/posts?documentId=__x__", "{}", 400, "INVALID_ARGUMENT"},
        BadRequest{"id_with_nul", "POST", kRoot + "/posts?documentId=a%00b", "{}", 400, "INVALID_ARGUMENT"},
        BadRequest{"id_with_bel_in_a_commit", "POST", kRoot + ":commit",
                   R"({"writes":[{"update":{"name":")" + kName + R"(posts/b\u0007","fields":{}}}]})", 400, "INVALID_ARGUMENT"},
        BadRequest{"key_with_nul", "PATCH", kRoot + "/posts/a", R"({"fields":{"x\u0000":{"integerValue":"5"}}})", 400,
                   "INVALID_ARGUMENT"},
        BadRequest{"nested_key_with_bel", "PATCH", kRoot + "/posts/a",
                   R"({"fields":{"m":{"mapValue":{"fields":{"\u0007":{"integerValue":"5"}}}}}})", 400, "INVALID_ARGUMENT"},
        BadRequest{"bad_resource_name", "GET", "/v1/projects/demo/documents/posts/a", "", 400, "INVALID_ARGUMENT"},
        BadRequest{"too_deep", "PATCH", kRoot + "/posts/a", deepValue(21), 400, "INVALID_ARGUMENT"},
        BadRequest{"oversized_body", "PATCH", kRoot + "/posts/a",
                   R"({"fields":{"n":{"stringValue":")" + std::string(11 * 1024 * 1024, 'x') + R"("}}})", 413,
                   "INVALID_ARGUMENT"},
        BadRequest{"one_bad_write_spoils_the_commit", "POST", kRoot + ":commit",
                   R"({"writes":[{"update":{"name":")" + kName + R"(posts/a","fields":{}}},
                                 {"update":{"name":")" + kName + R"(posts","fields":{}}}]})",
                   400, "INVALID_ARGUMENT"},
        BadRequest{"failed_precondition_spoils_the_commit", "POST", kRoot + ":commit",
                   R"({"writes":[{"delete":")" + kName + R"(posts/a"},
                                 {"update":{"name":")" + kName + R"(posts/b","fields":{}},"currentDocument":{"exists":true}}]})",
                   404, "NOT_FOUND"},
        BadRequest{"name_mismatch", "PATCH", kRoot + "/posts/a", R"({"name":")" + kName + R"(posts/b","fields":{}})", 400,
                   "INVALID_ARGUMENT"},
        BadRequest{"mask_path_malformed", "PATCH", kRoot + "/posts/a?updateMask.fieldPaths=a..b", R"({"fields":{}})", 400,
                   "INVALID_ARGUMENT"},
        BadRequest{"field_outside_mask", "PATCH", kRoot + "/posts/a?updateMask.fieldPaths=m",
                   R"({"fields":{"n":{"integerValue":"5"}}})", 400, "INVALID_ARGUMENT"},
        BadRequest{"query_without_from", "POST", kRoot + ":runQuery", R"({"structuredQuery":{}})", 400, "INVALID_ARGUMENT"},
        BadRequest{"query_on_collection_parent", "POST", kRoot + "/posts:runQuery",
                   R"({"structuredQuery":{"from":[{"collectionId":"x"}]}})", 404, "NOT_FOUND"},
        BadRequest{"sum_aggregation", "POST", kRoot + ":runAggregationQuery",
                   R"({"structuredAggregationQuery":{"structuredQuery":{"from":[{"collectionId":"posts"}]},
                      "aggregations":[{"sum":{"field":{"fieldPath":"n"}}}]}})",
                   400, "INVALID_ARGUMENT"},
        BadRequest{"transactions", "POST", kRoot + ":beginTransaction", "{}", 501, "UNIMPLEMENTED"},
        BadRequest{"unknown_route", "GET", "/v2/whatever", "", 404, "NOT_FOUND"},
        BadRequest{"bad_sequence_wait", "GET", kRoot + ":sequence?after=soon", "", 400, "INVALID_ARGUMENT"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace oravel::backend::testing
