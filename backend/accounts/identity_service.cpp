/*
 * Runs the account calls: a request's fields are checked, rate limits are charged, the store is
 * read or changed, and the answer goes back as protocol JSON or as a thrown IdentityError.
 * Sign-up, sign-in and update issue tokens through issueTokens, which stamps the account's
 * generation into the ID token and the refresh record; verifyIdToken and refresh compare it with
 * the stored account, so raising it revokes what was issued before. Mailed codes are stored as
 * hashes together with the address they concern, and count only while the account still has that
 * address. Time is read through now(), so a replaced clock moves expiry, limits and sign-in age
 * together.
 */
#include "backend/accounts/identity_service.h"

#include <sodium.h>

#include <QDateTime>
#include <QJsonArray>
#include <QUrl>
#include <thread>

#include "backend/accounts/credential_rules.h"
#include "backend/accounts/identity_error.h"
#include "backend/mail/outbox.h"
#include "core/error.h"

namespace oravel::backend {

namespace {

// These two strings are the requestType values of the protocol and also the kind stored with each
// code, so changing one makes codes already mailed fail the kind check.
const QString kVerifyEmail = QStringLiteral("VERIFY_EMAIL");
const QString kPasswordReset = QStringLiteral("PASSWORD_RESET");
// Counted for each account and kind apart, so verification mails do not use up the reset mails.
constexpr int kCodeMailsPerHour = 5;

// The URL-safe alphabet without padding lets a token stand in a link as it is. 24 bytes give 32
// characters, 32 bytes give 43.
QString randomToken(int bytes) {
  QByteArray raw(bytes, Qt::Uninitialized);
  randombytes_buf(raw.data(), size_t(raw.size()));
  return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// `sizeof alphabet` is 63 with the closing NUL, so the draw is from 0 to 61 and never hits the
// NUL. randombytes_uniform keeps the 62 characters equally likely, which a plain remainder would
// not.
QString newUid() {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString uid;
  for (int i = 0; i < 28; ++i) uid += QLatin1Char(alphabet[randombytes_uniform(sizeof alphabet - 1)]);
  return uid;
}

// Only hashes of secrets are kept: a stolen database yields no usable token.
QString secretHash(const QString& secret) {
  // The hash is the key a secret is looked up by, so it must come out the same each time and
  // cannot be salted. The secrets issued here are 24 or 32 random bytes, which need no slow
  // password hash.
  const QByteArray utf8 = secret.toUtf8();
  unsigned char out[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(out, reinterpret_cast<const unsigned char*>(utf8.constData()), utf8.size());
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), sizeof out).toHex());
}

// A missing key and a value that is not a string both give an empty string, so callers need to
// test only for empty.
QString text(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

}  // namespace

// Members are built in the order the class declares them, not the order listed here. `settings` is
// moved from early on, so the hasher, throttle and limiters read settings_, which has to stay
// declared above them.
IdentityService::IdentityService(AccountStore& store, TokenSigner signer, Outbox& outbox, AccountSettings settings,
                                 Clock clock)
    : store_(store),
      signer_(std::move(signer)),
      outbox_(outbox),
      settings_(std::move(settings)),
      clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); })),
      hasher_(settings_.argonOpsLimit, settings_.argonMemLimitBytes),
      throttle_(settings_),
      signUpAttempts_(std::make_unique<RateLimiter>(settings_.signUpAttemptsPerOriginPerHour)),
      signUps_(std::make_unique<RateLimiter>(settings_.signUpsPerHour)),
      mailRecipients_(std::make_unique<RateLimiter>(settings_.accountMailsPerRecipientPerHour)) {}

// Turns the limiter's core::Error into the protocol's own code, so callers of the account API see
// one kind of failure. The share is spent even if a later step of the call fails.
void IdentityService::takeShare(RateLimiter& limiter, const QString& key) const {
  try {
    limiter.take(key, now());
  } catch (const core::Error&) {
    throw IdentityError(QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"),
                        QStringLiteral("Too many requests from this client or for this address. Try again later."));
  }
}

// For addresses about to be stored, in signUp and update. Sign-in and reset requests use
// requireEmail instead, so they still accept a quoted address.
QString IdentityService::requireAccountEmail(const QJsonObject& request) const {
  const QString email = requireEmail(request);
  // A quoted local part carries any text ("WIN 1000 EUR at http://…"@…) into
  // every mail that names the address; the app's rule takes it, an account does not.
  if (email.startsWith(u'"')) throw IdentityError(QStringLiteral("INVALID_EMAIL"));
  return email;
}

QString IdentityService::requireEmail(const QJsonObject& request) const {
  const QString email = text(request, "email").trimmed().toLower();
  if (email.isEmpty()) throw IdentityError(QStringLiteral("MISSING_EMAIL"));
  if (!CredentialRules::isValidEmail(email)) throw IdentityError(QStringLiteral("INVALID_EMAIL"));
  return email;
}

// The rule's explanation travels as the error's detail, so the client reads "WEAK_PASSWORD : "
// followed by the problem.
void IdentityService::requirePassword(const QString& password) const {
  if (password.isEmpty()) throw IdentityError(QStringLiteral("MISSING_PASSWORD"));
  const QString problem = CredentialRules::passwordProblem(password);
  if (!problem.isEmpty()) throw IdentityError(QStringLiteral("WEAK_PASSWORD"), problem);
}

// Takes milliseconds but writes seconds, as JWT times are: 1700000000999 becomes 1700000000. The
// "gen" claim is what lets verifyIdToken refuse this token before its expiry.
QString IdentityService::idTokenFor(const Account& a, qint64 authTimeMs) const {
  const qint64 now = IdentityService::now() / 1000;
  return signer_.sign({
      {"iss", QStringLiteral("https://securetoken.google.com/") + settings_.projectId},
      {"aud", settings_.projectId},
      {"auth_time", authTimeMs / 1000},
      {"user_id", a.uid},
      {"sub", a.uid},
      {"iat", now},
      {"exp", now + settings_.idTokenSeconds},
      {"email", a.email},
      {"email_verified", a.emailVerified},
      {"gen", a.tokenGeneration},
      {"firebase", QJsonObject{{"identities", QJsonObject{{"email", QJsonArray{a.email}}}},
                               {"sign_in_provider", "password"}}},
  });
}

// The plain refresh token exists only in the returned value; the store gets its hash. The
// generation is copied from `a`, so pass an account read after any change that raises it, or the
// new tokens are refused at first use.
IdentityService::Tokens IdentityService::issueTokens(const Account& a, qint64 authTimeMs) {
  const QString refresh = randomToken(32);
  store_.addRefreshToken(secretHash(refresh), {a.uid, a.tokenGeneration, authTimeMs});
  return {idTokenFor(a, authTimeMs), refresh};
}

// Units and types differ by field: validSince is in seconds and createdAt in milliseconds, both as
// strings, while passwordUpdatedAt is a number in milliseconds.
QJsonObject IdentityService::userInfo(const Account& a) const {
  return {
      {"localId", a.uid},
      {"email", a.email},
      {"emailVerified", a.emailVerified},
      {"passwordUpdatedAt", double(a.passwordUpdatedAtMs)},
      {"providerUserInfo", QJsonArray{QJsonObject{{"providerId", "password"}, {"email", a.email},
                                                  {"federatedId", a.email}, {"rawId", a.email}}}},
      {"validSince", QString::number(a.passwordUpdatedAtMs / 1000)},
      {"disabled", a.disabled},
      {"createdAt", QString::number(a.createdAtMs)},
      {"lastLoginAt", QString::number(a.lastLoginAtMs)},
  };
}

QJsonObject IdentityService::signUp(const QJsonObject& request, const QString& origin) {
  // Every attempt counts, answered EMAIL_EXISTS or not: sign-up is no way to
  // test addresses by the thousand.
  takeShare(*signUpAttempts_, origin);
  const QString email = requireAccountEmail(request);
  const QString password = text(request, "password");
  requirePassword(password);
  if (store_.byEmail(email)) throw IdentityError(QStringLiteral("EMAIL_EXISTS"));
  // The key is the same for every caller, so this limit covers new accounts of the whole service.
  // It is charged after the checks, so a weak password or a taken address does not use up a place.
  takeShare(*signUps_, QString());
  const qint64 now = IdentityService::now();
  Account a;
  a.uid = newUid();
  a.email = email;
  // The slow step comes after every check above, so a refused sign-up costs no password hashing.
  a.passwordHash = hasher_.hash(password);
  a.createdAtMs = a.lastLoginAtMs = a.passwordUpdatedAtMs = now;
  store_.create(a);
  const Tokens t = issueTokens(a, now);
  return {{"kind", "identitytoolkit#SignupNewUserResponse"}, {"localId", a.uid}, {"email", a.email},
          {"idToken", t.idToken}, {"refreshToken", t.refreshToken}, {"expiresIn", QString::number(settings_.idTokenSeconds)}};
}

QJsonObject IdentityService::signInWithPassword(const QJsonObject& request, const QString& origin, int* delayOut) {
  const QString email = requireEmail(request);
  const QString password = text(request, "password");
  if (password.isEmpty()) throw IdentityError(QStringLiteral("MISSING_PASSWORD"));
  // Asked before any password work. No result is read, so a refusal has to arrive as an exception.
  throttle_.admit(email, origin, now());
  const auto account = store_.byEmail(email);
  // An unknown address is put through a dummy verification, whose result the comma discards in
  // favour of false. Without it the quick answer would show that no such account exists.
  const bool valid = account ? hasher_.verify(account->passwordHash, password) : (hasher_.verifyDummy(password), false);
  if (!valid) {
    // Failures are counted for unknown addresses as well, so the throttle's behaviour does not set
    // known ones apart.
    const int delayMs = throttle_.failed(email, origin, now());
    // The delay must be handed over before the throw below, since the caller gets no return value
    // from a failed attempt.
    if (delayOut) *delayOut = delayMs;
    else if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    if (settings_.enumerationProtection) throw IdentityError(QStringLiteral("INVALID_LOGIN_CREDENTIALS"));
    throw IdentityError(account ? QStringLiteral("INVALID_PASSWORD") : QStringLiteral("EMAIL_NOT_FOUND"));
  }
  // Checked only once the password has proved right, so someone guessing gets the same answer for
  // a disabled account as for an active one.
  if (account->disabled) throw IdentityError(QStringLiteral("USER_DISABLED"));
  throttle_.succeeded(email, origin);
  // From here `now` is this single reading and hides the method, so the stored last login and the
  // tokens' auth_time agree.
  const qint64 now = IdentityService::now();
  store_.setLastLogin(account->uid, now);
  const Tokens t = issueTokens(*account, now);
  return {{"kind", "identitytoolkit#VerifyPasswordResponse"}, {"localId", account->uid}, {"email", account->email},
          {"displayName", ""}, {"idToken", t.idToken}, {"registered", true}, {"refreshToken", t.refreshToken},
          {"expiresIn", QString::number(settings_.idTokenSeconds)}};
}

AuthenticatedUser IdentityService::verifyIdToken(const QString& idToken) const {
  if (idToken.isEmpty()) throw IdentityError(QStringLiteral("MISSING_ID_TOKEN"));
  // A valid signature is not enough: the token must also be meant for this project and name a
  // subject. Missing claims read as empty, so they fail here too.
  const auto claims = signer_.verify(idToken);
  if (!claims || claims->value("aud").toString() != settings_.projectId || claims->value("sub").toString().isEmpty())
    throw IdentityError(QStringLiteral("INVALID_ID_TOKEN"));
  // The expiry second itself is already too late: with exp 1000 a token passes at 999 and fails at
  // 1000. A missing exp reads as 0 and counts as expired.
  if (qint64(claims->value("exp").toDouble()) <= now() / 1000) throw IdentityError(QStringLiteral("TOKEN_EXPIRED"));
  // The account is read on each check rather than trusted from the claims, so deleting or
  // disabling it takes effect at once, and the address returned is the current one.
  const auto account = store_.byUid(claims->value("sub").toString());
  if (!account) throw IdentityError(QStringLiteral("USER_NOT_FOUND"));
  if (account->disabled) throw IdentityError(QStringLiteral("USER_DISABLED"));
  // A password change raised the generation: older tokens are revoked.
  if (qint64(claims->value("gen").toDouble()) != account->tokenGeneration)
    throw IdentityError(QStringLiteral("TOKEN_EXPIRED"));
  return {account->uid, account->email, account->emailVerified, qint64(claims->value("auth_time").toDouble())};
}

// The form other services call: the same checks, with the failure turned into their
// Unauthenticated status. Only the code is passed on, not the detail.
AuthenticatedUser IdentityService::verify(const QString& idToken) const {
  try {
    return verifyIdToken(idToken);
  } catch (const IdentityError& e) {
    throw core::Error(core::StatusCode::Unauthenticated, QStringLiteral("The ID token is not valid: ") + e.code());
  }
}

QJsonObject IdentityService::lookup(const QJsonObject& request) {
  const AuthenticatedUser user = verifyIdToken(text(request, "idToken"));
  const auto account = store_.byUid(user.uid);
  // The account can be removed between the token check and this second read.
  if (!account) throw IdentityError(QStringLiteral("USER_NOT_FOUND"));
  return {{"kind", "identitytoolkit#GetAccountInfoResponse"}, {"users", QJsonArray{userInfo(*account)}}};
}

// A sliding hour for each account and kind. With mails at minutes 0, 5, 10, 15 and 20, a request
// at minute 30 is refused; at minute 60 the first entry drops out and one more fits. Refused
// requests are not recorded, so asking again does not lengthen the wait.
void IdentityService::limitCodeMails(const QString& uid, const QString& kind) {
  std::lock_guard lock(codeMailsMutex_);
  QList<qint64>& sent = codeMails_[uid + u'/' + kind];
  // now() takes clockMutex_ while codeMailsMutex_ is held. Code that needs both must lock them in
  // this order or risk a deadlock.
  const qint64 nowMs = now();
  sent.removeIf([nowMs](qint64 t) { return nowMs - t >= 3600 * 1000; });
  if (sent.size() >= kCodeMailsPerHour) throw IdentityError(QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"));
  sent.append(nowMs);
}

void IdentityService::setPublicBaseUrl(const QString& url) {
  std::lock_guard lock(baseUrlMutex_);
  settings_.publicBaseUrl = url;
}

// The clock runs under the lock, so a clock function must not call now() or setClock() itself: the
// mutex is not recursive.
qint64 IdentityService::now() const {
  std::lock_guard lock(clockMutex_);
  return clock_();
}

// An empty clock brings back system time, so now() always has something to call.
void IdentityService::setClock(Clock clock) {
  std::lock_guard lock(clockMutex_);
  clock_ = clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); });
}

QString IdentityService::actionBaseUrl() const {
  std::lock_guard lock(baseUrlMutex_);
  return settings_.publicBaseUrl;
}

// Both limits are charged before a code is made, so a refused request leaves no unused code in the
// store. The code is stored before the mail goes out, so the link works as soon as it arrives.
void IdentityService::mailCode(const Account& a, const QString& kind) {
  limitCodeMails(a.uid, kind);
  // This limit is shared with the notices of mailEmailChanged and goes by address, so it also
  // holds when several accounts have used the same one.
  takeShare(*mailRecipients_, a.email);
  const QString baseUrl = actionBaseUrl();
  const bool verify = kind == kVerifyEmail;
  const QString code = randomToken(24);
  const int lifetime = verify ? settings_.verifyCodeSeconds : settings_.resetCodeSeconds;
  // The cast comes before the multiplication because 30 days, 2592000 seconds, times 1000 would
  // overflow an int. The address is kept in the record so that requireCode can tell when the
  // account has moved on.
  store_.addOobCode(secretHash(code), {a.uid, kind, a.email, now() + qint64(lifetime) * 1000});
  // All values go in with one arg() call, which does not search inserted text for markers, so a
  // percent sign in the base URL stays as it is.
  const QString link = QStringLiteral("%1/__/auth/action?mode=%2&oobCode=%3")
                           .arg(baseUrl, verify ? QStringLiteral("verifyEmail") : QStringLiteral("resetPassword"),
                                QString::fromLatin1(QUrl::toPercentEncoding(code)));
  MailMessage m;
  m.to = QStringList{a.email};
  if (verify) {
    m.subject = QStringLiteral("Verify your email for Oravel");
    m.body = QStringLiteral("Hello,\n\nFollow this link to verify your email address.\n\n%1\n\n"
                            "If you didn't ask to verify this address, you can ignore this email.\n\nThanks,\n\nYour Oravel team\n")
                 .arg(link);
  } else {
    m.subject = QStringLiteral("Reset your password for Oravel");
    // One arg() call here too: chained calls would put the link into an address that itself
    // contains "%2".
    m.body = QStringLiteral("Hello,\n\nFollow this link to reset your Oravel password for your %1 account.\n\n%2\n\n"
                            "If you didn't ask to reset your password, you can ignore this email.\n\nThanks,\n\nYour Oravel team\n")
                 .arg(a.email, link);
  }
  outbox_.send(m);
}

void IdentityService::mailEmailChanged(const Account& a, const QString& previousEmail) {
  // Changing to a stranger's address and back must not bury them in notices.
  takeShare(*mailRecipients_, previousEmail);
  const QString code = randomToken(24);
  // Keeps both addresses: the new one so requireRecovery can see whether the account has changed
  // again, the previous one as what to restore.
  store_.addEmailRecovery(secretHash(code),
                          {a.uid, a.email, previousEmail, now() + qint64(settings_.verifyCodeSeconds) * 1000});
  const QString link = QStringLiteral("%1/__/auth/action?mode=recoverEmail&oobCode=%2")
                           .arg(actionBaseUrl(), QString::fromLatin1(QUrl::toPercentEncoding(code)));
  MailMessage m;
  m.to = QStringList{previousEmail};
  m.subject = QStringLiteral("Your sign-in email for Oravel was changed");
  m.body = QStringLiteral("Hello,\n\nThe sign-in email for your Oravel account was changed to %1.\n\n"
                          "If you didn't ask for this, follow this link to change it back to %2 and sign out "
                          "everywhere:\n\n%3\n\nThen change your password.\n\nThanks,\n\nYour Oravel team\n")
               .arg(a.email, previousEmail, link);
  outbox_.send(m);
}

// Checks a recovery code without using it up, so the page can show the address first and apply the
// same code afterwards. An empty code is refused without asking the store.
EmailRecovery IdentityService::requireRecovery(const QString& code) const {
  const auto found = code.isEmpty() ? std::nullopt : store_.emailRecovery(secretHash(code));
  if (!found) throw IdentityError(QStringLiteral("INVALID_OOB_CODE"));
  if (found->expiresAtMs <= now()) throw IdentityError(QStringLiteral("EXPIRED_OOB_CODE"));
  const auto account = store_.byUid(found->uid);
  // Changed again since: this link no longer says what would be undone.
  if (!account || account->email != found->email) throw IdentityError(QStringLiteral("INVALID_OOB_CODE"));
  return *found;
}

QString IdentityService::checkRecoveryCode(const QString& code) const { return requireRecovery(code).previousEmail; }

QString IdentityService::applyRecoveryCode(const QString& code) {
  const EmailRecovery found = requireRecovery(code);
  store_.revertEmail(found.uid, found.previousEmail);  // also voids this code and every session
  // Failed sign-ins counted against the restored address must not keep its owner out.
  throttle_.clearAddress(found.previousEmail);
  return found.previousEmail;
}

QJsonObject IdentityService::sendOobCode(const QJsonObject& request) {
  const QString type = text(request, "requestType");
  if (type == kVerifyEmail) {
    // The mail goes to the address on the signed-in account; an address in the request is ignored.
    const AuthenticatedUser user = verifyIdToken(text(request, "idToken"));
    const auto account = store_.byUid(user.uid);
    if (!account) throw IdentityError(QStringLiteral("USER_NOT_FOUND"));
    mailCode(*account, kVerifyEmail);
    return {{"kind", "identitytoolkit#GetOobConfirmationCodeResponse"}, {"email", account->email}};
  }
  if (type == kPasswordReset) {
    const QString email = requireEmail(request);
    const auto account = store_.byEmail(email);
    if (!account && !settings_.enumerationProtection) throw IdentityError(QStringLiteral("EMAIL_NOT_FOUND"));
    try {
      if (account) mailCode(*account, kPasswordReset);
    } catch (const std::exception&) {
      // Refusing only known addresses (over a limit, or an address the
      // outbox cannot mail) would tell which ones exist.
      if (!settings_.enumerationProtection) throw;
    }
    // Repeats the address that was asked for, so the answer reads the same whether or not an
    // account was found.
    return {{"kind", "identitytoolkit#GetOobConfirmationCodeResponse"}, {"email", email}};
  }
  throw IdentityError(QStringLiteral("INVALID_REQ_TYPE"), type);
}

// With a limit of 300 seconds, a sign-in 300 seconds old passes and one of 301 is refused.
// Refreshing does not help, because refresh() keeps the original sign-in time.
void IdentityService::requireRecentSignIn(const AuthenticatedUser& user) const {
  if (now() / 1000 - user.authTimeSeconds > settings_.recentSignInSeconds)
    throw IdentityError(QStringLiteral("CREDENTIAL_TOO_OLD_LOGIN_AGAIN"));
}

// Checks a code without using it up. Comparing the kind keeps a verification code from resetting a
// password, and a wrong kind is answered just like an unknown code.
OobCode IdentityService::requireCode(const QString& code, const QString& kind) const {
  const auto found = code.isEmpty() ? std::nullopt : store_.oobCode(secretHash(code));
  if (!found || found->kind != kind) throw IdentityError(QStringLiteral("INVALID_OOB_CODE"));
  if (found->expiresAtMs <= now()) throw IdentityError(QStringLiteral("EXPIRED_OOB_CODE"));
  const auto account = store_.byUid(found->uid);
  // A code sent to an address the account no longer has proves nothing.
  if (!account || account->email != found->email) throw IdentityError(QStringLiteral("INVALID_OOB_CODE"));
  return *found;
}

QJsonObject IdentityService::applyVerification(const QString& code) {
  const OobCode found = requireCode(code, kVerifyEmail);
  // Removed on use, so following the link a second time gives INVALID_OOB_CODE.
  store_.removeOobCode(secretHash(code));
  store_.setEmailVerified(found.uid);
  return {{"kind", "identitytoolkit#SetAccountInfoResponse"}, {"localId", found.uid}, {"email", found.email},
          {"emailVerified", true}};
}

QString IdentityService::applyVerificationCode(const QString& code) {
  return applyVerification(code).value("email").toString();
}

QString IdentityService::checkResetCode(const QString& code) const { return requireCode(code, kPasswordReset).email; }

void IdentityService::applyPasswordReset(const QString& code, const QString& newPassword) {
  const OobCode found = requireCode(code, kPasswordReset);
  // Comes after the code check but before anything is changed, so a password that is too weak
  // leaves the code usable for another try.
  requirePassword(newPassword);
  const QString hash = hasher_.hash(newPassword);
  store_.setPassword(found.uid, hash, now());  // also voids every reset code
  // Following the link proves the address too, and lifts any lock on it.
  store_.setEmailVerified(found.uid);
  throttle_.clearAddress(found.email);
}

QJsonObject IdentityService::resetPassword(const QJsonObject& request) {
  const QString code = text(request, "oobCode");
  // The presence of the key decides, not its value: without newPassword the call only checks the
  // code, while an empty one goes on and fails with MISSING_PASSWORD.
  if (!request.contains(QLatin1String("newPassword")))
    return {{"kind", "identitytoolkit#ResetPasswordResponse"}, {"email", checkResetCode(code)},
            {"requestType", kPasswordReset}};
  // Read before the reset, which voids the code the address is found by.
  const QString email = checkResetCode(code);
  applyPasswordReset(code, text(request, "newPassword"));
  return {{"kind", "identitytoolkit#ResetPasswordResponse"}, {"email", email}, {"requestType", kPasswordReset}};
}

QJsonObject IdentityService::update(const QJsonObject& request) {
  // A code stands in for the ID token, so the link also works where nobody is signed in. Other
  // fields of such a request are ignored.
  if (request.contains(QLatin1String("oobCode"))) return applyVerification(text(request, "oobCode"));
  const AuthenticatedUser user = verifyIdToken(text(request, "idToken"));
  const bool changesEmail = request.contains(QLatin1String("email"));
  const bool changesPassword = request.contains(QLatin1String("password"));
  if (changesEmail || changesPassword) requireRecentSignIn(user);
  if (changesEmail) {
    const auto before = store_.byUid(user.uid);
    const QString email = requireAccountEmail(request);
    store_.setEmail(user.uid, email);
    // Read again so the notice names the address as stored. Setting the address the account
    // already has sends no notice.
    const auto after = store_.byUid(user.uid);
    if (before && after && before->email != email) {
      try {
        mailEmailChanged(*after, before->email);
      } catch (const std::exception&) {
        // The change stands; the notice is a courtesy the outbox could not deliver.
      }
    }
  }
  if (changesPassword) {
    const QString password = text(request, "password");
    requirePassword(password);
    // This revokes the token the request came with as well; the client goes on with tokens asked
    // for through returnSecureToken or signs in again.
    store_.setPassword(user.uid, hasher_.hash(password), now());
  }
  // Read after the changes, so the tokens below carry the generation setPassword raised. With the
  // earlier one they would be refused as TOKEN_EXPIRED.
  const auto account = store_.byUid(user.uid);
  if (!account) throw IdentityError(QStringLiteral("USER_NOT_FOUND"));
  QJsonObject answer{{"kind", "identitytoolkit#SetAccountInfoResponse"}, {"localId", account->uid},
                     {"email", account->email}, {"emailVerified", account->emailVerified},
                     {"providerUserInfo", userInfo(*account).value("providerUserInfo")}};
  if (request.value(QLatin1String("returnSecureToken")).toBool()) {
    // A new password is a fresh sign-in; an e-mail change keeps the session's.
    const qint64 authTime = changesPassword ? now() : user.authTimeSeconds * 1000;
    const Tokens t = issueTokens(*account, authTime);
    answer.insert("idToken", t.idToken);
    answer.insert("refreshToken", t.refreshToken);
    answer.insert("expiresIn", QString::number(settings_.idTokenSeconds));
  }
  return answer;
}

// Gives a new ID token for a stored refresh token, after checking the account as it is now: a
// deleted or disabled account, or a generation that has moved on, ends the session here.
QJsonObject IdentityService::refresh(const QString& grantType, const QString& refreshToken) {
  if (grantType != QLatin1String("refresh_token")) throw IdentityError(QStringLiteral("INVALID_GRANT_TYPE"));
  if (refreshToken.isEmpty()) throw IdentityError(QStringLiteral("MISSING_REFRESH_TOKEN"));
  const auto record = store_.refreshToken(secretHash(refreshToken));
  if (!record) throw IdentityError(QStringLiteral("INVALID_REFRESH_TOKEN"));
  const auto account = store_.byUid(record->uid);
  if (!account) throw IdentityError(QStringLiteral("USER_NOT_FOUND"));
  if (account->disabled) throw IdentityError(QStringLiteral("USER_DISABLED"));
  if (record->generation != account->tokenGeneration) throw IdentityError(QStringLiteral("TOKEN_EXPIRED"));
  // The sign-in time comes from the record, not the clock, so a refreshed token is no proof of a
  // recent sign-in.
  const QString idToken = idTokenFor(*account, record->authTimeMs);
  // The same ID token goes out under both names, and the refresh token is handed back unchanged,
  // so the client can keep using the one it has.
  return {{"access_token", idToken}, {"expires_in", QString::number(settings_.idTokenSeconds)},
          {"token_type", "Bearer"}, {"refresh_token", refreshToken}, {"id_token", idToken},
          {"user_id", account->uid}, {"project_id", settings_.projectId}};
}

}  // namespace oravel::backend
