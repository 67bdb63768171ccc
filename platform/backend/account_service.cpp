#include "platform/backend/account_service.h"

#include "core/error.h"
#include "platform/backend/account_error.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/rest_transport.h"
#include "platform/backend/session_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

namespace oravel {

namespace {

QString apiKeyFor(const BackendEndpoints& endpoints)
{
    // Local servers take any key but, like the hosted service, require one.
    return endpoints.apiKey.isEmpty() ? QStringLiteral("local") : endpoints.apiKey;
}

// The protocol's error message is "CODE" or "CODE : detail".
AccountError toAccountError(const core::Error& error)
{
    const QString protocolCode = error.message().section(QStringLiteral(" : "), 0, 0).trimmed();
    if (error.code() == core::StatusCode::Unavailable || error.code() == core::StatusCode::DeadlineExceeded)
        return AccountError(QStringLiteral("network-request-failed"), error.message());
    return AccountError(AccountError::codeForProtocolCode(protocolCode), error.message());
}

}  // namespace

AccountService::AccountService(BackendConnection& connection, SessionStore& session, QObject* parent)
    : QObject(parent)
    , connection_(connection)
    , session_(session)
{
}

QUrl AccountService::accountsUrl(const QString& method) const
{
    QUrl url(connection_.endpoints().accounts.toString() + QLatin1Char(':') + method);
    url.setQuery(QUrlQuery{{QStringLiteral("key"), apiKeyFor(connection_.endpoints())}});
    return url;
}

QCoro::Task<QJsonObject> AccountService::call(const QString& method, QJsonObject body)
{
    auto request = RestTransport::Request::post(accountsUrl(method), body);
    request.decorate = false;  // account calls carry their own credentials in the body
    try {
        const QJsonValue answer = co_await connection_.transport().send(request);
        co_return answer.toObject();
    } catch (const core::Error& error) {
        throw toAccountError(error);
    }
}

QCoro::Task<> AccountService::restoreSession()
{
    const std::optional<QString> kept = co_await session_.load();
    if (!kept)
        co_return;
    refreshToken_ = *kept;
    try {
        co_await refresh();
        co_await lookup();
    } catch (const AccountError& error) {
        // A revoked or unknown session is forgotten; a network failure keeps it.
        if (error.code() != QLatin1String("network-request-failed")) {
            signOut();
            co_return;
        }
        throw;
    }
}

QCoro::Task<AccountUser> AccountService::signIn(QString email, QString password)
{
    const QJsonObject request = QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("password"), password},
                    {QStringLiteral("returnSecureToken"), true}};
    const QJsonObject answer = co_await call(QStringLiteral("signInWithPassword"), request);
    co_return co_await acceptSignIn(answer);
}

QCoro::Task<AccountUser> AccountService::createAccount(QString email, QString password)
{
    const QJsonObject request = QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("password"), password},
                    {QStringLiteral("returnSecureToken"), true}};
    const QJsonObject answer = co_await call(QStringLiteral("signUp"), request);
    co_return co_await acceptSignIn(answer);
}

QCoro::Task<AccountUser> AccountService::acceptSignIn(QJsonObject answer)
{
    acceptTokens(answer.value(QStringLiteral("idToken")).toString(),
                 answer.value(QStringLiteral("refreshToken")).toString(),
                 answer.value(QStringLiteral("expiresIn")).toString());
    user_ = AccountUser{answer.value(QStringLiteral("localId")).toString(),
                        answer.value(QStringLiteral("email")).toString(), false};
    co_await lookup();
    co_await persist();
    co_return AccountUser(*user_);  // a copy: this compiler moves members named in co_return
}

void AccountService::signOut()
{
    idToken_.clear();
    refreshToken_.clear();
    idTokenExpiry_ = {};
    setUser(std::nullopt);
    session_.clear();
}

QCoro::Task<> AccountService::reload()
{
    if (!user_)
        throw AccountError(QStringLiteral("no-current-user"), QStringLiteral("Nobody is signed in"));
    co_await lookup();
}

QCoro::Task<> AccountService::lookup()
{
    const QString token = co_await idToken();
    const QJsonObject request = QJsonObject{{QStringLiteral("idToken"), token}};
    const QJsonObject answer = co_await call(QStringLiteral("lookup"), request);
    const QJsonObject user = answer.value(QStringLiteral("users")).toArray().first().toObject();
    if (user.isEmpty())
        throw AccountError(QStringLiteral("user-not-found"), QStringLiteral("USER_NOT_FOUND"));
    setUser(AccountUser{user.value(QStringLiteral("localId")).toString(), user.value(QStringLiteral("email")).toString(),
                        user.value(QStringLiteral("emailVerified")).toBool()});
}

QCoro::Task<> AccountService::sendEmailVerification()
{
    const QString token = co_await idToken();
    const QJsonObject request = QJsonObject{{QStringLiteral("requestType"), QStringLiteral("VERIFY_EMAIL")}, {QStringLiteral("idToken"), token}};
    co_await call(QStringLiteral("sendOobCode"), request);
}

QCoro::Task<> AccountService::sendPasswordReset(QString email)
{
    const QJsonObject request = QJsonObject{{QStringLiteral("requestType"), QStringLiteral("PASSWORD_RESET")}, {QStringLiteral("email"), email}};
    co_await call(QStringLiteral("sendOobCode"), request);
}

QCoro::Task<> AccountService::updateEmail(QString email)
{
    const QString token = co_await idToken();
    const QJsonObject request = QJsonObject{{QStringLiteral("idToken"), token}, {QStringLiteral("email"), email}, {QStringLiteral("returnSecureToken"), true}};
    const QJsonObject answer = co_await call(QStringLiteral("update"), request);
    acceptTokens(answer.value(QStringLiteral("idToken")).toString(), answer.value(QStringLiteral("refreshToken")).toString(),
                 answer.value(QStringLiteral("expiresIn")).toString());
    co_await persist();
    co_await lookup();
}

QCoro::Task<> AccountService::updatePassword(QString password)
{
    const QString token = co_await idToken();
    const QJsonObject request = QJsonObject{{QStringLiteral("idToken"), token}, {QStringLiteral("password"), password}, {QStringLiteral("returnSecureToken"), true}};
    const QJsonObject answer = co_await call(QStringLiteral("update"), request);
    acceptTokens(answer.value(QStringLiteral("idToken")).toString(), answer.value(QStringLiteral("refreshToken")).toString(),
                 answer.value(QStringLiteral("expiresIn")).toString());
    co_await persist();
}

QCoro::Task<QString> AccountService::idToken()
{
    if (refreshToken_.isEmpty())
        co_return QString();
    const bool expiring = !idTokenExpiry_.isValid()
        || QDateTime::currentDateTimeUtc().secsTo(idTokenExpiry_) < refreshMarginSeconds;
    if (idToken_.isEmpty() || expiring)
        co_await refresh();
    co_return QString(idToken_);  // a copy: this compiler moves members named in co_return
}

QCoro::Task<> AccountService::refresh()
{
    QUrl url = connection_.endpoints().secureToken;
    url.setQuery(QUrlQuery{{QStringLiteral("key"), apiKeyFor(connection_.endpoints())}});
    RestTransport::Request request;
    request.url = url;
    request.decorate = false;
    request.contentType = "application/x-www-form-urlencoded";
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    form.addQueryItem(QStringLiteral("refresh_token"), refreshToken_);
    request.rawBody = form.toString(QUrl::FullyEncoded).toUtf8();
    QJsonObject answer;
    try {
        answer = (co_await connection_.transport().send(request)).toObject();
    } catch (const core::Error& error) {
        throw toAccountError(error);
    }
    acceptTokens(answer.value(QStringLiteral("id_token")).toString(), answer.value(QStringLiteral("refresh_token")).toString(),
                 answer.value(QStringLiteral("expires_in")).toString());
}

void AccountService::acceptTokens(const QString& idToken, const QString& refreshToken, const QString& expiresIn)
{
    if (!idToken.isEmpty())
        idToken_ = idToken;
    if (!refreshToken.isEmpty())
        refreshToken_ = refreshToken;
    const int seconds = expiresIn.toInt() > 0 ? expiresIn.toInt() : 3600;
    idTokenExpiry_ = QDateTime::currentDateTimeUtc().addSecs(seconds);
}

QCoro::Task<> AccountService::persist()
{
    if (!refreshToken_.isEmpty())
        co_await session_.save(refreshToken_);
}

void AccountService::setUser(std::optional<AccountUser> user)
{
    const bool changed = user_.has_value() != user.has_value()
        || (user && (user_->uid != user->uid || user_->email != user->email || user_->emailVerified != user->emailVerified));
    user_ = std::move(user);
    if (changed)
        emit userChanged();
}

}  // namespace oravel
