#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <mutex>

#include "backend/accounts/account_settings.h"
#include "backend/accounts/account_store.h"
#include "backend/accounts/authenticated_user.h"
#include "backend/accounts/password_hasher.h"
#include "backend/accounts/sign_in_throttle.h"
#include "backend/accounts/token_signer.h"
#include "backend/functions/rate_limiter.h"

namespace oravel::backend {

class Outbox;

// The account service behind the Identity Toolkit and Secure Token calls:
// sign-up, sign-in, lookup, out-of-band codes, e-mail and password changes,
// token refresh, and ID token checks for the other services. Methods take
// and give the protocol's JSON and throw IdentityError. Thread-safe.
class IdentityService : public IdTokenVerifier {
 public:
  using Clock = std::function<qint64()>;  // milliseconds since the epoch

  IdentityService(AccountStore& store, TokenSigner signer, Outbox& outbox, AccountSettings settings,
                  Clock clock = {});

  // `origin` is the client's address (ClientOrigin), for the sign-up share.
  QJsonObject signUp(const QJsonObject& request, const QString& origin = QString());
  // `origin` is the client's address (ClientOrigin): failures lock an
  // address only for the origin they came from.
  // A failed attempt's answer is held back a little; with `delayMs` the
  // caller holds it (without a thread), else this call sleeps.
  QJsonObject signInWithPassword(const QJsonObject& request, const QString& origin = QString(), int* delayMs = nullptr);
  QJsonObject lookup(const QJsonObject& request);
  QJsonObject sendOobCode(const QJsonObject& request);
  QJsonObject update(const QJsonObject& request);
  QJsonObject resetPassword(const QJsonObject& request);
  QJsonObject refresh(const QString& grantType, const QString& refreshToken);

  // Throws IdentityError (INVALID_ID_TOKEN, TOKEN_EXPIRED, USER_NOT_FOUND, USER_DISABLED).
  AuthenticatedUser verifyIdToken(const QString& idToken) const;
  AuthenticatedUser verify(const QString& idToken) const override;

  // For the action pages: the address a verification code confirms, now
  // applied; and a password reset by code.
  QString applyVerificationCode(const QString& code);
  // The address a reset code was sent to, without using it up.
  QString checkResetCode(const QString& code) const;
  void applyPasswordReset(const QString& code, const QString& newPassword);
  // The address a recovery link would restore, without using it.
  QString checkRecoveryCode(const QString& code) const;
  // Restores the address an e-mail change replaced and signs the account
  // out everywhere; returns the restored address.
  QString applyRecoveryCode(const QString& code);

  std::optional<Account> account(const QString& uid) const { return store_.byUid(uid); }
  void deleteAccount(const QString& uid) { store_.remove(uid); }
  // Ends every session of the account once its current ID tokens expire.
  void revokeRefreshTokens(const QString& uid) { store_.revokeRefreshTokens(uid); }
  qint64 nowMs() const { return now(); }
  // The time codes, tokens and recent sign-ins are judged by (tests move it).
  void setClock(Clock clock);
  // Where the action pages are reached, once the server knows its port.
  void setPublicBaseUrl(const QString& url);
  // Where the account links it mails lead (the public base URL).
  QString actionBaseUrl() const;
  const AccountSettings& settings() const { return settings_; }

 private:
  struct Tokens {
    QString idToken;
    QString refreshToken;
  };
  Tokens issueTokens(const Account& account, qint64 authTimeMs);
  QString idTokenFor(const Account& account, qint64 authTimeMs) const;
  QJsonObject userInfo(const Account& account) const;
  QString requireEmail(const QJsonObject& request) const;
  // An address an account may take: the app's rule without its quoted
  // local parts (comments, brackets and lists it refuses already).
  QString requireAccountEmail(const QJsonObject& request) const;
  // Takes a share of `limiter` or refuses with TOO_MANY_ATTEMPTS_TRY_LATER.
  void takeShare(RateLimiter& limiter, const QString& key) const;
  void requirePassword(const QString& password) const;
  void requireRecentSignIn(const AuthenticatedUser& user) const;
  OobCode requireCode(const QString& code, const QString& kind) const;
  void mailCode(const Account& account, const QString& kind);
  // Tells the address an account left how to take the change back.
  void mailEmailChanged(const Account& account, const QString& previousEmail);
  EmailRecovery requireRecovery(const QString& code) const;
  qint64 now() const;
  void limitCodeMails(const QString& uid, const QString& kind);
  QJsonObject applyVerification(const QString& code);

  AccountStore& store_;
  TokenSigner signer_;
  Outbox& outbox_;
  AccountSettings settings_;
  mutable std::mutex clockMutex_;
  Clock clock_;
  PasswordHasher hasher_;
  SignInThrottle throttle_;
  mutable std::mutex baseUrlMutex_;
  std::mutex codeMailsMutex_;
  QHash<QString, QList<qint64>> codeMails_;
  std::unique_ptr<RateLimiter> signUpAttempts_, signUps_, mailRecipients_;
};

}  // namespace oravel::backend
