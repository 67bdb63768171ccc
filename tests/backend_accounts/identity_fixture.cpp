/*
 * Builds the account service for the tests and speaks its protocol for them. SetUp creates the
 * store and the outbox once, and restartWith puts a new service and handler on top of them. The
 * request helpers build an HttpRequest, pass it to the handler directly and parse the JSON that
 * comes back, so no network is involved. Time comes from the clock member, which moves only when a
 * test advances it.
 */
#include "identity_fixture.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace oravel::backend::testing {

AccountSettings IdentityFixture::fastSettings() {
  AccountSettings s;
  s.argonOpsLimit = 1;
  s.argonMemLimitBytes = 8192;
  s.throttleBaseDelayMs = 1;
  s.throttleMaxDelayMs = 2;
  s.publicBaseUrl = QStringLiteral("http://127.0.0.1:1");
  return s;
}

void IdentityFixture::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  store_ = std::make_unique<AccountStore>(dir_.path());
  outbox_ = std::make_unique<Outbox>(dir_.filePath(QStringLiteral("outbox")), QStringLiteral("Oravel <no-reply@oravel.test>"));
  restartWith(settings_);
}

void IdentityFixture::restartWith(const AccountSettings& settings) {
  // SetUp passes settings_ itself, so this can be a self-assignment.
  settings_ = settings;
  // The handler was built on the old service, so it is dropped before that service is replaced.
  api_.reset();
  // The same key file, store and outbox are used again, so accounts and mails outlast a restart.
  // The clock is read anew on each call, so later advances take effect.
  service_ = std::make_unique<IdentityService>(*store_, TokenSigner::fromKeyFile(dir_.filePath(QStringLiteral("signing.key"))),
                                               *outbox_, settings_, [this] { return nowMs_.load(); });
  api_ = std::make_unique<IdentityApi>(*service_);
}

QJsonObject IdentityFixture::call(const QString& method, const QJsonObject& body, int* status) {
  HttpRequest request;
  request.method = QStringLiteral("POST");
  request.path = QStringLiteral("/identitytoolkit.googleapis.com/v1/accounts:") + method;
  request.query.insert(QStringLiteral("key"), QStringLiteral("any"));
  request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
  const HttpResponse response = api_->handle(request);
  if (status) *status = response.status;
  return QJsonDocument::fromJson(response.body).object();
}

QJsonObject IdentityFixture::refresh(const QString& refreshToken, int* status) {
  HttpRequest request;
  request.method = QStringLiteral("POST");
  request.path = QStringLiteral("/securetoken.googleapis.com/v1/token");
  // The token endpoint takes a form body, so the token has to be percent-encoded.
  request.body = "grant_type=refresh_token&refresh_token=" + QUrl::toPercentEncoding(refreshToken);
  const HttpResponse response = api_->handle(request);
  if (status) *status = response.status;
  return QJsonDocument::fromJson(response.body).object();
}

QString IdentityFixture::errorOf(const QString& method, const QJsonObject& body) {
  const QJsonObject answer = call(method, body);
  // Keeps the part before " : ", so "WEAK_PASSWORD : detail" becomes "WEAK_PASSWORD". An answer
  // without an error gives an empty string.
  return answer.value("error").toObject().value("message").toString().section(QStringLiteral(" : "), 0, 0);
}

QJsonObject IdentityFixture::signUp(const QString& email, const QString& password) {
  QJsonObject answer = call(QStringLiteral("signUp"), {{"email", email}, {"password", password}, {"returnSecureToken", true}});
  EXPECT_FALSE(answer.value("idToken").toString().isEmpty()) << QJsonDocument(answer).toJson().constData();
  return answer;
}

QString IdentityFixture::codeFromNewestMail() const {
  const auto messages = outbox_->list(1);
  if (messages.isEmpty()) return QString();
  static const QRegularExpression link(QStringLiteral(R"(https?://\S+)"));
  const QUrl url(link.match(messages.first().body).captured());
  return QUrlQuery(url).queryItemValue(QStringLiteral("oobCode"), QUrl::FullyDecoded);
}

}  // namespace oravel::backend::testing
