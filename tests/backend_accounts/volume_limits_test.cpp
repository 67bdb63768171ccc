// What one client may ask of the server in volume: sign-ups per client
// origin and in all, account mail per recipient, mail to the team and bug
// reports per origin and in all, and a reports page that stays small.
// Every refusal changes nothing.
#include <sys/stat.h>

#include <QDir>
#include <QJsonDocument>
#include <QRegularExpression>

#include "services_fixture.h"

namespace oravel::backend::testing {
namespace {

const QString kVictim = QStringLiteral("victim@example.org");

class VolumeLimitsTest : public ServicesFixture {
 protected:
  // Calls the handler directly, without a socket, so that a test can pick the client origin for
  // each request. An answer with an idToken gives an empty string; otherwise the error message is
  // cut at its first space, which leaves the bare code even when details follow it.
  QString signUpFrom(const QString& origin, const QString& email) {
    HttpRequest request;
    request.method = QStringLiteral("POST");
    request.path = QStringLiteral("/identitytoolkit.googleapis.com/v1/accounts:signUp");
    request.query.insert(QStringLiteral("key"), QStringLiteral("any"));
    request.clientOrigin = origin;
    request.body = QJsonDocument(QJsonObject{{"email", email}, {"password", "correct horse 1"}}).toJson();
    const QJsonObject answer = QJsonDocument::fromJson(api_->handle(request).body).object();
    return answer.contains("idToken") ? QString() : answer.value("error").toObject().value("message").toString().section(u' ', 0, 0);
  }
  // A callable function from a client origin: its error status, "" when it succeeded.
  QString callFrom(const QString& origin, const QString& name, const QJsonObject& data, const QString& idToken) {
    // The same direct route as signUpFrom, but into the functions handler and with a member's
    // token. The arguments travel inside a "data" object, and statusName yields an empty string
    // when the answer holds no error.
    HttpRequest request;
    request.method = QStringLiteral("POST");
    request.path = QStringLiteral("/oravel/us-central1/") + name;
    request.authorization = QStringLiteral("Bearer ") + idToken;
    request.clientOrigin = origin;
    request.body = QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
    return statusName(QJsonDocument::fromJson(functions_->handle(request).body).object());
  }
  qsizetype mailsTo(const QString& address) const {
    qsizetype n = 0;
    // The comparison adds one for each mail that names the address, however often it names it.
    for (const MailMessage& m : outbox_->list(10000)) n += m.to.contains(address);
    return n;
  }
};

TEST_F(VolumeLimitsTest, SignUpsAreLimitedPerOriginAndInAll) {
  AccountSettings limited = fastSettings();
  limited.signUpAttemptsPerOriginPerHour = 3;
  // The restart begins the hourly count afresh, so Ann and Bob take nothing from it. The four are
  // a1, a2, b1 and b2. The refused attempts in between do not use it up, or b2 would already be
  // turned away.
  limited.signUpsPerHour = 4;  // Ann and Bob of the fixture came before
  restartWith(limited);
  const QString a = QStringLiteral("198.51.100.7");
  // This origin may try three times: a1, the probe for Ann's address and a2. The fourth try, a3,
  // is refused although the server's total still has room.
  EXPECT_EQ(signUpFrom(a, QStringLiteral("a1@example.org")), QString());
  // Probing an address that exists counts as much as a new account.
  EXPECT_EQ(signUpFrom(a, QStringLiteral("ann@example.org")), QStringLiteral("EMAIL_EXISTS"));
  EXPECT_EQ(signUpFrom(a, QStringLiteral("a2@example.org")), QString());
  EXPECT_EQ(signUpFrom(a, QStringLiteral("a3@example.org")), QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"));
  // Bob's address exists, yet the answer is the same as for the unknown a3, so a client over its
  // limit can no longer learn which addresses have accounts.
  EXPECT_EQ(signUpFrom(a, QStringLiteral("bob@example.org")), QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"));
  // The refusal has to come before the account is stored, not merely change the answer.
  EXPECT_FALSE(store_->byEmail(QStringLiteral("a3@example.org")));
  // Other origins sign up until the server's hourly total is reached.
  EXPECT_EQ(signUpFrom(QStringLiteral("203.0.113.1"), QStringLiteral("b1@example.org")), QString());
  EXPECT_EQ(signUpFrom(QStringLiteral("203.0.113.2"), QStringLiteral("b2@example.org")), QString());
  // This origin has not tried before, so the refusal can come from the server's total alone.
  EXPECT_EQ(signUpFrom(QStringLiteral("203.0.113.3"), QStringLiteral("b3@example.org")), QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"));
  EXPECT_FALSE(store_->byEmail(QStringLiteral("b3@example.org")));
  // One hour later both counts have room again, and the address refused before signs up from the
  // same origin.
  advanceSeconds(3600);
  EXPECT_EQ(signUpFrom(a, QStringLiteral("a3@example.org")), QString());
}

TEST_F(VolumeLimitsTest, AccountMailToOneAddressIsLimitedAcrossAccounts) {
  AccountSettings limited = fastSettings();
  // The share belongs to the receiving address. Two verification mails use it up, and what follows
  // tries to get a third one through by other ways: a change notice and a second account.
  limited.accountMailsPerRecipientPerHour = 2;
  restartWith(limited);
  const qsizetype before = outbox_->list(10000).size();
  const QJsonObject mallory = signUp(QStringLiteral("mallory@example.org"));
  // The account takes the victim's address as its own without proving it. The token in this answer
  // is the one used from here on, so the test stops if it is missing.
  QJsonObject changed = call(QStringLiteral("update"), {{"idToken", mallory.value("idToken")}, {"email", kVictim}, {"returnSecureToken", true}});
  const QString token = changed.value("idToken").toString();
  ASSERT_FALSE(token.isEmpty());
  const QJsonObject verify{{"requestType", "VERIFY_EMAIL"}, {"idToken", token}};
  EXPECT_EQ(errorOf(QStringLiteral("sendOobCode"), verify), QString());
  EXPECT_EQ(errorOf(QStringLiteral("sendOobCode"), verify), QString());
  // The third request within the hour is refused openly, because the caller asked for this very
  // mail.
  EXPECT_EQ(errorOf(QStringLiteral("sendOobCode"), verify), QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"));
  // Changing away sends the victim one more notice, beyond the share: none goes.
  changed = call(QStringLiteral("update"), {{"idToken", token}, {"email", "mallory2@example.org"}, {"returnSecureToken", true}});
  // The change of address itself still succeeds; it is the notice to the old address that is left
  // out.
  ASSERT_FALSE(changed.value("idToken").toString().isEmpty());
  // Another account asking resets for the same address meets the same share.
  const QJsonObject other = signUp(QStringLiteral("trent@example.org"));
  // Mallory's account has moved to another address, so the victim's address is free for a second
  // account to take.
  changed = call(QStringLiteral("update"), {{"idToken", other.value("idToken")}, {"email", kVictim}, {"returnSecureToken", true}});
  // The reset is answered without an error even though the share is used up. The count of mails
  // below is what shows that none was sent.
  EXPECT_EQ(errorOf(QStringLiteral("sendOobCode"), {{"requestType", "PASSWORD_RESET"}, {"email", kVictim}}), QString());
  // These are the two verification mails; neither the notice nor the reset added to them.
  EXPECT_EQ(mailsTo(kVictim), 2);
  EXPECT_GT(outbox_->list(10000).size(), before);
}

TEST_F(VolumeLimitsTest, ExoticAddressesAreNoAccountAddresses) {
  const QJsonObject member = signUp(QStringLiteral("mallory@example.org"));
  const qsizetype before = outbox_->list(10000).size();
  // The forms are a quoted name carrying a message, a quoted name with a space, an address with a
  // comment, and two addresses in one string. The first would put a stranger's text into a mail,
  // and the last would reach a second recipient.
  for (const QString& exotic : {QStringLiteral("\"WIN 1000 EUR - claim at http://evil.example/claim now\"@example.org"),
                                QStringLiteral("\"a b\"@example.org"), QStringLiteral("a(comment)@example.org"),
                                QStringLiteral("victim@example.org, other@example.org")}) {
    // Both ways to give an account an address are tried, since a check in sign-up alone would
    // leave the change of address open.
    EXPECT_EQ(errorOf(QStringLiteral("signUp"), {{"email", exotic}, {"password", "correct horse 1"}}), QStringLiteral("INVALID_EMAIL"))
        << exotic.toStdString();
    EXPECT_EQ(errorOf(QStringLiteral("update"), {{"idToken", member.value("idToken")}, {"email", exotic}}), QStringLiteral("INVALID_EMAIL"))
        << exotic.toStdString();
  }
  // The refused updates left the member's address as it was, and no mail went out for any of the
  // attempts.
  EXPECT_EQ(store_->byUid(member.value("localId").toString())->email, QStringLiteral("mallory@example.org"));
  EXPECT_EQ(outbox_->list(10000).size(), before);
}

TEST_F(VolumeLimitsTest, TeamMailAndReportsHaveSharesPerOriginAndInAll) {
  FunctionSettings limited = functionSettings();
  // Ten leaves room for the six mails this test causes, so that the shares under test are what
  // refuses a call.
  limited.mailsPerHour = 10;
  limited.supportMailsPerOriginPerHour = 2;
  limited.supportMailsPerHour = 3;
  limited.reportsPerOriginPerHour = 2;
  limited.reportsPerHourInAll = 3;
  startFunctions(limited);
  const Member carol = member(QStringLiteral("carol@example.org"));
  const QString one = QStringLiteral("198.51.100.7"), two = QStringLiteral("203.0.113.9"), three = QStringLiteral("203.0.113.10");
  const QJsonObject mail{{"to", "support@oravel.test"}, {"subject", "Hello"}, {"body", "Hi team"}};
  const QJsonObject report{{"title", "Crash"}, {"description", "It crashed"}};
  // Both functions follow the same course. The first origin gets two calls through and is refused
  // the third; the second origin gets one through, which makes three in all; the third origin is
  // then refused on its first call. The refused call of the first origin does not count towards
  // the total, or the second origin would fail too.
  for (const QString& function : {QStringLiteral("sendEmail"), QStringLiteral("createGitHubIssue")}) {
    const QJsonObject data = function == u"sendEmail" ? mail : report;
    EXPECT_EQ(callFrom(one, function, data, ann_.idToken), QString()) << function.toStdString();
    EXPECT_EQ(callFrom(one, function, data, ann_.idToken), QString()) << function.toStdString();
    // New members from the same client share its part.
    EXPECT_EQ(callFrom(one, function, data, bob_.idToken), QStringLiteral("RESOURCE_EXHAUSTED")) << function.toStdString();
    EXPECT_EQ(callFrom(two, function, data, bob_.idToken), QString()) << function.toStdString();
    // The server's total for the hour is reached.
    EXPECT_EQ(callFrom(three, function, data, carol.idToken), QStringLiteral("RESOURCE_EXHAUSTED")) << function.toStdString();
  }
  // Three calls of each function were accepted, so three reports are kept; the refused ones left
  // nothing behind.
  EXPECT_EQ(reports_->list(0, 100).size(), 3);
  EXPECT_EQ(mailsTo(QStringLiteral("support@oravel.test")), 6);  // three mails, three reports
}

TEST_F(VolumeLimitsTest, TheReportsPageIsPagedAndCutsLongDescriptions) {
  FunctionSettings many = functionSettings();
  // All three limits must be raised, since one member files every report here from one origin. The
  // loop needs kPageSize + 5 of them, so a page size above 95 would run into the limit of 100.
  many.reportsPerHour = many.reportsPerOriginPerHour = many.reportsPerHourInAll = 100;
  startFunctions(many);
  const qsizetype total = IssueReports::kPageSize + 5;
  for (qsizetype i = 0; i < total; ++i) {
    // The long description goes to the oldest report, which places it on the second page.
    const QString description = i == 0 ? QString(IssueReports::kShownDescription + 500, u'x') : QStringLiteral("d");
    ASSERT_EQ(callFrom(QString(), QStringLiteral("createGitHubIssue"), QJsonObject{{"title", QStringLiteral("R%1").arg(i)}, {"description", description}},
                       ann_.idToken),
              QString())
        << i;
    // A second between reports gives them different times, so that newest first is a definite
    // order.
    advanceSeconds(1);
  }
  // The page gets its links from the caller. Page numbers start at zero, so the first page links
  // to page=1 and the second back to page=0.
  const auto link = [](int n) { return QStringLiteral("/reports?key=k&page=%1").arg(n); };
  const QString first = reports_->page(0, link).html, second = reports_->page(1, link).html;
  static const QRegularExpression article(QStringLiteral("<article"));
  // The first page holds the newest kPageSize reports, and the five oldest, R4 down to R0, are
  // left for the second.
  EXPECT_EQ(first.count(article), IssueReports::kPageSize);
  EXPECT_EQ(second.count(article), 5);
  // The "<" ends the title, so that a longer number beginning with the same digits cannot match.
  EXPECT_TRUE(first.contains(QStringLiteral("R%1<").arg(total - 1)));  // newest first
  EXPECT_TRUE(first.contains(QStringLiteral("page=1")));
  EXPECT_TRUE(second.contains(QStringLiteral("page=0")));
  // The description is kShownDescription + 500 long, so 500 characters are cut. The next check
  // finds a cut that comes even one character late.
  EXPECT_TRUE(second.contains(QStringLiteral("500 more characters")));
  EXPECT_FALSE(second.contains(QString(IssueReports::kShownDescription + 1, u'x')));
  // The file keeps the whole description.
  EXPECT_EQ(reports_->list(total - 1, 1).first().value("description").toString().size(), IssueReports::kShownDescription + 500);
}

TEST_F(VolumeLimitsTest, LookupsAreLimitedPerClient) {
  const QJsonObject ann{{"username", "ann.lee"}};
  // Sixty lookups pass and the next is refused. The same member then succeeds from another origin,
  // which shows that the count follows the client and not the member.
  for (int i = 0; i < 60; ++i) ASSERT_EQ(callFrom(QStringLiteral("198.51.100.7"), QStringLiteral("getIDAndDisplayName"), ann, bob_.idToken), QString()) << i;
  EXPECT_EQ(callFrom(QStringLiteral("198.51.100.7"), QStringLiteral("getIDAndDisplayName"), ann, bob_.idToken), QStringLiteral("RESOURCE_EXHAUSTED"));
  EXPECT_EQ(callFrom(QStringLiteral("203.0.113.9"), QStringLiteral("getIDAndDisplayName"), ann, bob_.idToken), QString());
}

// Mails and reports hold one-time links and private text: owner only, whatever the umask.
TEST_F(VolumeLimitsTest, OutboxMailsAndReportsAreOwnerOnly) {
  // With this mask, a file created with ordinary permissions would be readable by group and
  // others, so the check below depends on the code that writes the files. The mask belongs to the
  // whole process and is put back right after the call; a failed EXPECT does not return early and
  // skip that.
  const mode_t previous = ::umask(022);
  EXPECT_EQ(callFrom(QString(), QStringLiteral("createGitHubIssue"), QJsonObject{{"title", "t"}, {"description", "d"}}, ann_.idToken), QString());
  ::umask(previous);
  const QStringList folders{dir_.filePath(QStringLiteral("outbox")), dir_.filePath(QStringLiteral("reports"))};
  qsizetype files = 0;
  for (const QString& folder : folders) {
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
      ++files;
      // The four bits are masked out of the file's permissions, and none may be left.
      EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions())
          << file.filePath().toStdString();
    }
  }
  // One report leaves two files, the report and its mail to the team. The count also keeps the
  // test from passing on empty or missing folders, where the loop would check nothing.
  EXPECT_EQ(files, 2);
}

}  // namespace
}  // namespace oravel::backend::testing
