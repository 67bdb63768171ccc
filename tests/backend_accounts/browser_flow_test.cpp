// The whole local backend over real HTTP, with the mailbox and the account
// action pages opened in a real browser (headless Chromium).
#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include "backend/local_backend.h"
#include "identity_fixture.h"

namespace oravel::backend::testing {
namespace {

// Runs a LocalBackend on a loopback port and drives it from outside, with an HTTP client for the
// API calls and headless Chromium for the pages a person would open. The fixture starts a fresh
// backend on an empty folder for each test, so accounts and mail do not carry over. Tests create
// an account through the API, take the one-time link from the mailbox page or the outbox, follow
// it, and then ask the API whether the account changed. The two tests that render pages are
// skipped where the browser is missing; the protocol test needs only HTTP.
const QString kChromium = QStringLiteral("/usr/bin/chromium");

class BrowserFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a data
    // folder.
    ASSERT_TRUE(dir_.isValid());
    BackendSettings settings;
    settings.accounts = IdentityFixture::fastSettings();
    settings.accounts.publicBaseUrl.clear();  // the server fills in its own address
    backend_ = std::make_unique<LocalBackend>(DocumentStore::Options{dir_.filePath(QStringLiteral("data"))}, settings);
    // The port is known only once start returns, so the client and every base() address have to
    // come after it.
    port_ = backend_->start();
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
  }

  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

  // Sends JSON and returns the reply's JSON object whatever the HTTP status, so refusals can be
  // inspected too. A body that is not a JSON object gives an empty object, and lookups on it then
  // give empty values.
  QJsonObject post(const std::string& path, const QJsonObject& body, const std::string& bearer = {}, int* status = nullptr) {
    httplib::Headers headers;
    if (!bearer.empty()) headers.emplace("Authorization", "Bearer " + bearer);
    const auto result = client_->Post(path, headers, QJsonDocument(body).toJson().toStdString(), "application/json");
    // EXPECT rather than ASSERT, because ASSERT returns void and cannot be used in a function with
    // a result; the early return below keeps the missing response from being dereferenced.
    EXPECT_TRUE(result);
    if (!result) return {};
    // Without a response the caller's status keeps its previous value, but the failure recorded
    // above still fails the test.
    if (status) *status = result->status;
    return QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
  }
  QJsonObject account(const char* method, const QJsonObject& body) {
    return post(std::string("/identitytoolkit.googleapis.com/v1/accounts:") + method + "?key=local", body);
  }

  // The DOM Chromium builds for a page, or why it could not.
  static QString dumpDom(const QString& url) {
    // Each call gets an empty browser profile, so no cookies or cache pass between page loads. It
    // is declared before the process and therefore outlives it; the folder is removed only after
    // Chromium is gone.
    QTemporaryDir profile;
    QProcess chromium;
    chromium.start(kChromium, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                               QStringLiteral("--disable-quic"), QStringLiteral("--no-first-run"),
                               QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
                               QStringLiteral("--disable-sync"), QStringLiteral("--user-data-dir=") + profile.path(),
                               QStringLiteral("--dump-dom"), url});
    // Waits up to 90 seconds. On a timeout the process is killed and reaped, and the returned text
    // matches none of the markers the tests look for, so it shows up in their failure output.
    if (!chromium.waitForFinished(90000)) {
      chromium.kill();
      chromium.waitForFinished();
      return QStringLiteral("chromium did not finish");
    }
    return QString::fromUtf8(chromium.readAllStandardOutput());
  }

  // Members are destroyed in reverse order: the client, then the backend, and the data folder
  // last, so the backend never outlives its files.
  QTemporaryDir dir_;
  std::unique_ptr<LocalBackend> backend_;
  int port_ = 0;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(BrowserFlowTest, SignUpOpenTheVerificationLinkAndTheAccountIsVerified) {
  if (!QFile::exists(kChromium)) GTEST_SKIP() << "chromium is not installed (apt-get install chromium)";
  const QJsonObject created = account("signUp", {{"email", "ann@example.org"}, {"password", "correct horse 1"}, {"returnSecureToken", true}});
  const QString idToken = created.value("idToken").toString();
  ASSERT_FALSE(idToken.isEmpty());
  account("sendOobCode", {{"requestType", "VERIFY_EMAIL"}, {"idToken", idToken}});

  // The mailbox page lists the mail; its link leads to this server's action page.
  const QString mailbox = dumpDom(base() + backend_->services().mailboxPath());
  ASSERT_TRUE(mailbox.contains(QStringLiteral("Verify your email for Oravel"))) << mailbox.left(2000).toStdString();
  // Matches on the quoted href, since the link is read from serialized HTML here and not from the
  // mail's text.
  static const QRegularExpression link(QStringLiteral("href=\"(http://[^\"]+mode=verifyEmail[^\"]+)\""));
  const auto found = link.match(mailbox);
  ASSERT_TRUE(found.hasMatch()) << mailbox.left(2000).toStdString();
  // Serialized HTML writes & in attributes as &amp;, which must be undone or the query parameters
  // after the first would have wrong names.
  const QString verifyUrl = found.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  EXPECT_TRUE(verifyUrl.startsWith(base() + QStringLiteral("/__/auth/action?")));

  const QString verified = dumpDom(verifyUrl);
  EXPECT_TRUE(verified.contains(QStringLiteral("data-outcome=\"verified\""))) << verified.left(2000).toStdString();
  // Asks the server again, so the check covers the stored account and not just the text of the
  // page.
  const QJsonObject user = account("lookup", {{"idToken", idToken}}).value("users").toArray().first().toObject();
  EXPECT_TRUE(user.value("emailVerified").toBool());
  // The link is used up.
  EXPECT_TRUE(dumpDom(verifyUrl).contains(QStringLiteral("data-code=\"INVALID_OOB_CODE\"")));
}

TEST_F(BrowserFlowTest, ThePasswordResetPageAsksForAPasswordByTheAppsRules) {
  if (!QFile::exists(kChromium)) GTEST_SKIP() << "chromium is not installed (apt-get install chromium)";
  account("signUp", {{"email", "ann@example.org"}, {"password", "correct horse 1"}, {"returnSecureToken", true}});
  account("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", "ann@example.org"}});
  const auto mails = backend_->services().outbox().list(1);
  ASSERT_EQ(mails.size(), 1);
  static const QRegularExpression link(QStringLiteral(R"(http://\S+mode=resetPassword\S+)"));
  const QString resetUrl = link.match(mails.first().body).captured();
  // Fully decoded, because the code is percent-encoded again when the form is submitted below.
  const QString code = QUrlQuery(QUrl(resetUrl)).queryItemValue(QStringLiteral("oobCode"), QUrl::FullyDecoded);
  ASSERT_FALSE(code.isEmpty());

  const QString form = dumpDom(resetUrl);
  EXPECT_TRUE(form.contains(QStringLiteral("id=\"newPassword\""))) << form.left(2000).toStdString();
  EXPECT_TRUE(form.contains(QStringLiteral("minlength=\"8\"")));
  EXPECT_TRUE(form.contains(QStringLiteral("maxlength=\"64\"")));

  // Submitting the form: a password the app refuses comes back with the reason.
  const auto submit = [&](const QString& password) {
    QUrlQuery body;
    body.addQueryItem(QStringLiteral("mode"), QStringLiteral("resetPassword"));
    // QUrlQuery expects values that are already encoded, so a & or + in a value has to be escaped
    // first. For example, "a new horse 2" travels as a%20new%20horse%202.
    body.addQueryItem(QStringLiteral("oobCode"), QString::fromLatin1(QUrl::toPercentEncoding(code)));
    body.addQueryItem(QStringLiteral("newPassword"), QString::fromLatin1(QUrl::toPercentEncoding(password)));
    return client_->Post("/__/auth/action", body.toString(QUrl::FullyEncoded).toStdString(), "application/x-www-form-urlencoded");
  };
  // Nine characters, within the form's limits of 8 and 64, so the refusal is about the characters
  // and not the length.
  const auto weak = submit(QStringLiteral("caf\u00e9caf\u00e9!"));
  ASSERT_TRUE(weak);
  EXPECT_EQ(weak->status, 400);
  EXPECT_NE(weak->body.find("not allowed"), std::string::npos);
  const auto done = submit(QStringLiteral("a new horse 2"));
  ASSERT_TRUE(done);
  EXPECT_NE(done->body.find("data-outcome=\"reset\""), std::string::npos);
  EXPECT_EQ(done->get_header_value("X-Frame-Options"), "DENY");
  // Signing in with the new password proves that the reset reached the account.
  EXPECT_TRUE(account("signInWithPassword", {{"email", "ann@example.org"}, {"password", "a new horse 2"}}).contains("idToken"));
}

TEST_F(BrowserFlowTest, TheServerAnswersEveryProtocolOnOnePort) {
  // Mailbox and reports need the operator key.
  for (const char* page : {"/mailbox", "/mailbox?key=wrong", "/reports"}) {
    const auto refused = client_->Get(page);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403) << page;
  }
  const QJsonObject created = account("signUp", {{"email", "ann@example.org"}, {"password", "correct horse 1"}, {"returnSecureToken", true}});
  const std::string token = created.value("idToken").toString().toStdString();
  int status = 0;
  // The token is valid, so the 403 concerns the recipient and not the sign-in.
  const QJsonObject refused = post("/oravel/us-central1/sendEmail",
                                   {{"data", QJsonObject{{"to", "stranger@example.org"}, {"subject", "s"}, {"body", "b"}}}}, token, &status);
  EXPECT_EQ(status, 403);
  EXPECT_EQ(refused.value("error").toObject().value("status").toString(), QStringLiteral("PERMISSION_DENIED"));
  // The own address only once it is verified.
  const QJsonObject toSelf{{"data", QJsonObject{{"to", "ann@example.org"}, {"subject", "s"}, {"body", "b"}}}};
  post("/oravel/us-central1/sendEmail", toSelf, token, &status);
  EXPECT_EQ(status, 403);
  account("sendOobCode", {{"requestType", "VERIFY_EMAIL"}, {"idToken", created.value("idToken")}});
  static const QRegularExpression link(QStringLiteral(R"(https?://\S+)"));
  const QUrl verifyLink(link.match(backend_->services().outbox().list(1).value(0).body).captured());
  // Applies the code directly through the API, the step the browser test reaches by opening the
  // link, so this test runs without Chromium.
  account("update", {{"oobCode", QUrlQuery(verifyLink).queryItemValue(QStringLiteral("oobCode"), QUrl::FullyDecoded)}});
  // The same token as before now succeeds: verification takes effect from the account's current
  // state, without signing in again.
  post("/oravel/us-central1/sendEmail", toSelf, token, &status);
  EXPECT_EQ(status, 200);
  // Documents behind the rules: a member writes their own profile, a stranger cannot read it.
  const std::string profile = "/v1/projects/oravel/databases/(default)/documents/userProfiles/" + created.value("localId").toString().toStdString();
  // Firestore's REST format wraps each value in an object naming its type.
  const QJsonObject fields{{"fields", QJsonObject{{"status", QJsonObject{{"stringValue", "active"}}},
                                                  {"receiveProductUpdates", QJsonObject{{"booleanValue", false}}}}}};
  httplib::Headers auth{{"Authorization", "Bearer " + token}};
  const auto written = client_->Patch(profile, auth, QJsonDocument(fields).toJson().toStdString(), "application/json");
  ASSERT_TRUE(written);
  EXPECT_EQ(written->status, 200) << written->body;
  // No token at all: the request counts as a stranger's and is denied with 403.
  const auto stranger = client_->Get(profile);
  ASSERT_TRUE(stranger);
  EXPECT_EQ(stranger->status, 403);
  // Firebase's emulators accept the word "owner" as an administrator's token. Here it must fail as
  // a bad token, with 401 rather than the 403 for a request without one.
  const auto forged = client_->Get(profile, httplib::Headers{{"Authorization", "Bearer owner"}});
  ASSERT_TRUE(forged);
  EXPECT_EQ(forged->status, 401);
}

}  // namespace
}  // namespace oravel::backend::testing
