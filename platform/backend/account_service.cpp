/*
 * Keeps one member's session: it holds the tokens, their expiry and the current user, and reaches
 * the account and token endpoints through the shared transport. Signing in, creating an account
 * and restoring start a new generation, take tokens and then look the member up. Calls that act
 * for the member first get a token from idToken(), which refreshes it when needed. A sign-out or
 * another sign-in can run during a co_await, so these paths carry a Ticket across the wait and
 * check it before they change the session. Changes to the user go through setUser(), which
 * announces them.
 */
#include "platform/backend/account_service.h"

#include "platform/backend/backend_connection.h"
#include "platform/backend/client_error.h"
#include "platform/backend/rest_transport.h"
#include "platform/backend/session_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

#include <coroutine>
#include <vector>

namespace oravel {

using Code = ClientError::Code;

namespace {

QString apiKeyFor(const BackendEndpoints& endpoints)
{
    // Local servers take any key but, like the hosted service, require one.
    return endpoints.apiKey.isEmpty() ? QStringLiteral("local") : endpoints.apiKey;
}

ClientError sessionEnded()
{
    return ClientError(Code::Cancelled, QStringLiteral("The session ended before the answer came"));
}

ClientError nobodySignedIn()
{
    return ClientError(Code::NoCurrentUser, QStringLiteral("Nobody is signed in"));
}

}  // namespace

// One token refresh in flight; later callers wait for it instead of sending
// their own. Its waiters are resumed by the caller that sent it.
struct AccountService::PendingRefresh {
    // The session this refresh was sent for; refresh() joins it only while that session is
    // current.
    quint64 generation = 0;
    bool done = false;
    // Filled in before finish() runs, so that each waiter rethrows the same failure as the sender.
    std::optional<ClientError> error;
    std::vector<std::coroutine_handle<>> waiters;

    // Resuming runs each waiter on the spot, up to its next wait. The flag is set first so that
    // nobody suspends on a finished refresh, and the list is emptied first so that no handle is
    // resumed twice.
    void finish()
    {
        done = true;
        const auto resumed = std::exchange(waiters, {});
        for (const auto waiter : resumed)
            waiter.resume();
    }

    // The shared pointer keeps the refresh alive for its waiters after endSession() has let go of
    // refreshing_.
    struct Wait {
        std::shared_ptr<PendingRefresh> pending;
        bool await_ready() const noexcept { return pending->done; }
        void await_suspend(std::coroutine_handle<> waiter) { pending->waiters.push_back(waiter); }
        void await_resume() const
        {
            if (pending->error)
                throw *pending->error;
        }
    };
};

// The QPointer turns null when the service is destroyed, so a coroutine that resumes late can ask
// this without following a dangling pointer. A ticket of generation 4 stops holding once a
// sign-out has moved the service to 5.
bool AccountService::Ticket::holds() const
{
    return service && service->generation_ == generation;
}

void AccountService::Ticket::require() const
{
    if (!holds())
        throw sessionEnded();
}

AccountService::AccountService(BackendConnection& connection, SessionStore& session, QObject* parent)
    : QObject(parent)
    , connection_(connection)
    , session_(session)
    , clock_([] { return QDateTime::currentDateTimeUtc(); })
{
}

AccountService::~AccountService() = default;

// Outdates the tickets handed out earlier but leaves tokens and user as they are; the caller fills
// them in next.
AccountService::Ticket AccountService::beginSession()
{
    ++generation_;
    return ticket();
}

void AccountService::endSession()
{
    // Must come before setUser(): its signal can run handlers, and by then old tickets have to
    // fail and the tokens have to be gone.
    ++generation_;
    refreshing_.reset();  // its sender still resumes the callers waiting on it
    idToken_.clear();
    refreshToken_.clear();
    idTokenExpiry_ = {};
    setUser(std::nullopt);
}

QUrl AccountService::accountsUrl(const QString& method) const
{
    // The method is joined to the path with a colon: signUp on a local server without a key gives
    // a URL ending in accounts:signUp?key=local.
    QUrl url(connection_.endpoints().accounts.toString() + QLatin1Char(':') + method);
    url.setQuery(QUrlQuery{{QStringLiteral("key"), apiKeyFor(connection_.endpoints())}});
    return url;
}

QCoro::Task<QJsonObject> AccountService::call(const QString& method, QJsonObject body)
{
    auto request = RestTransport::Request::post(accountsUrl(method), body);
    // The member is named in the body; the app's attestation goes along.
    request.credentials = RestTransport::Credentials::AppCheck;
    try {
        const QJsonValue answer = co_await connection_.transport().send(request);
        // An answer that is not a JSON object reads as an empty one, so callers then find empty
        // strings for its values.
        co_return answer.toObject();
    } catch (const ClientError& error) {
        throw ClientError::forAccountCall(error);
    }
}

QCoro::Task<> AccountService::restoreSession()
{
    const Ticket before = ticket();
    const std::optional<QString> kept = co_await session_.load();
    // Nothing kept, or a sign-in or sign-out came first and wins.
    if (!kept || !before.holds() || user_ || !refreshToken_.isEmpty())
        co_return;
    // A generation of its own lets the steps below tell whether a sign-in or sign-out overtook
    // them. refresh() reads the refresh token set next.
    const Ticket restoring = beginSession();
    refreshToken_ = *kept;
    // A co_await is not allowed inside a catch handler, so the error is carried out of it for the
    // wait on session_.clear() below.
    std::optional<ClientError> failure;
    try {
        co_await refresh();
        // A Cancelled thrown here also lands in the handler below; the later holds() check keeps
        // it from ending the newer session.
        restoring.require();
        co_await lookup(restoring);
    } catch (const ClientError& error) {
        failure = error;
    }
    if (!failure || !restoring.holds())
        co_return;  // restored, or signed out or in meanwhile: that is the state now
    // Clears memory only. The store is touched last, once the offline case has left.
    endSession();
    if (failure->isOffline())
        throw *failure;  // not refused: the kept session stays for the next start
    // A revoked or unknown session is forgotten for good.
    co_await session_.clear();
}

QCoro::Task<AccountUser> AccountService::signIn(QString email, QString password)
{
    const Ticket asked = ticket();
    const QJsonObject request = QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("password"), password},
                    {QStringLiteral("returnSecureToken"), true}};
    const QJsonObject answer = co_await call(QStringLiteral("signInWithPassword"), request);
    // Of two sign-ins sent in generation 4, the first answer to arrive moves the service to 5, and
    // the other one fails here.
    asked.require();
    co_return co_await asked.service->acceptSignIn(answer);
}

// Takes the same path as signIn(): the signUp answer is read for tokens too, so a new member is
// signed in straight away.
QCoro::Task<AccountUser> AccountService::createAccount(QString email, QString password)
{
    const Ticket asked = ticket();
    const QJsonObject request = QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("password"), password},
                    {QStringLiteral("returnSecureToken"), true}};
    const QJsonObject answer = co_await call(QStringLiteral("signUp"), request);
    asked.require();
    co_return co_await asked.service->acceptSignIn(answer);
}

QCoro::Task<AccountUser> AccountService::acceptSignIn(QJsonObject answer)
{
    const Ticket session = beginSession();
    acceptTokens(answer.value(QStringLiteral("idToken")).toString(),
                 answer.value(QStringLiteral("refreshToken")).toString(),
                 answer.value(QStringLiteral("expiresIn")).toString());
    // Through setUser, so that whoever follows the member hears of the sign-in
    // (the lookup below would find nothing changed).
    setUser(AccountUser{answer.value(QStringLiteral("localId")).toString(),
                        answer.value(QStringLiteral("email")).toString(), false});
    // Replaces the provisional emailVerified of false with the service's own value. The session is
    // saved only after this has succeeded.
    co_await lookup(session);
    co_await persist(session);
    // A sign-out during the save empties user_, which is dereferenced next.
    session.require();
    co_return AccountUser(*user_);  // a copy: this compiler moves members named in co_return
}

QCoro::Task<> AccountService::signOut()
{
    endSession();
    co_await session_.clear();
}

QCoro::Task<> AccountService::reload()
{
    if (!user_)
        throw nobodySignedIn();
    co_await lookup(ticket());
}

QCoro::Task<> AccountService::lookup(Ticket session)
{
    const QString token = co_await idToken();
    // Comes before the empty test because idToken() also returns an empty string when the session
    // ends during a refresh. That case has to report Cancelled, not NoCurrentUser.
    session.require();
    if (token.isEmpty())
        throw nobodySignedIn();
    const QJsonObject request = QJsonObject{{QStringLiteral("idToken"), token}};
    const QJsonObject answer = co_await call(QStringLiteral("lookup"), request);
    session.require();
    // With a missing or empty users array, first() gives an undefined value and toObject() an
    // empty object, so the case ends as UserNotFound below.
    const QJsonObject user = answer.value(QStringLiteral("users")).toArray().first().toObject();
    if (user.isEmpty())
        throw ClientError(Code::UserNotFound, QStringLiteral("USER_NOT_FOUND"));
    setUser(AccountUser{user.value(QStringLiteral("localId")).toString(), user.value(QStringLiteral("email")).toString(),
                        user.value(QStringLiteral("emailVerified")).toBool()});
}

QCoro::Task<> AccountService::sendEmailVerification()
{
    const Ticket session = ticket();
    const QString token = co_await idToken();
    session.require();
    if (token.isEmpty())
        throw nobodySignedIn();
    const QJsonObject request = QJsonObject{{QStringLiteral("requestType"), QStringLiteral("VERIFY_EMAIL")}, {QStringLiteral("idToken"), token}};
    // The answer is not used and nothing in the session changes, so no ticket check follows.
    co_await call(QStringLiteral("sendOobCode"), request);
}

// Needs neither token nor ticket: it works with nobody signed in and leaves the session alone.
QCoro::Task<> AccountService::sendPasswordReset(QString email)
{
    const QJsonObject request = QJsonObject{{QStringLiteral("requestType"), QStringLiteral("PASSWORD_RESET")}, {QStringLiteral("email"), email}};
    co_await call(QStringLiteral("sendOobCode"), request);
}

QCoro::Task<> AccountService::updateEmail(QString email)
{
    const Ticket session = ticket();
    const QString token = co_await idToken();
    session.require();
    const QJsonObject request = QJsonObject{{QStringLiteral("idToken"), token}, {QStringLiteral("email"), email}, {QStringLiteral("returnSecureToken"), true}};
    const QJsonObject answer = co_await call(QStringLiteral("update"), request);
    session.require();
    // No wait lies between the check above and this line, so the new tokens cannot land in another
    // session.
    acceptTokens(answer.value(QStringLiteral("idToken")).toString(), answer.value(QStringLiteral("refreshToken")).toString(),
                 answer.value(QStringLiteral("expiresIn")).toString());
    // Saved before the lookup, so that a failing lookup does not cost the next start the new
    // refresh token. The lookup then brings the new address into user_.
    co_await persist(session);
    co_await lookup(session);
}

QCoro::Task<> AccountService::updatePassword(QString password)
{
    const Ticket session = ticket();
    const QString token = co_await idToken();
    session.require();
    const QJsonObject request = QJsonObject{{QStringLiteral("idToken"), token}, {QStringLiteral("password"), password}, {QStringLiteral("returnSecureToken"), true}};
    const QJsonObject answer = co_await call(QStringLiteral("update"), request);
    session.require();
    acceptTokens(answer.value(QStringLiteral("idToken")).toString(), answer.value(QStringLiteral("refreshToken")).toString(),
                 answer.value(QStringLiteral("expiresIn")).toString());
    // No lookup follows, since AccountUser holds nothing about the password.
    co_await persist(session);
}

QCoro::Task<QString> AccountService::idToken()
{
    // The refresh token, not user_, marks a session here: during a restore it is set while user_
    // is still empty.
    if (refreshToken_.isEmpty())
        co_return QString();
    const Ticket session = ticket();
    if (idToken_.isEmpty() || tokenExpiring()) {
        // Returns normally even when the session ended meanwhile. idToken_ may then be empty or
        // belong to a newer session, so the ticket is checked before it is read.
        co_await refresh();
        if (!session.holds())
            co_return QString();
    }
    co_return QString(idToken_);  // a copy: this compiler moves members named in co_return
}

// A token valid for 3600 seconds is used for the first 3300: with 300 seconds left it still
// passes, with 299 it is renewed. An expiry that was never set, or was cleared by endSession(),
// counts as expiring.
bool AccountService::tokenExpiring() const
{
    return !idTokenExpiry_.isValid() || clock_().secsTo(idTokenExpiry_) < refreshMarginSeconds;
}

// The first caller sends the request, and later callers of the same generation wait on its
// PendingRefresh. A pending refresh of an older session is not joined, since its tokens will be
// dropped.
QCoro::Task<> AccountService::refresh()
{
    if (refreshing_ && refreshing_->generation == generation_) {
        // Named, not a temporary: the waiter must outlive the wait.
        const std::shared_ptr<PendingRefresh> joined = refreshing_;
        PendingRefresh::Wait wait{joined};
        co_await wait;
        co_return;
    }
    const auto pending = std::make_shared<PendingRefresh>();
    pending->generation = generation_;
    refreshing_ = pending;
    const Ticket session = ticket();
    try {
        // A failure is held back until the waiters have been resumed; leaving at once would keep
        // them suspended for good.
        co_await requestTokens(session);
    } catch (const ClientError& error) {
        pending->error = error;
    }
    // The service may be gone, or may hold a newer session's refresh, so only this call's own
    // entry is removed. That happens before finish(), because a resumed waiter that asks again
    // must send a new request and not join this finished one.
    if (session.service && session.service->refreshing_ == pending)
        session.service->refreshing_.reset();
    pending->finish();
    if (pending->error)
        throw *pending->error;
}

QCoro::Task<> AccountService::requestTokens(Ticket session)
{
    QUrl url = connection_.endpoints().secureToken;
    url.setQuery(QUrlQuery{{QStringLiteral("key"), apiKeyFor(connection_.endpoints())}});
    RestTransport::Request request;
    request.url = url;
    request.credentials = RestTransport::Credentials::AppCheck;
    // The token endpoint takes a form instead of JSON, and its answer is read under names such as
    // id_token where the account calls use idToken.
    request.contentType = "application/x-www-form-urlencoded";
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    form.addQueryItem(QStringLiteral("refresh_token"), refreshToken_);
    request.rawBody = form.toString(QUrl::FullyEncoded).toUtf8();
    QJsonObject answer;
    try {
        answer = (co_await connection_.transport().send(request)).toObject();
    } catch (const ClientError& error) {
        throw ClientError::forAccountCall(error);
    }
    // Tokens of a session that ended meanwhile are never taken.
    if (!session.holds())
        co_return;
    acceptTokens(answer.value(QStringLiteral("id_token")).toString(), answer.value(QStringLiteral("refresh_token")).toString(),
                 answer.value(QStringLiteral("expires_in")).toString());
}

void AccountService::acceptTokens(const QString& idToken, const QString& refreshToken, const QString& expiresIn)
{
    // An empty value keeps the token already held, so an answer that leaves one out does not wipe
    // the session.
    if (!idToken.isEmpty())
        idToken_ = idToken;
    if (!refreshToken.isEmpty())
        refreshToken_ = refreshToken;
    // "1800" gives 1800 seconds; an empty, unreadable, zero or negative value falls back to 3600.
    // The time runs from the answer's arrival by clock_, the same clock tokenExpiring() reads.
    const int seconds = expiresIn.toInt() > 0 ? expiresIn.toInt() : 3600;
    idTokenExpiry_ = clock_().addSecs(seconds);
}

// Does nothing, and raises no error, for a session that has ended; a caller that goes on to use
// the session checks it again.
QCoro::Task<> AccountService::persist(Ticket session)
{
    // The store keeps the last of saves and clears, so a sign-out during
    // this save still leaves nothing behind.
    if (session.holds() && !refreshToken_.isEmpty())
        co_await session_.save(refreshToken_);
}

void AccountService::setUser(std::optional<AccountUser> user)
{
    // The fields are compared only when both sides hold a user, because a difference in presence
    // has already decided the result. Setting an equal user, or none over none, stays silent.
    const bool changed = user_.has_value() != user.has_value()
        || (user && (user_->uid != user->uid || user_->email != user->email || user_->emailVerified != user->emailVerified));
    // Assigned before the signal, so that a handler reading currentUser() sees the new state.
    user_ = std::move(user);
    if (changed)
        emit userChanged();
}

}  // namespace oravel
