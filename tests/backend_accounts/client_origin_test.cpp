// Limits per client: the sign-in throttle per address and client origin,
// the origin behind a reverse proxy the operator names, and the counter
// writes one client may make, over real HTTP on a loopback port.
#include <httplib.h>

#include <QJsonDocument>
#include <QJsonArray>
#include <QUuid>
#include <algorithm>
#include <latch>
#include <thread>

#include "backend/accounts/client_origin.h"
#include "backend/local_backend.h"
#include "backend/rules/security_rules.h"
#include "core/schema.h"
#include "identity_fixture.h"

namespace oravel::backend::testing {
namespace {

const QString kPassword = QStringLiteral("correct horse 1");
const QString kWrong = QStringLiteral("wrong horse 1");
const QString kAnn = QStringLiteral("ann@example.org");

// Hands sign-in requests straight to api_ with the client origin already filled in, so these tests
// exercise the throttle without a socket or any header parsing.
class SignInThrottleTest : public IdentityFixture {
 protected:
  // The protocol error of a sign-in from `origin` ("" when it succeeds).
  QString signInFrom(const QString& origin, const QString& password) {
    HttpRequest request;
    request.method = QStringLiteral("POST");
    request.path = QStringLiteral("/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword");
    request.query.insert(QStringLiteral("key"), QStringLiteral("any"));
    // The origin is the one request field that differs between two clients here; address, path and
    // key stay the same, so a different answer for the same password has to come from the
    // throttle's state.
    request.clientOrigin = origin;
    request.body = QJsonDocument(QJsonObject{{"email", kAnn}, {"password", password}, {"returnSecureToken", true}}).toJson();
    const QJsonObject answer = QJsonDocument::fromJson(api_->handle(request).body).object();
    if (answer.contains("idToken")) return QString();
    // The message can carry more text after the code. Cutting at the first space turns
    // "TOO_MANY_ATTEMPTS_TRY_LATER : detail" into the bare code, which the tests compare exactly.
    return answer.value("error").toObject().value("message").toString().section(u' ', 0, 0);
  }
  // Expects each attempt to be evaluated and found wrong, so it also fails if the lock comes too
  // early. A failed ASSERT leaves only this helper, and the calling test goes on.
  void failTimes(const QString& origin, int times) {
    for (int i = 0; i < times; ++i) ASSERT_EQ(signInFrom(origin, kWrong), QStringLiteral("INVALID_LOGIN_CREDENTIALS")) << i;
  }
};

TEST_F(SignInThrottleTest, ParallelGuessesAreCountedBeforeAnyIsAnswered) {
  // A password hash slow enough that the guesses overlap.
  AccountSettings slow = fastSettings();
  // 4 << 20 is 4,194,304 bytes, against 8,192 in fastSettings(), so checking one password takes
  // far more work.
  slow.argonMemLimitBytes = std::size_t{4} << 20;
  // The restart has to come before the sign-up, so that the stored hash of the account is made
  // with the larger memory cost.
  restartWith(slow);
  signUp(kAnn);
  constexpr int kGuesses = 30;
  // Releases no thread until all 30 have arrived, so the guesses start together instead of in the
  // order the threads were created.
  std::latch start(kGuesses);
  // Sized before the threads start: each thread writes its own element and nothing reallocates, so
  // no lock is needed. The joins come before the first read.
  std::vector<QString> answers(kGuesses);
  std::vector<std::thread> guesses;
  for (int i = 0; i < kGuesses; ++i) {
    // The index is captured by value because the loop changes it while earlier threads may still
    // be waiting at the latch.
    guesses.emplace_back([&, i] {
      start.arrive_and_wait();
      answers[i] = signInFrom(QStringLiteral("198.51.100.7"), kWrong);
    });
  }
  for (auto& g : guesses) g.join();
  // Were a guess counted only after its hash had been checked, overlapping guesses would all pass
  // the limit first and more than throttleLockAfter would be evaluated. The exact count rules that
  // out.
  const auto evaluated = std::count(answers.begin(), answers.end(), QStringLiteral("INVALID_LOGIN_CREDENTIALS"));
  const auto refused = std::count(answers.begin(), answers.end(), QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"));
  EXPECT_EQ(evaluated, settings_.throttleLockAfter);
  // Together the two expectations account for all 30 answers, so any third kind of answer fails
  // the test. They need throttleLockAfter to be no more than 30.
  EXPECT_EQ(refused, kGuesses - settings_.throttleLockAfter);
  // The right password, sent after them, is refused too.
  EXPECT_EQ(signInFrom(QStringLiteral("198.51.100.7"), kPassword), QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"));
}

TEST_F(SignInThrottleTest, AStrangersGuessesLockOnlyTheirOwnOriginAndAResetLiftsTheLock) {
  signUp(kAnn);
  const QString attacker = QStringLiteral("198.51.100.7"), member = QStringLiteral("203.0.113.9");
  failTimes(attacker, settings_.throttleLockAfter);
  // The right password is used on purpose: a refusal now can only come from the lock, not from the
  // credentials.
  EXPECT_EQ(signInFrom(attacker, kPassword), QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"));
  // The member, from a client that has not failed, signs in.
  EXPECT_EQ(signInFrom(member, kPassword), QString());
  // A few failures of the member's own are forgiven by their success.
  failTimes(member, settings_.throttleLockAfter - 1);
  EXPECT_EQ(signInFrom(member, kPassword), QString());
  // With a limit of N, the two rounds add up to 2(N - 1) failures. For N = 5 that is 8, so this
  // round passes only if the success between them cleared the count.
  failTimes(member, settings_.throttleLockAfter - 1);
  EXPECT_EQ(signInFrom(member, kPassword), QString());
  // Asking for a reset lifts nothing; completing one lifts every lock on the address.
  ASSERT_EQ(errorOf(QStringLiteral("sendOobCode"), {{"requestType", "PASSWORD_RESET"}, {"email", kAnn}}), QString());
  EXPECT_EQ(signInFrom(attacker, kPassword), QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"));
  // The code comes from the mail that the sendOobCode call above put in the outbox, so no other
  // mail may be sent in between. From here on the account has the new password.
  ASSERT_EQ(errorOf(QStringLiteral("resetPassword"), {{"oobCode", codeFromNewestMail()}, {"newPassword", "a new horse 2"}}), QString());
  EXPECT_EQ(signInFrom(attacker, QStringLiteral("a new horse 2")), QString());
}

TEST(ClientOriginTest, BelievesForwardedAddressesOnlyFromNamedProxies) {
  // A default-constructed ClientOrigin names no proxy, so the forwarded text is ignored and the
  // peer address is the answer.
  const ClientOrigin direct;
  const ClientOrigin proxied({QStringLiteral("10.0.0.2"), QStringLiteral("10.0.0.3"), QStringLiteral("::1")});
  // Holds its ClientOrigin by reference, so direct and proxied must outlive the list of cases.
  struct Case {
    const char* what;
    const ClientOrigin& origins;
    QString peer, forwarded, origin;
  };
  const QList<Case> cases{
      {"no proxy named", direct, "198.51.100.7", "203.0.113.9", "198.51.100.7"},
      {"peer is not a named proxy", proxied, "198.51.100.7", "203.0.113.9", "198.51.100.7"},
      {"through the proxy", proxied, "10.0.0.2", "203.0.113.9", "203.0.113.9"},
      {"client's own header before the proxy's", proxied, "10.0.0.2", "192.0.2.1, 203.0.113.9", "203.0.113.9"},
      {"through two named proxies", proxied, "10.0.0.2", "203.0.113.9, 10.0.0.3", "203.0.113.9"},
      {"proxy forwarded nothing", proxied, "10.0.0.2", "", "10.0.0.2"},
      {"proxy forwarded garbage", proxied, "10.0.0.2", "not-an-address", "10.0.0.2"},
      {"IPv6 proxy and client", proxied, "::1", "2001:DB8::1", "2001:db8::1"},
      {"IPv4 proxy seen as mapped IPv6", proxied, "::ffff:10.0.0.2", "203.0.113.9", "203.0.113.9"},
      {"mapped IPv6 client", direct, "::ffff:198.51.100.7", "", "198.51.100.7"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.origins.of(c.peer, c.forwarded), c.origin) << c.what;
}

// The whole backend on a loopback port, optionally behind a named proxy.
class ForwardedOriginTest : public ::testing::Test {
 protected:
  // Must run first in each test, since post() needs client_ and the sign-in tests need the account
  // created here. A failed ASSERT ends this helper, not the test.
  void start(const QStringList& trustedProxies) {
    ASSERT_TRUE(dir_.isValid());
    BackendSettings settings;
    settings.accounts = IdentityFixture::fastSettings();
    settings.accounts.trustedProxies = trustedProxies;
    backend_ = std::make_unique<LocalBackend>(DocumentStore::Options{dir_.filePath(QStringLiteral("data"))}, settings);
    // The backend's start() returns the port it listens on, so the client can be built only after
    // it.
    client_ = std::make_unique<httplib::Client>("127.0.0.1", backend_->start());
    const auto created = post("/identitytoolkit.googleapis.com/v1/accounts:signUp?key=local",
                              QJsonObject{{"email", kAnn}, {"password", kPassword}}, {});
    ASSERT_EQ(created.first, 200);
  }
  // Returns the status and the parsed JSON body. An empty forwardedFor sends no X-Forwarded-For
  // header at all, rather than an empty one.
  std::pair<int, QJsonObject> post(const std::string& path, const QJsonObject& body, const std::string& forwardedFor) {
    httplib::Headers headers;
    if (!forwardedFor.empty()) headers.emplace("X-Forwarded-For", forwardedFor);
    const auto result = client_->Post(path, headers, QJsonDocument(body).toJson().toStdString(), "application/json");
    // Without an HTTP answer the status is 0, which matches none of the expected codes, so a
    // connection failure shows up as a failed comparison.
    if (!result) return {0, {}};
    return {result->status, QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object()};
  }
  int signIn(const QString& password, const std::string& forwardedFor) {
    return post("/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword?key=local",
                QJsonObject{{"email", kAnn}, {"password", password}}, forwardedFor)
        .first;
  }
  // Sends one view as a commit that increments "views" by 1 in a new shard document. The random
  // UUID gives each call its own shard, and the empty mask means no plain field is written. The
  // increment is the string "1" because this JSON protocol carries 64-bit integers as strings.
  int countView(const QString& postId, const std::string& forwardedFor) {
    const QString shard = QStringLiteral("projects/oravel/databases/(default)/documents/posts/%1/_counter_shards_/%2")
                              .arg(postId, QUuid::createUuid().toString(QUuid::WithoutBraces));
    const QJsonObject write{{"update", QJsonObject{{"name", shard}, {"fields", QJsonObject{}}}},
                            {"updateMask", QJsonObject{{"fieldPaths", QJsonArray{}}}},
                            {"updateTransforms", QJsonArray{QJsonObject{{"fieldPath", "views"},
                                                                        {"increment", QJsonObject{{"integerValue", "1"}}}}}}};
    return post("/v1/projects/oravel/databases/(default)/documents:commit", QJsonObject{{"writes", QJsonArray{write}}}, forwardedFor)
        .first;
  }

  // Members are destroyed in reverse order: the client first, then the backend, and the folder
  // holding its data last.
  QTemporaryDir dir_;
  std::unique_ptr<LocalBackend> backend_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(ForwardedOriginTest, BehindANamedProxyEachForwardedClientHasItsOwnThrottle) {
  start({QStringLiteral("127.0.0.1")});
  for (int i = 0; i < IdentityFixture::fastSettings().throttleLockAfter; ++i) ASSERT_EQ(signIn(kWrong, "198.51.100.7"), 400) << i;
  // A wrong password and a lock both answer 400, so the status from signIn() would not tell them
  // apart. The full body is needed to see the lock's message.
  const auto locked = post("/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword?key=local",
                           QJsonObject{{"email", kAnn}, {"password", kPassword}}, "198.51.100.7");
  EXPECT_TRUE(locked.second.value("error").toObject().value("message").toString().startsWith(QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER")));
  // A header the client wrote itself before the proxy's changes nothing.
  EXPECT_EQ(signIn(kPassword, "203.0.113.9, 198.51.100.7"), 400);
  // The same account and password succeed for another forwarded client, so the lock belongs to the
  // pair of address and client.
  EXPECT_EQ(signIn(kPassword, "203.0.113.9"), 200);
}

TEST_F(ForwardedOriginTest, WithoutANamedProxyTheForwardedHeaderIsIgnored) {
  start({});
  for (int i = 0; i < IdentityFixture::fastSettings().throttleLockAfter; ++i) ASSERT_EQ(signIn(kWrong, "198.51.100.7"), 400) << i;
  EXPECT_EQ(signIn(kPassword, "203.0.113.9"), 400);
  EXPECT_EQ(signIn(kPassword, ""), 400);
}

TEST_F(ForwardedOriginTest, CounterWritesAreSharedOutPerForwardedClient) {
  start({QStringLiteral("127.0.0.1")});
  const QString postId = QStringLiteral("p1");
  // The post is put directly into the store, not through the HTTP commit, so it uses up none of
  // the client's allowance.
  backend_->store().commit({core::Write::set(core::ResourcePath::parse(QStringLiteral("posts/p1")),
                                             {{schema::post::kTitle, core::Value::string(QStringLiteral("A light"))}})});
  for (int i = 0; i < SecurityRules::kShardWritesPerMinute; ++i) ASSERT_EQ(countView(postId, "198.51.100.7"), 200) << i;
  EXPECT_EQ(countView(postId, "198.51.100.7"), 429);
  EXPECT_EQ(countView(postId, "203.0.113.9"), 200);
  // Reading the post yields the total of its shards. With a limit of 3 it would be 3 + 1 = 4:
  // three from the first client, one from the second, and nothing from the write refused with 429.
  const auto counted = backend_->store().get(core::ResourcePath::parse(QStringLiteral("posts/p1")));
  ASSERT_TRUE(counted);
  EXPECT_EQ(counted->fields.value(schema::post::kViews), core::Value::integer(SecurityRules::kShardWritesPerMinute + 1));
}

}  // namespace
}  // namespace oravel::backend::testing
