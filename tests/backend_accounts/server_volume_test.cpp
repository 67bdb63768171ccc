// The whole backend on a loopback port under volume: behind a trusted proxy
// each forwarded client has its own caps, password work and sign-in delays
// hold no worker, a full password queue is answered 503 with Retry-After,
// queries no index serves are refused naming the index, each client has a
// query budget, reset answers look alike, and a shard PATCH is answered.
#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "../backend/raw_http_connection.h"
#include "backend/accounts/identity_error.h"
#include "backend/local_backend.h"
#include "core/schema.h"
#include "identity_fixture.h"

namespace oravel::backend::testing {
namespace {

// Ends without a slash, so callers append either a document path such as "/posts/none" or a method
// such as ":runAggregationQuery".
const std::string kDocuments = "/v1/projects/oravel/databases/(default)/documents";
const std::string kSignIn = "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword?key=local";
const std::string kSignUp = "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=local";

// Cuts at the first blank line and skips its four characters. Input with no such line, such as the
// empty string ask() returns when sending fails, gives an empty body.
std::string bodyOf(const std::string& response) {
  const auto at = response.find("\r\n\r\n");
  return at == std::string::npos ? std::string() : response.substr(at + 4);
}

// Some answers are a JSON array, as for runAggregationQuery; its first element is taken, so
// callers read "error" or "result" the same way in both cases. A body that is not JSON gives an
// empty object, and the expectation on it fails without a crash.
QJsonObject jsonOf(const std::string& response) {
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(bodyOf(response)));
  return doc.isArray() ? doc.array().first().toObject() : doc.object();
}

class ServerVolumeTest : public ::testing::Test {
 protected:
  // Settings must be complete before this call, since the backend is built from them here and
  // port_ is known only once it has started.
  void start(BackendSettings settings) {
    ASSERT_TRUE(dir_.isValid());
    // An argonOpsLimit still at its default counts as "accounts not set up", and the whole
    // accounts block is replaced. A test that changes another account field but leaves this one
    // alone loses its change.
    if (settings.accounts.argonOpsLimit == AccountSettings{}.argonOpsLimit) settings.accounts = IdentityFixture::fastSettings();
    // The tests connect from loopback, so trusting that address is what lets X-Forwarded-For
    // decide the client. It has to follow the swap above, which would overwrite the list.
    settings.accounts.trustedProxies = {QStringLiteral("127.0.0.1")};
    backend_ = std::make_unique<LocalBackend>(DocumentStore::Options{dir_.filePath(QStringLiteral("data"))}, settings);
    port_ = backend_->start();
  }
  // A request as the proxy forwards it for `client`.
  static std::string request(const std::string& method, const std::string& path, const std::string& client,
                             const std::string& body = {}, const std::string& extra = {}) {
    // Content-Length counts the bytes of the body, and an empty body sends 0. Headers passed in
    // `extra` must each end with their own CRLF.
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Forwarded-For: " + client +
           "\r\nContent-Type: application/json\r\n" + extra + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }
  // Opens a connection for this one request and drops it on return. A test that needs a connection
  // to stay open must hold its own RawHttpConnection.
  std::string ask(const std::string& raw, int timeoutMs = 30000) {
    RawHttpConnection connection(port_);
    if (!connection.sendRaw(raw)) return {};
    return connection.response(timeoutMs);
  }
  // Asks for changes after the store's current sequence number, so while nothing is committed the
  // wait has nothing to report and lasts until its timeout.
  std::string waitPath(int timeoutSeconds) const {
    return kDocuments + ":sequence?after=" + std::to_string(backend_->store().changes().current()) + "&timeout=" +
           std::to_string(timeoutSeconds) + "s";
  }
  // The values are pasted in without JSON escaping, so they must not contain quotes or
  // backslashes.
  static std::string credentials(const std::string& email, const std::string& password) {
    return R"({"email":")" + email + R"(","password":")" + password + R"(","returnSecureToken":true})";
  }

  // Declared before backend_ so that it is destroyed after it: the store must be gone before its
  // directory is removed.
  QTemporaryDir dir_;
  std::unique_ptr<LocalBackend> backend_;
  int port_ = 0;
};

TEST_F(ServerVolumeTest, BehindTheProxyEachForwardedClientHasItsOwnCaps) {
  BackendSettings settings;
  // The wait cap is one below the connection cap, so a third wait still gets a connection and is
  // refused for being a wait (429), not for its connection (503).
  settings.listener.waitsPerOrigin = 2;
  settings.listener.connectionsPerOrigin = 3;
  start(settings);
  const std::string a = "198.51.100.7", b = "203.0.113.9";
  std::vector<std::unique_ptr<RawHttpConnection>> held;
  for (int i = 0; i < 2; ++i) {
    held.push_back(std::make_unique<RawHttpConnection>(port_));
    // Sixty seconds outlasts the 30-second limit of the polling below, so the first waits do not
    // run out while the test is still counting them.
    ASSERT_TRUE(held.back()->sendRaw(request("GET", waitPath(60), a)));
  }
  // A third wait of the same client is refused once the two are parked (on
  // a busy machine it could otherwise overtake one of them and take its
  // place); another client's wait is served.
  const auto parkedBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (backend_->waitCounts().parked < 2 && std::chrono::steady_clock::now() < parkedBy)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The loop also ends when its time is up, so the count is checked again before anything relies
  // on it.
  ASSERT_EQ(backend_->waitCounts().parked, 2u);
  const std::string refused = ask(request("GET", waitPath(1), a));
  EXPECT_EQ(RawHttpConnection::statusOf(refused), 429) << refused;
  EXPECT_TRUE(jsonOf(refused)["error"].toObject()["message"].toString().contains("at most 2"));
  // With no commit meanwhile, this wait runs out after its one second, and that too is a 200.
  const std::string waited = ask(request("GET", waitPath(1), b));
  EXPECT_EQ(RawHttpConnection::statusOf(waited), 200) << waited;

  // Client A holds its 3 connections (2 waiting, 1 idle); a 4th is refused, B's is served.
  held.push_back(std::make_unique<RawHttpConnection>(port_));
  // The document does not exist, so 404 is the normal answer and shows the request got past the
  // caps. The connection stays in `held` after its answer is read and goes on counting against
  // client A.
  ASSERT_TRUE(held.back()->sendRaw(request("GET", kDocuments + "/posts/none", a)));
  EXPECT_EQ(RawHttpConnection::statusOf(held.back()->response()), 404);
  const std::string over = ask(request("GET", kDocuments + "/posts/none", a));
  EXPECT_EQ(RawHttpConnection::statusOf(over), 503) << over;
  EXPECT_EQ(RawHttpConnection::statusOf(ask(request("GET", kDocuments + "/posts/none", b))), 404);
}

TEST_F(ServerVolumeTest, SignInDelaysHoldNoWorker) {
  BackendSettings settings;
  // Taken from the fixture here, before the throttle is changed, so that start() does not swap the
  // block and lose the changes below.
  settings.accounts = IdentityFixture::fastSettings();
  settings.accounts.throttleSlowAfter = 0;
  // With base and maximum equal, the delay is a flat minute from the first failure on, however
  // many follow.
  settings.accounts.throttleBaseDelayMs = settings.accounts.throttleMaxDelayMs = 60000;
  settings.listener.workers = 2;
  start(settings);
  ASSERT_EQ(RawHttpConnection::statusOf(ask(request("POST", kSignUp, "192.0.2.1", credentials("ann@example.org", "correct horse 1")))), 200);
  // Eight failed sign-ins, each held back a minute: more than the workers.
  std::vector<std::unique_ptr<RawHttpConnection>> failing;
  for (int i = 0; i < 8; ++i) {
    failing.push_back(std::make_unique<RawHttpConnection>(port_));
    // Each attempt comes from a different forwarded client, so the caps per client play no part
    // and the delay alone is tested.
    ASSERT_TRUE(failing.back()->sendRaw(
        request("POST", kSignIn, "198.51.100." + std::to_string(i + 1), credentials("ann@example.org", "wrong horse 1"))));
  }
  // Reads, and the member's own sign-in, are answered meanwhile.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(RawHttpConnection::statusOf(ask(request("GET", kDocuments + "/posts/none", "192.0.2.2"))), 404);
  // The eight failures were against this same account, yet the right password from another client
  // is not held back.
  const std::string signedIn = ask(request("POST", kSignIn, "192.0.2.3", credentials("ann@example.org", "correct horse 1")));
  EXPECT_EQ(RawHttpConnection::statusOf(signedIn), 200) << signedIn;
  // A zero timeout takes what has already arrived, so an empty string means no answer has been
  // sent yet.
  for (auto& f : failing) EXPECT_EQ(f->response(0), "");  // still held back
  // Stopping answers them at once, with their refusal.
  backend_->stop();
  for (auto& f : failing) {
    const std::string answer = f->response(30000);
    EXPECT_EQ(RawHttpConnection::statusOf(answer), 400) << answer;
    EXPECT_TRUE(jsonOf(answer)["error"].toObject()["message"].toString().startsWith("INVALID_LOGIN_CREDENTIALS")) << answer;
  }
}

TEST_F(ServerVolumeTest, AFullPasswordQueueIsAnsweredBusyAndChangesNothing) {
  BackendSettings settings;
  settings.passwordQueue = 0;  // nothing may wait: every hash finds the queue full
  start(settings);
  const std::string answer = ask(request("POST", kSignUp, "198.51.100.7", credentials("ann@example.org", "correct horse 1")));
  EXPECT_EQ(RawHttpConnection::statusOf(answer), 503) << answer;
  // Searched for in the raw response with its line end, so the value must be exactly 1 and not
  // merely begin with it.
  EXPECT_NE(answer.find("Retry-After: 1\r\n"), std::string::npos) << answer;
  EXPECT_EQ(jsonOf(answer)["error"].toObject()["status"].toString(), "UNAVAILABLE");
  // The account does not exist, but the answer is still 503: the full queue is reported before
  // anything is said about the credentials.
  EXPECT_EQ(RawHttpConnection::statusOf(ask(request("POST", kSignIn, "198.51.100.7", credentials("ann@example.org", "correct horse 1")))),
            503);
  // No account was made: the service itself, asked directly, knows none.
  try {
    // Called in process, past the HTTP layer that answered 503, so the outcome depends on the
    // stored accounts alone.
    backend_->services().identity().signInWithPassword(QJsonObject{{"email", "ann@example.org"}, {"password", "correct horse 1"}});
    ADD_FAILURE() << "the refused sign-up made an account";
  } catch (const IdentityError& e) {
    EXPECT_EQ(e.code(), QStringLiteral("INVALID_LOGIN_CREDENTIALS"));
  }
}

TEST_F(ServerVolumeTest, QueriesNoIndexServesAreRefusedAndEachClientHasABudget) {
  BackendSettings settings;
  // A count over the ten posts costs ten rows. The three served counts start with 0, 10 and 20
  // rows spent, all below 25; the fourth finds 30 spent and is refused. A query may therefore
  // overrun the budget, and the one after it pays.
  settings.queryRowsPerOriginPerMinute = 25;
  start(settings);
  QList<core::Write> posts;
  for (int i = 0; i < 10; ++i) {
    posts.append(core::Write::set(core::ResourcePath::parse(QStringLiteral("posts/p%1").arg(i)),
                                  {{schema::content::kStatus, core::Value::string(schema::status::kPublished)},
                                   {schema::post::kViews, core::Value::integer(i)},
                                   {schema::content::kDatePublished, core::Value::timestamp(core::Timestamp::fromMicros(i))}}));
  }
  // Written straight to the store, so the setup uses up no client's budget.
  backend_->store().commit(posts);
  // `where` is inserted as raw JSON and must be a complete filter object.
  const auto count = [](const std::string& where) {
    return R"({"structuredAggregationQuery":{"structuredQuery":{"from":[{"collectionId":"posts"}],"where":)" + where +
           R"(},"aggregations":[{"count":{},"alias":"n"}]}})";
  };
  const std::string published = R"({"fieldFilter":{"field":{"fieldPath":"status"},"op":"EQUAL","value":{"stringValue":"published"}}})";
  const std::string byViews = R"({"fieldFilter":{"field":{"fieldPath":"views"},"op":"GREATER_THAN","value":{"integerValue":"3"}}})";
  const std::string refused = ask(request("POST", kDocuments + ":runAggregationQuery", "198.51.100.7", count(byViews)));
  EXPECT_EQ(RawHttpConnection::statusOf(refused), 400) << refused;
  EXPECT_EQ(jsonOf(refused)["error"].toObject()["status"].toString(), "FAILED_PRECONDITION");
  EXPECT_TRUE(jsonOf(refused)["error"].toObject()["message"].toString().contains("index on (views)")) << refused;
  // The app's own query is served, until the client's budget is spent.
  for (int i = 0; i < 3; ++i) {
    const std::string counted = ask(request("POST", kDocuments + ":runAggregationQuery", "198.51.100.7", count(published)));
    ASSERT_EQ(RawHttpConnection::statusOf(counted), 200) << counted;
    // The REST format carries 64-bit integers as JSON strings, so toString() is right here; on a
    // JSON number it would return an empty string.
    EXPECT_EQ(jsonOf(counted)["result"].toObject()["aggregateFields"].toObject()["n"].toObject()["integerValue"].toString(), "10");
  }
  const std::string spent = ask(request("POST", kDocuments + ":runAggregationQuery", "198.51.100.7", count(published)));
  EXPECT_EQ(RawHttpConnection::statusOf(spent), 429) << spent;
  EXPECT_EQ(RawHttpConnection::statusOf(ask(request("POST", kDocuments + ":runAggregationQuery", "203.0.113.9", count(published)))), 200);
}

TEST_F(ServerVolumeTest, ResetAnswersAreAlikeAndTheMailIsThereWhenTheAnswerIs) {
  start(BackendSettings{});
  ASSERT_EQ(RawHttpConnection::statusOf(ask(request("POST", kSignUp, "192.0.2.1", credentials("ann@example.org", "correct horse 1")))), 200);
  const auto reset = [&](const std::string& email) {
    return ask(request("POST", "/identitytoolkit.googleapis.com/v1/accounts:sendOobCode?key=local", "192.0.2.1",
                       R"({"requestType":"PASSWORD_RESET","email":")" + email + R"("})"));
  };
  const std::string known = reset("ann@example.org"), unknown = reset("nobody@example.org");
  EXPECT_EQ(RawHttpConnection::statusOf(known), 200) << known;
  // Alike but for the address they repeat.
  QJsonObject knownJson = jsonOf(known), unknownJson = jsonOf(unknown);
  // Checked before the addresses are removed, because the comparison below can no longer see them.
  EXPECT_EQ(unknownJson.value("email").toString(), "nobody@example.org");
  knownJson.remove("email");
  unknownJson.remove("email");
  EXPECT_EQ(knownJson, unknownJson);
  // Read right after the answers with no waiting, so the mail has to be in the outbox before the
  // answer is sent.
  const auto mails = backend_->services().outbox().list();
  ASSERT_FALSE(mails.isEmpty());
  EXPECT_EQ(mails.first().to, QStringList{QStringLiteral("ann@example.org")});
}

TEST_F(ServerVolumeTest, APatchOfACounterShardIsAnsweredWithWhatItWrote) {
  start(BackendSettings{});
  // The post starts without a views field, so the 1 found at the end can come only from the shard.
  backend_->store().commit({core::Write::set(core::ResourcePath::parse(QStringLiteral("posts/p1")),
                                             {{schema::post::kTitle, core::Value::string(QStringLiteral("A light"))}})});
  const std::string shard = kDocuments + "/posts/p1/_counter_shards_/" +
                            QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
  // No document exists at this fresh id, so the PATCH has to create the shard. It carries no
  // Authorization header.
  const std::string answer = ask(request("PATCH", shard, "198.51.100.7", R"({"fields":{"views":{"integerValue":"1"}}})"));
  EXPECT_EQ(RawHttpConnection::statusOf(answer), 200) << answer;
  EXPECT_EQ(jsonOf(answer)["fields"].toObject()["views"].toObject()["integerValue"].toString(), "1");
  // Reads the post, not the shard: the store must add the shard's count into the parent's views.
  EXPECT_EQ(backend_->store().get(core::ResourcePath::parse(QStringLiteral("posts/p1")))->fields.value(schema::post::kViews),
            core::Value::integer(1));
}

}  // namespace
}  // namespace oravel::backend::testing
