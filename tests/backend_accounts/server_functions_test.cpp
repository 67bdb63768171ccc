// The six callable functions through their protocol handler, with the
// caller's ID token checked.
#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <thread>

#include "core/schema.h"
#include "serve_in_background.h"
#include "services_fixture.h"

namespace oravel::backend::testing {
namespace {

using core::Value;
using core::Write;
namespace profileField = schema::profile;
namespace status = schema::status;

// Adds two helpers to the shared fixture: the request data for sendEmail, and a read of a
// document's fields. The members, tokens, clock and services come from the base class.
class ServerFunctionsTest : public ServicesFixture {
 protected:
  // Subject and body are fixed, so the tests vary only the addresses. Without a reply address the
  // field is still sent, as an empty string, which the function has to take as none.
  QJsonObject mail(const QString& to, const QString& replyTo = QString()) {
    return QJsonObject{{"to", to}, {"replyTo", replyTo}, {"subject", "[Question] Lights?"}, {"body", "What were they?"}};
  }
  core::ValueMap fieldsOf(const QString& p) { return fieldsOf(path(p)); }
  // A missing document gives an empty map, so a comparison with an expected value fails instead of
  // the read crashing. Use documents_->get() where absent and empty must be told apart.
  core::ValueMap fieldsOf(const core::ResourcePath& p) {
    const auto found = documents_->get(p);
    return found ? found->fields : core::ValueMap{};
  }
};

// Checks the envelope that all the functions share: the shape of the request body, an unknown
// function name and a bad token.
TEST_F(ServerFunctionsTest, CallableProtocolShape) {
  HttpRequest request;
  request.method = QStringLiteral("POST");
  request.path = QStringLiteral("/oravel/us-central1/getIDAndDisplayName");
  // The body must be a JSON object with data as its only key. These lack it, are an array, carry
  // an extra key, or are not JSON at all.
  for (const QByteArray& body : {QByteArray("{}"), QByteArray("[1]"), QByteArray(R"({"data":{},"extra":1})"), QByteArray("nope")}) {
    request.body = body;
    const HttpResponse response = functions_->handle(request);
    EXPECT_EQ(response.status, 400) << body.constData();
    EXPECT_TRUE(response.body.contains("INVALID_ARGUMENT")) << body.constData();
  }
  int status = 0;
  // The last argument receives the HTTP status, which has to agree with the status name in the
  // body.
  EXPECT_EQ(statusName(callFunction(QStringLiteral("noSuchFunction"), QJsonObject{}, QString(), &status)), QStringLiteral("NOT_FOUND"));
  EXPECT_EQ(status, 404);
  // This function can be called without a token, as the lookup test does, but a token that is
  // given must be valid: a forged one gets 401 rather than being treated as no token.
  EXPECT_EQ(statusName(callFunction(QStringLiteral("getIDAndDisplayName"), QJsonObject{{"username", "ann.lee"}}, QStringLiteral("forged"), &status)),
            QStringLiteral("UNAUTHENTICATED"));
  EXPECT_EQ(status, 401);
}

// Follows one member through the rules of sendEmail: who may be written to, what a verified
// address changes, and the hourly limit. The order matters, because the limit at the end counts
// the mails accepted before it.
TEST_F(ServerFunctionsTest, SendEmailOnlyToSupportOrTheCallersOwnAddress) {
  EXPECT_EQ(statusName(callFunction(QStringLiteral("sendEmail"), mail(QStringLiteral("support@oravel.test")), QString())),
            QStringLiteral("UNAUTHENTICATED"));
  // Neither a stranger nor another member may receive the mail, and a stranger may not be named as
  // the reply address even when the mail goes to support.
  for (const auto& [to, replyTo] : QList<QPair<QString, QString>>{{QStringLiteral("victim@example.org"), QString()},
                                                                  {QStringLiteral("bob@example.org"), QString()},
                                                                  {QStringLiteral("support@oravel.test"), QStringLiteral("victim@example.org")}})
    EXPECT_EQ(statusName(callFunction(QStringLiteral("sendEmail"), mail(to, replyTo), ann_.idToken)), QStringLiteral("PERMISSION_DENIED"))
        << to.toStdString();
  EXPECT_TRUE(outbox_->list().isEmpty());

  // The recipient is allowed, so the line break in the subject is the only reason for this
  // refusal.
  QJsonObject injected = mail(QStringLiteral("support@oravel.test"));
  injected["subject"] = "Hi\r\nBcc: victim@example.org";
  EXPECT_EQ(statusName(callFunction(QStringLiteral("sendEmail"), injected, ann_.idToken)), QStringLiteral("INVALID_ARGUMENT"));
  // Her own address counts only once she has verified it.
  EXPECT_EQ(statusName(callFunction(QStringLiteral("sendEmail"), mail(QStringLiteral("ann@example.org")), ann_.idToken)),
            QStringLiteral("PERMISSION_DENIED"));
  EXPECT_TRUE(outbox_->list().isEmpty());
  // The ID token stays the same from here on. That it is now enough shows that the check goes by
  // the stored account, not by what the token said when it was issued.
  store_->setEmailVerified(ann_.uid);

  // Support's address is written in another case and must still match.
  EXPECT_TRUE(callFunction(QStringLiteral("sendEmail"), mail(QStringLiteral("Support@Oravel.test"), QStringLiteral("ann@example.org")), ann_.idToken)
                  .contains("result"));
  EXPECT_TRUE(callFunction(QStringLiteral("sendEmail"), mail(QStringLiteral("ann@example.org"), QStringLiteral("support@oravel.test")), ann_.idToken)
                  .contains("result"));
  const auto sent = outbox_->list();
  // Exactly the two accepted mails are there; the refused calls before them left nothing.
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].to, QStringList{QStringLiteral("ann@example.org")});  // newest first
  EXPECT_EQ(sent[1].replyTo, QStringLiteral("ann@example.org"));
  EXPECT_EQ(sent[1].subject, QStringLiteral("[Question] Lights?"));
  EXPECT_EQ(sent[1].body, QStringLiteral("What were they?"));
  // Three per hour in this fixture.
  const QJsonObject third = callFunction(QStringLiteral("sendEmail"), mail(QStringLiteral("ann@example.org")), ann_.idToken);
  // The five refusals of Ann's calls above used up none of her allowance: two mails were accepted,
  // this is the third, and only the fourth is turned away.
  EXPECT_TRUE(third.contains("result")) << QJsonDocument(third).toJson().constData();
  EXPECT_EQ(statusName(callFunction(QStringLiteral("sendEmail"), mail(QStringLiteral("ann@example.org")), ann_.idToken)),
            QStringLiteral("RESOURCE_EXHAUSTED"));
  // After a full hour the earlier mails no longer count. The refresh token gets a new ID token, so
  // the call does not rest on one issued before the hour passed.
  advanceSeconds(3600);
  const QString fresh = refresh(ann_.refreshToken).value("id_token").toString();
  EXPECT_TRUE(callFunction(QStringLiteral("sendEmail"), mail(QStringLiteral("ann@example.org")), fresh).contains("result"));
}

TEST_F(ServerFunctionsTest, SendEmailIsNoRelayForAddressesSignedUpWithoutOwningThem) {
  // Mallory signs up with a victim's address, or with one that hides the
  // victim's inside a quoted local part; neither is ever verified.
  const QString hidden = QStringLiteral("\"<victim@example.org>\"@attacker.example");
  const Member byVictimsAddress = member(QStringLiteral("victim@example.org"));
  // This sign-up may succeed or be refused; the test accepts both and checks the mail function
  // only if a token came back.
  const QJsonObject hiddenSignUp = call(QStringLiteral("signUp"), {{"email", hidden}, {"password", "correct horse 1"}, {"returnSecureToken", true}});
  const Member mallory = member(QStringLiteral("mallory@attacker.example"));
  // Mallory's address is verified so that her refusals come from the form of the address and not
  // from a missing verification.
  store_->setEmailVerified(mallory.uid);
  // One call and the status it must end with; the first field only names the case when a check
  // fails.
  struct Attempt {
    const char* what;
    QString idToken;
    QString to, replyTo;
    const char* status;
  };
  // The status tells the two kinds of refusal apart. A plain address the caller may not use is
  // PERMISSION_DENIED, while text that is not one plain address is INVALID_ARGUMENT, even if the
  // caller's own address is part of it.
  const QList<Attempt> attempts{
      {"unverified own address", byVictimsAddress.idToken, QStringLiteral("victim@example.org"), QString(), "PERMISSION_DENIED"},
      {"support, replies to the unverified address", byVictimsAddress.idToken, QStringLiteral("support@oravel.test"),
       QStringLiteral("victim@example.org"), "PERMISSION_DENIED"},
      {"quoted local part", mallory.idToken, hidden, QString(), "INVALID_ARGUMENT"},
      {"display name and brackets", mallory.idToken, QStringLiteral("Mallory <mallory@attacker.example>"), QString(), "INVALID_ARGUMENT"},
      {"victim in brackets after own", mallory.idToken, QStringLiteral("mallory@attacker.example <victim@example.org>"), QString(),
       "INVALID_ARGUMENT"},
      {"two recipients", mallory.idToken, QStringLiteral("mallory@attacker.example, victim@example.org"), QString(), "INVALID_ARGUMENT"},
      {"quoted reply-to", mallory.idToken, QStringLiteral("support@oravel.test"), hidden, "INVALID_ARGUMENT"},
  };
  if (hiddenSignUp.contains("idToken"))
    EXPECT_EQ(statusName(callFunction(QStringLiteral("sendEmail"), mail(hidden), hiddenSignUp.value("idToken").toString())),
              QStringLiteral("INVALID_ARGUMENT"));
  for (const Attempt& a : attempts)
    EXPECT_EQ(statusName(callFunction(QStringLiteral("sendEmail"), mail(a.to, a.replyTo), a.idToken)), QLatin1String(a.status)) << a.what;
  // Only the mails the sign-ups themselves sent (none) are in the outbox.
  EXPECT_TRUE(outbox_->list().isEmpty());
}

// Two limits apply to a mail, one for the sender and one for the recipient, and either can stop
// it.
TEST_F(ServerFunctionsTest, SendEmailLimitsMailsPerRecipientAsWellAsPerSender) {
  FunctionSettings settings = functionSettings();
  // The sender's limit is set far above what the test sends, so the recipient's limit of 2 is the
  // one reached.
  settings.mailsPerHour = 100;
  settings.mailsPerRecipientPerHour = 2;
  // The functions have to be started again, because the new settings are handed over here.
  startFunctions(settings);
  store_->setEmailVerified(ann_.uid);
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(callFunction(QStringLiteral("sendEmail"), mail(QStringLiteral("ann@example.org")), ann_.idToken).contains("result")) << i;
  EXPECT_EQ(statusName(callFunction(QStringLiteral("sendEmail"), mail(QStringLiteral("ANN@example.org")), ann_.idToken)),
            QStringLiteral("RESOURCE_EXHAUSTED"));
  // The support mailbox is every member's to write to.
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(callFunction(QStringLiteral("sendEmail"), mail(QStringLiteral("support@oravel.test")), ann_.idToken).contains("result")) << i;
  // Two mails to Ann and three to support. The three exceed the recipient limit of 2, so support
  // is exempt from it.
  EXPECT_EQ(outbox_->list().size(), 5);
}

// The lookup answers without a sign-in, so its result is compared as a whole: a further profile
// field slipping into it would fail the test.
TEST_F(ServerFunctionsTest, LookupGivesOnlyIdUsernameAndDisplayName) {
  // Case and a leading at sign do not matter to the search, and the answer gives the name as the
  // member wrote it.
  for (const QString& name : {QStringLiteral("ann.lee"), QStringLiteral("ANN.LEE"), QStringLiteral("@Ann.Lee")}) {
    const QJsonValue result = callFunction(QStringLiteral("getIDAndDisplayName"), QJsonObject{{"username", name}}, QString()).value("result");
    EXPECT_EQ(result.toObject(), (QJsonObject{{"id", ann_.uid}, {"username", "Ann.Lee"}, {"displayName", "Ann Lee"}}))
        << name.toStdString();
  }
  // An unknown name and names that cannot serve as a document ID, such as one with a slash or an
  // empty one, get a null result like any name not found, not an error.
  for (const QString& name : {QStringLiteral("nobody"), QStringLiteral("__name__"), QStringLiteral("a/b"), QString()}) {
    const QJsonObject answer = callFunction(QStringLiteral("getIDAndDisplayName"), QJsonObject{{"username", name}}, bob_.idToken);
    EXPECT_TRUE(answer.contains("result")) << name.toStdString();
    EXPECT_TRUE(answer.value("result").isNull()) << name.toStdString();
  }
  // A value of the wrong type, on the other hand, is a bad request.
  EXPECT_EQ(statusName(callFunction(QStringLiteral("getIDAndDisplayName"), QJsonObject{{"username", 5}}, QString())),
            QStringLiteral("INVALID_ARGUMENT"));
}

// Builds two responses with replies under one post, then shows that the clean-up refuses while the
// response exists and afterwards removes that response's replies and nothing else.
TEST_F(ServerFunctionsTest, RepliesOfADeletedResponseAreRemovedOnlyOnceItIsGone) {
  using namespace schema::collection;
  const core::ResourcePath post1 = doc({kPosts, "p1"});
  const core::ResourcePath r1 = post1.child(kResponses).child("r1"), r2 = post1.child(kResponses).child("r2");
  documents_->commit({Write::set(post1, post(ann_)), Write::set(r1, comment(bob_, "p1")), Write::set(r2, comment(bob_, "p1"))});
  // Each reply is committed together with an increment in a counter shard of its own, so the count
  // and the replies cannot drift apart.
  for (const char* reply : {"x1", "x2", "x3"})
    documents_->commit({Write::set(r1.child(kReplies).child(reply), comment(ann_, "p1", "r1")),
                        Write::merge(r1.child(kCounterShards).child(reply),
                                     {{schema::comment::kReplies, Value::increment(Value::integer(1))}})});
  // One reply under the other response, which must survive, and a count of 2 on the post for its
  // two responses.
  documents_->commit({Write::set(r2.child(kReplies).child("y1"), comment(ann_, "p1", "r2")),
                      Write::merge(post1.child(kCounterShards).child("s"),
                                   {{schema::post::kResponses, Value::increment(Value::integer(2))}})});
  // The reply count of the response is the sum of its shards: 1 + 1 + 1 = 3.
  EXPECT_EQ(fieldsOf(r1).value(schema::comment::kReplies), Value::integer(3));

  EXPECT_EQ(statusName(callFunction(QStringLiteral("deleteRepliesOfDeletedResponse"), QJsonObject{{"responseId", "r1"}}, QString())),
            QStringLiteral("UNAUTHENTICATED"));
  // The response still exists, so a signed-in caller is refused as well, and the replies must stay
  // in place.
  EXPECT_EQ(statusName(callFunction(QStringLiteral("deleteRepliesOfDeletedResponse"), QJsonObject{{"responseId", "r1"}}, bob_.idToken)),
            QStringLiteral("FAILED_PRECONDITION"));
  EXPECT_TRUE(documents_->get(r1.child(kReplies).child("x1")));

  // Removing a document does not remove what is stored beneath it: the replies and shards are left
  // behind for the function to delete.
  documents_->commit({Write::remove(r1)});
  // The request carries only the response's ID, not the post it belonged to.
  const QJsonObject answer = callFunction(QStringLiteral("deleteRepliesOfDeletedResponse"), QJsonObject{{"responseId", "r1"}}, bob_.idToken);
  EXPECT_EQ(answer.value("result").toObject().value("deletedReplies").toInt(), 3);
  // The counter shards go along with the replies, but are not included in the reported 3.
  for (const auto& gone : {r1.child(kReplies).child("x1"), r1.child(kReplies).child("x3"), r1.child(kCounterShards).child("x2")})
    EXPECT_FALSE(documents_->get(gone)) << gone.toString().toStdString();
  EXPECT_TRUE(documents_->get(r2.child(kReplies).child("y1")));
  // The function leaves the post's own count alone; it is still the 2 set above.
  EXPECT_EQ(fieldsOf(post1).value(schema::post::kResponses), Value::integer(2));
  // A response that never had replies: nothing to do.
  EXPECT_EQ(callFunction(QStringLiteral("deleteRepliesOfDeletedResponse"), QJsonObject{{"responseId", "r9"}}, bob_.idToken)
                .value("result").toObject().value("deletedReplies").toInt(-1), 0);
}

// Takes a profile from active to deleted and back. Each step is tried first by those who must not
// do it, and the last part restores at the very end of the allowed time.
TEST_F(ServerFunctionsTest, DeletionAndRestoreOnlyForThatMemberWithinThirtyDays) {
  // The same data is sent by every caller here, so the token alone decides who is let through.
  const QJsonObject uid{{"uid", ann_.uid}};
  EXPECT_EQ(statusName(callFunction(QStringLiteral("markProfileAndUsernameAndMediaAsDeleted"), uid, bob_.idToken)),
            QStringLiteral("PERMISSION_DENIED"));
  EXPECT_EQ(statusName(callFunction(QStringLiteral("markProfileAndUsernameAndMediaAsDeleted"), uid, QString())),
            QStringLiteral("UNAUTHENTICATED"));
  EXPECT_EQ(fieldsOf(profilePath(ann_)).value(profileField::kStatus), text(status::kActive));

  const QJsonObject marked = callFunction(QStringLiteral("markProfileAndUsernameAndMediaAsDeleted"), uid, ann_.idToken);
  EXPECT_TRUE(marked.value("result").toString().contains(QStringLiteral("30 days")));
  core::ValueMap profile = fieldsOf(profilePath(ann_));
  EXPECT_EQ(profile.value(profileField::kStatus), text(status::kDeleted));
  // The date comes from the fixture's clock, which counts milliseconds, while the timestamp takes
  // microseconds.
  EXPECT_EQ(profile.value(profileField::kDateDeleted), Value::timestamp(core::Timestamp::fromMicros(nowMs_ * 1000)));
  // The username claim is kept while the profile is marked, so the name still belongs to this
  // member when the profile is restored.
  EXPECT_EQ(fieldsOf(doc({schema::collection::kUsernames, "ann.lee"})).value(schema::usernameClaim::kUserId), text(ann_.uid));
  // To the lookup, a member marked as deleted looks the same as one that does not exist.
  EXPECT_TRUE(callFunction(QStringLiteral("getIDAndDisplayName"), QJsonObject{{"username", "ann.lee"}}, QString()).value("result").isNull());
  // Neither the token the member held nor a new sign-in undoes it through the store.
  EXPECT_EQ(statusOf([&] { documents_->commit({Write::update(profilePath(ann_), {{field(profileField::kStatus), text(status::kActive)}})}, as(ann_)); }),
            core::StatusCode::PermissionDenied);
  // Signing in still works for a marked account. It has to, since restoring needs a token from the
  // member.
  const QString again = call(QStringLiteral("signInWithPassword"), {{"email", "ann@example.org"}, {"password", "correct horse 1"}}).value("idToken").toString();
  EXPECT_EQ(statusOf([&] { documents_->commit({Write::update(profilePath(ann_), {{field(profileField::kStatus), text(status::kActive)}})}, Caller{again}); }),
            core::StatusCode::PermissionDenied);

  EXPECT_EQ(statusName(callFunction(QStringLiteral("restoreProfileAndUsernameAndMediaToPreDeletedState"), uid, bob_.idToken)),
            QStringLiteral("PERMISSION_DENIED"));
  // Exactly 30 days, 2,592,000 seconds, still counts as within the time allowed.
  advanceSeconds(30 * 86400);
  const QString fresh = call(QStringLiteral("signInWithPassword"), {{"email", "ann@example.org"}, {"password", "correct horse 1"}}).value("idToken").toString();
  EXPECT_TRUE(callFunction(QStringLiteral("restoreProfileAndUsernameAndMediaToPreDeletedState"), uid, fresh).contains("result"));
  profile = fieldsOf(profilePath(ann_));
  EXPECT_EQ(profile.value(profileField::kStatus), text(status::kActive));
  // The deletion date is removed altogether, so no later check can take the restored profile for
  // an expired one.
  EXPECT_FALSE(profile.contains(profileField::kDateDeleted));
  EXPECT_EQ(profile.value(profileField::kUsername), text(QStringLiteral("Ann.Lee")));
  // The profile is active again, so a second restore has nothing to undo and is refused.
  EXPECT_EQ(statusName(callFunction(QStringLiteral("restoreProfileAndUsernameAndMediaToPreDeletedState"), uid, fresh)),
            QStringLiteral("FAILED_PRECONDITION"));
}

// Checks both sides of the limit: at 30 days nothing is purged, at 31 the member can no longer
// restore and the purge removes everything.
TEST_F(ServerFunctionsTest, AccountsDeletedLongerThanThirtyDaysArePurged) {
  callFunction(QStringLiteral("markProfileAndUsernameAndMediaAsDeleted"), QJsonObject{{"uid", ann_.uid}}, ann_.idToken);
  advanceSeconds(30 * 86400);
  // The return value is the number of accounts purged. The limit itself is not past it, which
  // agrees with the restore test, where day 30 still works.
  EXPECT_EQ(deletion_->purgeExpired(), 0);
  advanceSeconds(86400);
  const QString fresh = call(QStringLiteral("signInWithPassword"), {{"email", "ann@example.org"}, {"password", "correct horse 1"}}).value("idToken").toString();
  // The time limit holds even before the purge has run: the account still exists and can sign in,
  // yet the restore is refused.
  EXPECT_EQ(statusName(callFunction(QStringLiteral("restoreProfileAndUsernameAndMediaToPreDeletedState"), QJsonObject{{"uid", ann_.uid}}, fresh)),
            QStringLiteral("FAILED_PRECONDITION"));
  // Profile, username claim and sign-in account must all be gone afterwards. Signing in then fails
  // with the general credentials error.
  EXPECT_EQ(deletion_->purgeExpired(), 1);
  EXPECT_FALSE(documents_->get(profilePath(ann_)));
  EXPECT_FALSE(documents_->get(doc({schema::collection::kUsernames, "ann.lee"})));
  EXPECT_FALSE(store_->byUid(ann_.uid));
  EXPECT_EQ(errorOf(QStringLiteral("signInWithPassword"), {{"email", "ann@example.org"}, {"password", "correct horse 1"}}),
            QStringLiteral("INVALID_LOGIN_CREDENTIALS"));
  // Bob never asked for deletion, so the purge must pass him by.
  EXPECT_TRUE(store_->byUid(bob_.uid));
}

// A stand-in for the GitHub REST API on a loopback port.
class FakeGitHub {
 public:
  // Answers each new issue with the given status and records the request. The body is the same for
  // every status, so a test for failure still gets an issue link it must not rely on.
  explicit FakeGitHub(int status) {
    server_.Post(R"(/repos/([^/]+)/([^/]+)/issues)", [this, status](const httplib::Request& req, httplib::Response& res) {
      // The handler runs on a server thread while the test reads from its own, so both sides take
      // the lock.
      std::lock_guard lock(mutex_);
      requests_.push_back(req);
      res.status = status;
      res.set_content(R"({"html_url":"https://github.example/o/r/issues/7","number":7})", "application/json");
    });
    // The port is bound before the thread starts, so url() is valid as soon as the constructor
    // returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = oravel::testing::serveInBackground(server_);
  }
  // The server has to be stopped first: the thread ends only when the server stops listening, so
  // joining earlier would wait forever. Joining here also ensures that the thread is done before
  // the members it uses are destroyed.
  ~FakeGitHub() {
    server_.stop();
    thread_.join();
  }
  QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
  // Returns a copy made under the lock, so the caller can read it while further requests arrive.
  std::vector<httplib::Request> requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  // Guards requests_.
  std::mutex mutex_;
  std::vector<httplib::Request> requests_;
};

// One report has to reach three places: the list of reports, the support mailbox and the GitHub
// repository.
TEST_F(ServerFunctionsTest, BugReportsAreRecordedMailedAndFiledOnGitHub) {
  const QJsonObject report{{"title", "Crash on start"}, {"description", "**Steps To Reproduce**: \n1. open"}};
  // Without a sign-in the report is refused and nothing is recorded.
  EXPECT_EQ(statusName(callFunction(QStringLiteral("createGitHubIssue"), report, QString())), QStringLiteral("UNAUTHENTICATED"));
  EXPECT_TRUE(reports_->list().isEmpty());

  // The fake server must be running before the settings are built, because they need its URL with
  // the port it was given.
  FakeGitHub github(201);
  FunctionSettings settings = functionSettings();
  settings.githubApiUrl = github.url();
  settings.githubRepository = QStringLiteral("o/r");
  settings.githubToken = QStringLiteral("test-token");
  startFunctions(settings);
  EXPECT_TRUE(callFunction(QStringLiteral("createGitHubIssue"), report, ann_.idToken).contains("result"));
  const auto requests = github.requests();
  // One report makes one issue. The repository setting o/r becomes part of the path and the token
  // goes into the Authorization header.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/repos/o/r/issues");
  EXPECT_EQ(requests[0].get_header_value("Authorization"), "Bearer test-token");
  const QJsonObject filed = QJsonDocument::fromJson(QByteArray::fromStdString(requests[0].body)).object();
  EXPECT_EQ(filed.value("title").toString(), QStringLiteral("Crash on start"));
  EXPECT_EQ(filed.value("body").toString(), report.value("description").toString());

  const auto recorded = reports_->list();
  ASSERT_EQ(recorded.size(), 1);
  // The link comes from the html_url in GitHub's answer, and the reporter's address from the
  // caller's account, as the report itself holds only a title and a description.
  EXPECT_EQ(recorded[0].value("issue").toString(), QStringLiteral("https://github.example/o/r/issues/7"));
  EXPECT_EQ(recorded[0].value("reporterEmail").toString(), QStringLiteral("ann@example.org"));
  const auto mails = outbox_->list();
  ASSERT_EQ(mails.size(), 1);
  EXPECT_EQ(mails[0].to, QStringList{QStringLiteral("support@oravel.test")});
  EXPECT_EQ(mails[0].subject, QStringLiteral("[Bug report] Crash on start"));
  // The callback turns a page number into text for the page; the test only needs the title to
  // appear.
  EXPECT_TRUE(reports_->page(0, [](int n) { return QString::number(n); }).html.contains("Crash on start"));
}

// GitHub is the part that can fail from outside. The caller must still get a normal result, with
// the report recorded and mailed.
TEST_F(ServerFunctionsTest, AFailingGitHubLosesNoReport) {
  FakeGitHub github(500);
  FunctionSettings settings = functionSettings();
  settings.githubApiUrl = github.url();
  settings.githubRepository = QStringLiteral("o/r");
  settings.githubToken = QStringLiteral("test-token");
  startFunctions(settings);
  EXPECT_TRUE(callFunction(QStringLiteral("createGitHubIssue"), QJsonObject{{"title", "Lost?"}, {"description", "no"}}, ann_.idToken)
                  .contains("result"));
  const auto recorded = reports_->list();
  ASSERT_EQ(recorded.size(), 1);
  // The record keeps the reason for the failure, here with the HTTP status 500, in place of a link
  // to an issue.
  EXPECT_TRUE(recorded[0].value("issueError").toString().contains(QStringLiteral("500")));
  EXPECT_EQ(outbox_->list().size(), 1);
  // An empty title is the caller's mistake, not an outage, so this one is refused.
  EXPECT_EQ(statusName(callFunction(QStringLiteral("createGitHubIssue"), QJsonObject{{"title", ""}, {"description", "x"}}, ann_.idToken)),
            QStringLiteral("INVALID_ARGUMENT"));
}

}  // namespace
}  // namespace oravel::backend::testing
