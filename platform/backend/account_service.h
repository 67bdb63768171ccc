#pragma once


#include <QDateTime>
#include <QObject>
#include <QPointer>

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
// restart and its ID token is refreshed before it expires. Failures throw
// AccountError.
class AccountService : public QObject {
    Q_OBJECT
public:
    AccountService(BackendConnection& connection, SessionStore& session, QObject* parent = nullptr);

    const std::optional<AccountUser>& currentUser() const { return user_; }

    // Restores the kept session, if any; a session the service refuses is dropped.
    QCoro::Task<> restoreSession();

    QCoro::Task<AccountUser> signIn(QString email, QString password);
    QCoro::Task<AccountUser> createAccount(QString email, QString password);
    void signOut();
    QCoro::Task<> reload();
    QCoro::Task<> sendEmailVerification();
    QCoro::Task<> sendPasswordReset(QString email);
    QCoro::Task<> updateEmail(QString email);
    QCoro::Task<> updatePassword(QString password);

    // A valid ID token for requests, refreshed when it is about to expire;
    // empty when nobody is signed in.
    QCoro::Task<QString> idToken();

    static constexpr int refreshMarginSeconds = 300;

signals:
    void userChanged();

private:
    QUrl accountsUrl(const QString& method) const;
    QCoro::Task<QJsonObject> call(const QString& method, QJsonObject body);
    QCoro::Task<> refresh();
    QCoro::Task<> lookup();
    QCoro::Task<AccountUser> acceptSignIn(QJsonObject answer);
    void acceptTokens(const QString& idToken, const QString& refreshToken, const QString& expiresIn);
    void setUser(std::optional<AccountUser> user);
    QCoro::Task<> persist();

    BackendConnection& connection_;
    SessionStore& session_;
    std::optional<AccountUser> user_;
    QString idToken_;
    QString refreshToken_;
    QDateTime idTokenExpiry_;
};

}  // namespace oravel
