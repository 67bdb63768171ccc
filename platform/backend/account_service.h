#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace oravel {

class BackendConnection;
class SessionStore;

// The signed-in member as the account service knows them.
struct AccountUser {
    QString uid;
    QString email;
    bool emailVerified = false;
};

// E-mail and password accounts over the account protocol: sign in, create,
// sign out, reload, verification and reset mails, e-mail and password
// changes. The current user is readable at once; the session survives a
// restart and its ID token is refreshed before it expires, once for however
// many requests need it. Each session has a generation: an answer that
// arrives after its session ended (sign-out, or another sign-in) is dropped,
// so it can never bring back the old member or their tokens; the call it
// belonged to fails with Cancelled. Failures are ClientError.
class AccountService : public QObject {
    Q_OBJECT
public:
    // The time tokens are judged against.
    using Clock = std::function<QDateTime()>;

    AccountService(BackendConnection& connection, SessionStore& session, QObject* parent = nullptr);
    ~AccountService() override;

    const std::optional<AccountUser>& currentUser() const { return user_; }

    // Restores the kept session, if any. A session the service refuses is
    // forgotten. When the service cannot be reached the member stays signed
    // out for this run, the kept session is left for the next start, and the
    // offline error is rethrown.
    QCoro::Task<> restoreSession();

    QCoro::Task<AccountUser> signIn(QString email, QString password);
    QCoro::Task<AccountUser> createAccount(QString email, QString password);
    // Forgets the member at once, before the first wait; completes once the
    // kept session has been cleared.
    QCoro::Task<> signOut();
    QCoro::Task<> reload();
    QCoro::Task<> sendEmailVerification();
    QCoro::Task<> sendPasswordReset(QString email);
    QCoro::Task<> updateEmail(QString email);
    QCoro::Task<> updatePassword(QString password);

    // A valid ID token for requests, refreshed when it is about to expire;
    // empty when nobody is signed in (also when the session ended while the
    // token was being refreshed).
    QCoro::Task<QString> idToken();

    void setClock(Clock clock) { clock_ = std::move(clock); }

    static constexpr int refreshMarginSeconds = 300;

signals:
    void userChanged();

private:
    // Which session a call belongs to; checked after every wait.
    struct Ticket {
        QPointer<AccountService> service;
        quint64 generation = 0;
        bool holds() const;
        void require() const;  // throws Cancelled when the session ended
    };
    struct PendingRefresh;

    Ticket ticket() { return Ticket{this, generation_}; }
    Ticket beginSession();
    void endSession();
    QUrl accountsUrl(const QString& method) const;
    QCoro::Task<QJsonObject> call(const QString& method, QJsonObject body);
    QCoro::Task<> refresh();
    QCoro::Task<> requestTokens(Ticket ticket);
    QCoro::Task<> lookup(Ticket ticket);
    QCoro::Task<AccountUser> acceptSignIn(QJsonObject answer);
    void acceptTokens(const QString& idToken, const QString& refreshToken, const QString& expiresIn);
    bool tokenExpiring() const;
    void setUser(std::optional<AccountUser> user);
    QCoro::Task<> persist(Ticket ticket);

    BackendConnection& connection_;
    SessionStore& session_;
    Clock clock_;
    std::optional<AccountUser> user_;
    QString idToken_;
    QString refreshToken_;
    QDateTime idTokenExpiry_;
    quint64 generation_ = 0;
    std::shared_ptr<PendingRefresh> refreshing_;
};

}  // namespace oravel
