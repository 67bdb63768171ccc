// The account protocol end to end through its HTTP handler: sign-up,
// sign-in, lookup, out-of-band codes, changes, refresh and revocation.
#include <sys/stat.h>

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

#include "backend/accounts/password_hasher.h"
#include "identity_fixture.h"

namespace oravel::backend::testing {
namespace {

const QString kPassword = QStringLiteral("correct horse 1");

// Serves both signUp and signInWithPassword, which take the same fields.
QJsonObject credentials(const QString& email, const QString& password) {
  return {{"email", email}, {"password", password}, {"returnSecureToken", true}};
}

class IdentityProtocolTest : public IdentityFixture {
 protected:
  // Returns an empty object when the lookup fails, because a missing list has no first element.
  // Comparisons with an expected id then fail instead of crashing.
  QJsonObject lookupUser(const QString& idToken) {
    return call(QStringLiteral("lookup"), {{"idToken", idToken}}).value("users").toArray().first().toObject();
  }
};

TEST_F(IdentityProtocolTest, SignUpGivesTokensAndLookupDescribesTheAccount) {
  // Signs up in mixed case to show that the address is stored and returned in lower case.
  const QJsonObject answer = signUp(QStringLiteral("Ann@Example.org"));
  EXPECT_EQ(answer.value("email").toString(), QStringLiteral("ann@example.org"));
  EXPECT_EQ(answer.value("expiresIn").toString(), QStringLiteral("3600"));
  EXPECT_FALSE(answer.value("refreshToken").toString().isEmpty());
  const QJsonObject user = lookupUser(answer.value("idToken").toString());
  EXPECT_EQ(user.value("localId").toString(), answer.value("localId").toString());
  EXPECT_EQ(user.value("email").toString(), QStringLiteral("ann@example.org"));
  // The default of true makes a missing field fail the check, so the answer must state false
  // itself.
  EXPECT_FALSE(user.value("emailVerified").toBool(true));
  EXPECT_FALSE(user.value("createdAt").toString().isEmpty());
}

TEST_F(IdentityProtocolTest, SignUpRefusesDuplicatesBadAddressesAndWeakPasswords) {
  signUp(QStringLiteral("ann@example.org"));
  struct Case {
    QString email, password, code;
  };
  // The weak passwords each break one rule: "short1!" has 7 characters, one below the minimum, and
  // the run of "a" has 65, one above the maximum. The third has 9 characters, so its length is
  // fine and the é is what gets it refused. No case creates bob's account, so EMAIL_EXISTS cannot
  // hide a later result.
  const QList<Case> cases{
      {QStringLiteral("ANN@example.org"), kPassword, QStringLiteral("EMAIL_EXISTS")},
      {QStringLiteral("bob@example.org"), QStringLiteral("short1!"), QStringLiteral("WEAK_PASSWORD")},
      {QStringLiteral("bob@example.org"), QString(65, u'a'), QStringLiteral("WEAK_PASSWORD")},
      {QStringLiteral("bob@example.org"), QStringLiteral("caf\u00e9caf\u00e9!"), QStringLiteral("WEAK_PASSWORD")},
      {QStringLiteral("bob@example.org"), QString(), QStringLiteral("MISSING_PASSWORD")},
      {QStringLiteral("bob@localhost"), kPassword, QStringLiteral("INVALID_EMAIL")},
      {QStringLiteral("not an address"), kPassword, QStringLiteral("INVALID_EMAIL")},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(QStringLiteral("signUp"), credentials(c.email, c.password)), c.code) << c.email.toStdString();
  // The app's password rules: exactly 8 and 64 allowed characters pass, as do € and ß.
  signUp(QStringLiteral("eight@example.org"), QStringLiteral("12345678"));
  signUp(QStringLiteral("long@example.org"), QString(64, u'x'));
  // Two letters, ß, € and four letters make exactly 8 characters, although they take 11 bytes in
  // UTF-8.
  signUp(QStringLiteral("euro@example.org"), QStringLiteral("pa\u00df\u20acword"));
}

// An unknown address is answered as slowly as a known one: its check runs
// against a stand-in hash under the very parameters real hashes use, in the
// form the library writes, that no password matches.
TEST(PasswordHasherStandIn, HasTheFormAndParametersOfARealHashAndMatchesNoPassword) {
  const struct {
    std::uint64_t ops;
    std::size_t mem;
  } cases[] = {{1, 8 * 1024}, {2, 64 * 1024}, {3, 1024 * 1024}};
  // The groups are the prefix with algorithm and costs, then the salt, then the hash. Salt and
  // hash are random-looking, so only their lengths can be compared below.
  const QRegularExpression form(QStringLiteral(R"(^(\$argon2id\$v=19\$m=\d+,t=\d+,p=1\$)([A-Za-z0-9+/]+)\$([A-Za-z0-9+/]+)$)"));
  for (const auto& c : cases) {
    const PasswordHasher hasher(c.ops, c.mem);
    const auto real = form.match(hasher.hash(kPassword));
    const QString standIn = PasswordHasher::standIn(c.ops, c.mem);
    const auto made = form.match(standIn);
    ASSERT_TRUE(real.hasMatch()) << c.mem;
    ASSERT_TRUE(made.hasMatch()) << standIn.toStdString();
    // Verification reads its costs from the encoded prefix. If the prefixes differed, checking an
    // unknown address would take a different time than checking a known one.
    EXPECT_EQ(made.captured(1), real.captured(1)) << c.mem;
    EXPECT_EQ(made.captured(2).size(), real.captured(2).size()) << c.mem;
    EXPECT_EQ(made.captured(3).size(), real.captured(3).size()) << c.mem;
    EXPECT_FALSE(hasher.verify(standIn, kPassword));
    EXPECT_FALSE(hasher.verify(standIn, QString()));
    EXPECT_NE(PasswordHasher::standIn(c.ops, c.mem), standIn);  // a fresh salt each time
  }
}

TEST_F(IdentityProtocolTest, MissingApiKeyIsRefused) {
  // Built by hand because call() adds the "key" parameter, and its absence is what this test is
  // about.
  HttpRequest request;
  request.method = QStringLiteral("POST");
  request.path = QStringLiteral("/identitytoolkit.googleapis.com/v1/accounts:signUp");
  request.body = R"({"email":"a@example.org","password":"correct horse 1"})";
  const HttpResponse response = api_->handle(request);
  EXPECT_EQ(response.status, 403);
  EXPECT_TRUE(response.body.contains("PERMISSION_DENIED"));
  // The refusal must come before any work is done: a 403 that still created the account would pass
  // the checks above.
  EXPECT_FALSE(store_->byEmail(QStringLiteral("a@example.org")));
}

TEST_F(IdentityProtocolTest, SignInWithRightAndWrongCredentials) {
  const QString uid = signUp(QStringLiteral("ann@example.org")).value("localId").toString();
  // The address is typed in another case than at sign-up and must still find the same account.
  const QJsonObject ok = call(QStringLiteral("signInWithPassword"), credentials(QStringLiteral("ANN@example.org"), kPassword));
  EXPECT_EQ(ok.value("localId").toString(), uid);
  EXPECT_TRUE(ok.value("registered").toBool());
  EXPECT_EQ(lookupUser(ok.value("idToken").toString()).value("localId").toString(), uid);

  // With enumeration protection (the default) both failures look alike.
  EXPECT_EQ(errorOf(QStringLiteral("signInWithPassword"), credentials(QStringLiteral("ann@example.org"), QStringLiteral("wrong horse 1"))),
            QStringLiteral("INVALID_LOGIN_CREDENTIALS"));
  EXPECT_EQ(errorOf(QStringLiteral("signInWithPassword"), credentials(QStringLiteral("nobody@example.org"), kPassword)),
            QStringLiteral("INVALID_LOGIN_CREDENTIALS"));
  // Copies the current settings so that enumeration protection is the only difference. The restart
  // keeps the store, so ann's account is still there.
  AccountSettings open = settings_;
  open.enumerationProtection = false;
  restartWith(open);
  EXPECT_EQ(errorOf(QStringLiteral("signInWithPassword"), credentials(QStringLiteral("ann@example.org"), QStringLiteral("wrong horse 1"))),
            QStringLiteral("INVALID_PASSWORD"));
  EXPECT_EQ(errorOf(QStringLiteral("signInWithPassword"), credentials(QStringLiteral("nobody@example.org"), kPassword)),
            QStringLiteral("EMAIL_NOT_FOUND"));
  // With protection off, the reset request reveals an unknown address too, just as sign-in does.
  EXPECT_EQ(errorOf(QStringLiteral("sendOobCode"), {{"requestType", "PASSWORD_RESET"}, {"email", "nobody@example.org"}}),
            QStringLiteral("EMAIL_NOT_FOUND"));
}

TEST_F(IdentityProtocolTest, RepeatedFailuresAreRefusedUntilTheWindowPasses) {
  signUp(QStringLiteral("ann@example.org"));
  const QJsonObject wrong = credentials(QStringLiteral("ann@example.org"), QStringLiteral("wrong horse 1"));
  // The clock stands still during the loop, so all failures fall into one window. Each must still
  // be evaluated, and the lock shows only on the next attempt.
  for (int i = 0; i < settings_.throttleLockAfter; ++i)
    ASSERT_EQ(errorOf(QStringLiteral("signInWithPassword"), wrong), QStringLiteral("INVALID_LOGIN_CREDENTIALS"));
  // Locked: even the right password is refused, without a token.
  const QJsonObject refused = call(QStringLiteral("signInWithPassword"), credentials(QStringLiteral("ann@example.org"), kPassword));
  EXPECT_TRUE(refused.value("error").toObject().value("message").toString().startsWith(QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER")));
  EXPECT_FALSE(refused.contains("idToken"));
  // Advances by exactly the window with no extra second, so this also fixes the boundary: failures
  // that are a full window old no longer count.
  advanceSeconds(settings_.throttleWindowSeconds);
  EXPECT_TRUE(call(QStringLiteral("signInWithPassword"), credentials(QStringLiteral("ann@example.org"), kPassword)).contains("idToken"));
}

TEST_F(IdentityProtocolTest, BadTokensAreRefusedByLookup) {
  const QString token = signUp(QStringLiteral("ann@example.org")).value("idToken").toString();
  QString forged = token;
  // Swapping in A or B always gives a different character. The last character of unpadded
  // base64url text can hold unused bits, so changing that one might leave the signature bytes as
  // they were; the third from the end has no such slack.
  forged[forged.size() - 3] = forged[forged.size() - 3] == u'A' ? u'B' : u'A';
  // A token with the same claims signed under another key.
  QTemporaryDir other;
  // The folder is new and empty, so this creates a fresh key unrelated to the service's own.
  const TokenSigner stranger = TokenSigner::fromKeyFile(other.filePath(QStringLiteral("k")));
  // Verifying the token with the service's key yields its claims, which the stranger then signs.
  // Everything but the key is genuine, so a lookup that trusted the claims alone would accept it.
  const QString otherKey = stranger.sign(*TokenSigner::fromKeyFile(dir_.filePath(QStringLiteral("signing.key"))).verify(token));
  for (const QString& bad : {QStringLiteral("garbage"), QStringLiteral("a.b.c"), forged, otherKey})
    EXPECT_EQ(errorOf(QStringLiteral("lookup"), {{"idToken", bad}}), QStringLiteral("INVALID_ID_TOKEN")) << bad.toStdString();
  // Equals the "expiresIn" of 3600 seconds given at sign-up, so a token is already expired at
  // exactly that age. Its signature is still good, hence another code than for the forged ones.
  advanceSeconds(3600);
  EXPECT_EQ(errorOf(QStringLiteral("lookup"), {{"idToken", token}}), QStringLiteral("TOKEN_EXPIRED"));
}

TEST_F(IdentityProtocolTest, VerificationByOutOfBandCode) {
  const QJsonObject account = signUp(QStringLiteral("ann@example.org"));
  const QString token = account.value("idToken").toString();
  const QJsonObject sent = call(QStringLiteral("sendOobCode"), {{"requestType", "VERIFY_EMAIL"}, {"idToken", token}});
  EXPECT_EQ(sent.value("email").toString(), QStringLiteral("ann@example.org"));
  const auto mails = outbox_->list();
  // Exactly one mail also shows that signing up sends none by itself.
  ASSERT_EQ(mails.size(), 1);
  EXPECT_EQ(mails.first().to, QStringList{QStringLiteral("ann@example.org")});
  EXPECT_TRUE(mails.first().body.contains(QStringLiteral("http://127.0.0.1:1/__/auth/action?mode=verifyEmail&oobCode=")));
  const QString code = codeFromNewestMail();
  ASSERT_FALSE(code.isEmpty());

  // The code alone identifies the account; no ID token is sent with it.
  const QJsonObject applied = call(QStringLiteral("update"), {{"oobCode", code}});
  EXPECT_TRUE(applied.value("emailVerified").toBool());
  // The token was issued before the verification, yet the lookup shows the new state, because it
  // reports the stored account and not what held when the token was signed.
  EXPECT_TRUE(lookupUser(token).value("emailVerified").toBool());
  // A used code gets the same answer as one that never existed.
  EXPECT_EQ(errorOf(QStringLiteral("update"), {{"oobCode", code}}), QStringLiteral("INVALID_OOB_CODE"));
  EXPECT_EQ(errorOf(QStringLiteral("update"), {{"oobCode", "made-up"}}), QStringLiteral("INVALID_OOB_CODE"));
}

TEST_F(IdentityProtocolTest, VerificationCodesExpire) {
  const QString token = signUp(QStringLiteral("ann@example.org")).value("idToken").toString();
  call(QStringLiteral("sendOobCode"), {{"requestType", "VERIFY_EMAIL"}, {"idToken", token}});
  const QString code = codeFromNewestMail();
  // One second past the lifetime, so the code is expired by any reading of the boundary. Unlike a
  // used or made-up code, it gets an error of its own.
  advanceSeconds(settings_.verifyCodeSeconds + 1);
  EXPECT_EQ(errorOf(QStringLiteral("update"), {{"oobCode", code}}), QStringLiteral("EXPIRED_OOB_CODE"));
}

TEST_F(IdentityProtocolTest, PasswordResetRevokesTheOldSession) {
  const QJsonObject account = signUp(QStringLiteral("ann@example.org"));
  // Unknown addresses look served and get no mail.
  EXPECT_EQ(errorOf(QStringLiteral("sendOobCode"), {{"requestType", "PASSWORD_RESET"}, {"email", "nobody@example.org"}}), QString());
  // The earlier sign-up sent nothing either, so an empty outbox proves that the request for the
  // unknown address sent no mail.
  EXPECT_TRUE(outbox_->list().isEmpty());

  EXPECT_EQ(errorOf(QStringLiteral("sendOobCode"), {{"requestType", "PASSWORD_RESET"}, {"email", "ann@example.org"}}), QString());
  const QString code = codeFromNewestMail();
  ASSERT_FALSE(code.isEmpty());
  // A refused password must not use up the code: the next line completes the reset with the same
  // one.
  EXPECT_EQ(errorOf(QStringLiteral("resetPassword"), {{"oobCode", code}, {"newPassword", "short"}}), QStringLiteral("WEAK_PASSWORD"));
  EXPECT_EQ(errorOf(QStringLiteral("resetPassword"), {{"oobCode", code}, {"newPassword", "a new horse 2"}}), QString());

  EXPECT_EQ(errorOf(QStringLiteral("signInWithPassword"), credentials(QStringLiteral("ann@example.org"), kPassword)),
            QStringLiteral("INVALID_LOGIN_CREDENTIALS"));
  EXPECT_TRUE(call(QStringLiteral("signInWithPassword"), credentials(QStringLiteral("ann@example.org"), QStringLiteral("a new horse 2")))
                  .contains("idToken"));
  // The clock has not moved since sign-up, so the token is far from its age limit and
  // TOKEN_EXPIRED means that the reset revoked it.
  EXPECT_EQ(errorOf(QStringLiteral("lookup"), {{"idToken", account.value("idToken")}}), QStringLiteral("TOKEN_EXPIRED"));
  int status = 0;
  EXPECT_TRUE(refresh(account.value("refreshToken").toString(), &status).value("error").toObject().value("message").toString()
                  .startsWith(QStringLiteral("INVALID_REFRESH_TOKEN")));
  EXPECT_EQ(status, 400);
  // The new password is acceptable, so the refusal comes from the code having been used already.
  EXPECT_EQ(errorOf(QStringLiteral("resetPassword"), {{"oobCode", code}, {"newPassword", "third horse 3"}}),
            QStringLiteral("INVALID_OOB_CODE"));
}

TEST_F(IdentityProtocolTest, ResetMailsAreCappedWithoutRevealingTheAddress) {
  signUp(QStringLiteral("ann@example.org"));
  const QJsonObject reset{{"requestType", "PASSWORD_RESET"}, {"email", "ann@example.org"}};
  // All seven requests report success, but only five mails go out. The answer must not change at
  // the cap, since that would reveal that the address has an account.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(errorOf(QStringLiteral("sendOobCode"), reset), QString()) << i;
  EXPECT_EQ(outbox_->list().size(), 5);
  AccountSettings open = settings_;
  open.enumerationProtection = false;
  // The new service starts counting from zero: the clock has not moved, yet five more requests are
  // accepted. Only the sixth, with protection off, is told about the limit.
  restartWith(open);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(errorOf(QStringLiteral("sendOobCode"), reset), QString()) << i;
  EXPECT_EQ(errorOf(QStringLiteral("sendOobCode"), reset), QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"));
}

TEST_F(IdentityProtocolTest, AResetForAnAddressMailCannotReachLooksSentToo) {
  // Sign-up takes international addresses; mail goes only to plain ASCII ones.
  signUp(QString::fromUtf8("jos\u00e9@example.org"));
  // One address has an account but cannot be mailed, the other has no account. Both must get the
  // same answer, or the difference would give the first one away.
  for (const QString& email : {QString::fromUtf8("jos\u00e9@example.org"), QStringLiteral("nobody@example.org")})
    EXPECT_EQ(errorOf(QStringLiteral("sendOobCode"), {{"requestType", "PASSWORD_RESET"}, {"email", email}}), QString()) << email.toStdString();
  EXPECT_TRUE(outbox_->list().isEmpty());
}

TEST_F(IdentityProtocolTest, EmailChangeResetsVerification) {
  const QString token = signUp(QStringLiteral("ann@example.org")).value("idToken").toString();
  call(QStringLiteral("sendOobCode"), {{"requestType", "VERIFY_EMAIL"}, {"idToken", token}});
  const QString oldCode = codeFromNewestMail();
  signUp(QStringLiteral("bob@example.org"));
  // Both refused changes must leave the session usable, because the change below sends the same
  // token.
  EXPECT_EQ(errorOf(QStringLiteral("update"), {{"idToken", token}, {"email", "bob@example.org"}}), QStringLiteral("EMAIL_EXISTS"));
  EXPECT_EQ(errorOf(QStringLiteral("update"), {{"idToken", token}, {"email", "nope"}}), QStringLiteral("INVALID_EMAIL"));

  const QJsonObject changed = call(QStringLiteral("update"), {{"idToken", token}, {"email", "ann@new.example.org"}, {"returnSecureToken", true}});
  EXPECT_EQ(changed.value("email").toString(), QStringLiteral("ann@new.example.org"));
  // The default of true makes a missing field fail. A new address starts unverified, whatever was
  // known of the old one.
  EXPECT_FALSE(changed.value("emailVerified").toBool(true));
  EXPECT_FALSE(changed.value("idToken").toString().isEmpty());
  // A code sent to the old address no longer verifies anything.
  EXPECT_EQ(errorOf(QStringLiteral("update"), {{"oobCode", oldCode}}), QStringLiteral("INVALID_OOB_CODE"));
  EXPECT_TRUE(call(QStringLiteral("signInWithPassword"), credentials(QStringLiteral("ann@new.example.org"), kPassword)).contains("idToken"));
}

TEST_F(IdentityProtocolTest, ChangesNeedARecentSignIn) {
  const QJsonObject account = signUp(QStringLiteral("ann@example.org"));
  // One second past the limit for sensitive changes. The refresh token itself still works, so what
  // follows tests the age of the sign-in and not the end of the session.
  advanceSeconds(settings_.recentSignInSeconds + 1);
  // A refreshed token keeps the session's sign-in time.
  const QString refreshed = refresh(account.value("refreshToken").toString()).value("id_token").toString();
  ASSERT_FALSE(refreshed.isEmpty());
  // Both kinds of sensitive change are tried, as each has to check the sign-in time.
  for (const QJsonObject& change : {QJsonObject{{"idToken", refreshed}, {"email", "ann@new.example.org"}},
                                    QJsonObject{{"idToken", refreshed}, {"password", "a new horse 2"}}})
    EXPECT_EQ(errorOf(QStringLiteral("update"), change), QStringLiteral("CREDENTIAL_TOO_OLD_LOGIN_AGAIN"));
  EXPECT_TRUE(store_->byEmail(QStringLiteral("ann@example.org")));

  // A real sign-in sets a new sign-in time, which is what the refresh could not do.
  const QString fresh = call(QStringLiteral("signInWithPassword"), credentials(QStringLiteral("ann@example.org"), kPassword))
                            .value("idToken").toString();
  EXPECT_EQ(errorOf(QStringLiteral("update"), {{"idToken", fresh}, {"password", "a new horse 2"}}), QString());
}

TEST_F(IdentityProtocolTest, RefreshAndRevocationByPasswordChange) {
  const QJsonObject account = signUp(QStringLiteral("ann@example.org"));
  const QJsonObject refreshed = refresh(account.value("refreshToken").toString());
  EXPECT_EQ(refreshed.value("user_id").toString(), account.value("localId").toString());
  EXPECT_EQ(refreshed.value("token_type").toString(), QStringLiteral("Bearer"));
  // Refreshing returns the same refresh token, so a client may go on using the one it has.
  EXPECT_EQ(refreshed.value("refresh_token").toString(), account.value("refreshToken").toString());
  EXPECT_EQ(lookupUser(refreshed.value("id_token").toString()).value("localId").toString(), account.value("localId").toString());

  // Asks for new tokens, so the member who changes the password keeps a working session while the
  // others end.
  const QJsonObject changed = call(QStringLiteral("update"), {{"idToken", account.value("idToken")}, {"password", "a new horse 2"},
                                                              {"returnSecureToken", true}});
  EXPECT_EQ(errorOf(QStringLiteral("lookup"), {{"idToken", account.value("idToken")}}), QStringLiteral("TOKEN_EXPIRED"));
  // ID tokens obtained by refreshing end together with the session they came from, not just the
  // one issued at sign-up.
  EXPECT_EQ(errorOf(QStringLiteral("lookup"), {{"idToken", refreshed.value("id_token")}}), QStringLiteral("TOKEN_EXPIRED"));
  EXPECT_TRUE(refresh(account.value("refreshToken").toString()).contains("error"));
  // The old and new tokens were issued at the same clock reading, because the test never advances
  // it. Revocation must therefore tell them apart without relying on elapsed time.
  EXPECT_EQ(lookupUser(changed.value("idToken").toString()).value("localId").toString(), account.value("localId").toString());
  EXPECT_FALSE(refresh(changed.value("refreshToken").toString()).value("id_token").toString().isEmpty());
  EXPECT_TRUE(refresh(QStringLiteral("made-up")).contains("error"));
}

TEST_F(IdentityProtocolTest, SecretsAreKeptOnlyAsHashesAndTheKeyIsPrivate) {
  const QJsonObject account = signUp(QStringLiteral("ann@example.org"));
  // The service was built on this store, so no account call may follow in this test.
  store_.reset();  // close, so the file holds everything
  QFile database(dir_.filePath(QStringLiteral("accounts.sqlite")));
  ASSERT_TRUE(database.open(QIODevice::ReadOnly));
  QByteArray bytes = database.readAll();
  // SQLite in WAL mode can keep committed pages in this side file. It is read when present, so a
  // secret waiting there would be found too; when it is absent the database file holds everything.
  QFile wal(dir_.filePath(QStringLiteral("accounts.sqlite-wal")));
  if (wal.open(QIODevice::ReadOnly)) bytes += wal.readAll();
  // Finding the address proves that the bytes really contain the account. Without it, the two
  // searches for secrets below would also pass on an empty file.
  EXPECT_TRUE(bytes.contains("ann@example.org"));
  EXPECT_FALSE(bytes.contains(kPassword.toUtf8()));
  EXPECT_FALSE(bytes.contains(account.value("refreshToken").toString().toUtf8()));
  EXPECT_TRUE(bytes.contains("$argon2id$"));
  struct stat info{};
  ASSERT_EQ(::stat(QFile::encodeName(dir_.filePath(QStringLiteral("signing.key"))).constData(), &info), 0);
  // The mask drops the file type bits and leaves the permissions. 0600 means that the owner can
  // read and write the key while group and others have no access.
  EXPECT_EQ(info.st_mode & 0777, 0600);
}

}  // namespace
}  // namespace oravel::backend::testing
