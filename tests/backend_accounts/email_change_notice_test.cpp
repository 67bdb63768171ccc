/*
 * Checks what happens after an account's email address changes: a notice goes to the address that
 * was left, and the link in it can undo the change. The fixture signs up one account, changes its
 * address through the JSON protocol, then finds the link in the outbox. The code from that link
 * goes to the action pages, where a GET asks for confirmation and a POST carries it out. Both
 * paths work on the same identity service, so the tests read the result from the account itself.
 */
#include <QJsonArray>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include "backend/accounts/action_pages.h"
#include "backend/accounts/identity_service.h"
#include "backend/http_exchange.h"
#include "backend/mail/outbox.h"
#include "identity_fixture.h"

namespace oravel::backend::testing {
namespace {

// When a member changes their sign-in address, the address they left is
// told, with a link that changes it back and signs every session out.
class EmailChangeNotice : public IdentityFixture {
 protected:
  // The base SetUp has to run first, because it creates the service that the pages are built on
  // and that signUp() reaches.
  void SetUp() override {
    IdentityFixture::SetUp();
    pages_ = std::make_unique<ActionPages>(*service_);
    account_ = signUp(QStringLiteral("old@example.org"));
  }

  // Asks for secure tokens, so the answer also holds a new session that the tests can compare with
  // the one passed in.
  QJsonObject changeEmailTo(const QString& email, const QJsonObject& account) {
    return call(QStringLiteral("update"), {{"idToken", account.value("idToken")}, {"email", email}, {"returnSecureToken", true}});
  }

  // The revert link in the newest mail to `address`, or an empty URL.
  QUrl revertLinkTo(const QString& address) const {
    static const QRegularExpression link(QStringLiteral(R"(https?://\S+)"));
    // The outbox lists its newest mail first, so the first match is the latest notice. That
    // matters once one address has received several revert links.
    for (const MailMessage& m : outbox_->list()) {
      if (!m.to.contains(address)) continue;
      // Takes the first link in the body, up to the next white space. A mail without a link gives
      // an empty URL, whose mode does not match, and the search moves on.
      const QUrl url(link.match(m.body).captured());
      if (QUrlQuery(url).queryItemValue(QStringLiteral("mode")) == QLatin1String("recoverEmail")) return url;
    }
    return {};
  }

  // Decodes percent escapes, so the result is the raw code, which confirm() has to encode again
  // for its form body.
  static QString codeOf(const QUrl& link) {
    return QUrlQuery(link).queryItemValue(QStringLiteral("oobCode"), QUrl::FullyDecoded);
  }

  HtmlPage open(const QString& code) {
    HttpRequest request;
    request.method = QStringLiteral("GET");
    request.path = QLatin1String(ActionPages::kPath);
    request.query.insert(QStringLiteral("mode"), QStringLiteral("recoverEmail"));
    request.query.insert(QStringLiteral("oobCode"), code);
    return pages_->handle(request);
  }

  HtmlPage confirm(const QString& code) {
    HttpRequest request;
    request.method = QStringLiteral("POST");
    request.path = QLatin1String(ActionPages::kPath);
    // The code is percent-encoded because characters such as "&", "=" or "+" would otherwise be
    // read as form syntax.
    request.body = "mode=recoverEmail&oobCode=" + QUrl::toPercentEncoding(code);
    return pages_->handle(request);
  }

  // Looks the account up by its id, which stays the same while the address changes.
  QString emailNow() const { return service_->account(account_.value("localId").toString())->email; }

  std::unique_ptr<ActionPages> pages_;
  QJsonObject account_;
};

TEST_F(EmailChangeNotice, OldAddressIsToldAndTheLinkRevertsAndSignsOutEverywhere) {
  const QJsonObject changed = changeEmailTo(QStringLiteral("new@example.org"), account_);
  ASSERT_EQ(changed.value("email").toString(), QStringLiteral("new@example.org"));

  const QUrl link = revertLinkTo(QStringLiteral("old@example.org"));
  ASSERT_TRUE(link.isValid());
  // The newest mail must be the notice itself, addressed to the old address alone and naming the
  // new one.
  const MailMessage notice = outbox_->list(1).first();
  EXPECT_EQ(notice.to, QStringList{QStringLiteral("old@example.org")});
  EXPECT_TRUE(notice.body.contains(QStringLiteral("new@example.org")));

  // Opening the link only asks: a mail scanner fetching it changes nothing.
  const HtmlPage asked = open(codeOf(link));
  EXPECT_EQ(asked.status, 200);
  EXPECT_TRUE(asked.html.contains("old@example.org"));
  EXPECT_EQ(emailNow(), QStringLiteral("new@example.org"));

  const HtmlPage done = confirm(codeOf(link));
  EXPECT_EQ(done.status, 200);
  EXPECT_TRUE(done.html.contains("data-outcome=\"recovered\""));
  EXPECT_EQ(emailNow(), QStringLiteral("old@example.org"));
  EXPECT_TRUE(service_->account(account_.value("localId").toString())->emailVerified);

  // Every session is over: neither the old nor the new tokens work.
  for (const QJsonObject& session : {account_, changed}) {
    int status = 0;
    refresh(session.value("refreshToken").toString(), &status);
    EXPECT_EQ(status, 400);
    EXPECT_EQ(errorOf(QStringLiteral("lookup"), {{"idToken", session.value("idToken")}}), QStringLiteral("TOKEN_EXPIRED"));
  }
  // The member signs in with the address they got back.
  EXPECT_EQ(errorOf(QStringLiteral("signInWithPassword"), {{"email", "old@example.org"},
                                                            {"password", "correct horse 1"},
                                                            {"returnSecureToken", true}}),
            QString());
}

// The cases share one account and must run in this order, as each starts from the address the
// previous one left: old, then later, then fourth.
TEST_F(EmailChangeNotice, LinksThatNoLongerApplyAreRefusedAndChangeNothing) {
  struct Case {
    const char* name;
    std::function<QString()> prepare;  // returns the code to use
    const char* code;
    QString emailAfter;
  };
  const Case cases[] = {
      {"used twice",
       [&] {
         // The address goes from old to new and back to old. Reverting also ends the sessions,
         // which is why the next case signs in again.
         changeEmailTo(QStringLiteral("new@example.org"), account_);
         const QString code = codeOf(revertLinkTo(QStringLiteral("old@example.org")));
         EXPECT_EQ(confirm(code).status, 200);
         return code;
       },
       "INVALID_OOB_CODE", QStringLiteral("old@example.org")},
      {"expired",
       [&] {
         account_ = call(QStringLiteral("signInWithPassword"),
                         {{"email", "old@example.org"}, {"password", "correct horse 1"}, {"returnSecureToken", true}});
         changeEmailTo(QStringLiteral("later@example.org"), account_);
         // One second past the code's lifetime. The revert is refused, so the address stays at
         // "later".
         advanceSeconds(settings_.verifyCodeSeconds + 1);
         return codeOf(revertLinkTo(QStringLiteral("old@example.org")));
       },
       "EXPIRED_OOB_CODE", QStringLiteral("later@example.org")},
      {"address changed again since",
       [&] {
         account_ = call(QStringLiteral("signInWithPassword"),
                         {{"email", "later@example.org"}, {"password", "correct horse 1"}, {"returnSecureToken", true}});
         changeEmailTo(QStringLiteral("third@example.org"), account_);
         // The code is taken while the address is "third". The next change makes it "fourth", so
         // the code no longer describes the current change and must not restore "later".
         const QString first = codeOf(revertLinkTo(QStringLiteral("later@example.org")));
         // The same token still works after the first change: changing the address does not end
         // the session, while reverting the change does.
         changeEmailTo(QStringLiteral("fourth@example.org"), account_);
         return first;
       },
       "INVALID_OOB_CODE", QStringLiteral("fourth@example.org")},
      {"made up", [] { return QStringLiteral("not-a-code"); }, "INVALID_OOB_CODE", QStringLiteral("fourth@example.org")},
  };
  for (const Case& c : cases) {
    // Must run before confirm(), since it brings the account into the state under test as well as
    // returning the code.
    const QString code = c.prepare();
    const HtmlPage page = confirm(code);
    EXPECT_EQ(page.status, 400) << c.name;
    EXPECT_TRUE(page.html.contains(QByteArray("data-code=\"") + c.code + '"')) << c.name << ": " << page.html.constData();
    EXPECT_EQ(emailNow(), c.emailAfter) << c.name;
  }
}

TEST_F(EmailChangeNotice, AddressTakenMeanwhileIsNotTakenOver) {
  changeEmailTo(QStringLiteral("new@example.org"), account_);
  const QString code = codeOf(revertLinkTo(QStringLiteral("old@example.org")));
  // This sign-up succeeds because the first account's change freed the address. Reverting now
  // would give two accounts the same address.
  signUp(QStringLiteral("old@example.org"));  // someone else now holds the address
  const HtmlPage page = confirm(code);
  EXPECT_EQ(page.status, 400);
  EXPECT_TRUE(page.html.contains("data-code=\"EMAIL_EXISTS\""));
  EXPECT_EQ(emailNow(), QStringLiteral("new@example.org"));
}

TEST_F(EmailChangeNotice, SameAddressSendsNoNotice) {
  const int before = int(outbox_->list().size());
  // Differs from the current address only in case. Addresses are compared in lower case, so this
  // is no change and nobody is told.
  changeEmailTo(QStringLiteral("OLD@example.org"), account_);
  EXPECT_EQ(int(outbox_->list().size()), before);
  EXPECT_FALSE(revertLinkTo(QStringLiteral("old@example.org")).isValid());
}

}  // namespace
}  // namespace oravel::backend::testing
