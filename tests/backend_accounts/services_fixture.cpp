/*
 * Sets up, on top of the identity fixture, a document store guarded by security rules and the
 * account functions, and calls them in process without a port. SetUp needs the base fixture first,
 * then the store, the rules that read from it, the functions, and last the members and Ann's
 * stored profile. The builders return field maps shaped like real documents and write nothing
 * themselves. Rules and post dates share the clock nowMs_, so a test that moves it moves both.
 */
#include "services_fixture.h"

#include <QJsonDocument>

#include "core/rest_codec.h"
#include "core/schema.h"

namespace oravel::backend::testing {

void ServicesFixture::SetUp() {
  IdentityFixture::SetUp();
  documents_ = std::make_unique<DocumentStore>(DocumentStore::Options{dir_.filePath(QStringLiteral("documents"))});
  // The rules look documents up through this plain pointer, which owns nothing, so they must not
  // be evaluated once documents_ is gone.
  DocumentStore* store = documents_.get();
  // The clock is read at each call, so a change to nowMs_ takes effect without building the rules
  // again.
  rules_ = std::make_shared<SecurityRules>(*service_, [store](const core::ResourcePath& p) { return store->get(p); }, false,
                                           [this] { return nowMs_.load(); });
  documents_->setAccessPolicy(rules_);
  startFunctions(functionSettings());
  ann_ = member(QStringLiteral("ann@example.org"));
  bob_ = member(QStringLiteral("bob@example.org"));
  // Ann's profile and name, written as the server would.
  core::ValueMap annProfile = profile();
  annProfile[schema::profile::kUsername] = text(QStringLiteral("Ann.Lee"));
  annProfile[schema::profile::kDisplayName] = text(QStringLiteral("Ann Lee"));
  // The profile keeps the name as typed, "Ann.Lee", while the claim's document id is in lower
  // case. Bob gets neither document, so he serves as the member without a profile.
  documents_->commit({core::Write::set(profilePath(ann_), annProfile),
                      core::Write::set(doc({schema::collection::kUsernames, "ann.lee"}),
                                       {{schema::usernameClaim::kUserId, text(ann_.uid)}})});
}

FunctionSettings ServicesFixture::functionSettings() const {
  FunctionSettings s;
  s.supportAddress = QStringLiteral("support@oravel.test");
  s.mailsPerHour = 3;
  return s;
}

// Calling it again replaces the whole set with new settings. functions_ is built last because it
// is put together from the other five objects.
void ServicesFixture::startFunctions(const FunctionSettings& settings) {
  lookup_ = std::make_unique<MemberLookup>(*documents_);
  replies_ = std::make_unique<RepliesCleanup>(*documents_);
  deletion_ = std::make_unique<AccountDeletion>(*documents_, *service_, settings);
  mail_ = std::make_unique<ContactMail>(*outbox_, *service_, settings);
  reports_ = std::make_unique<IssueReports>(dir_.filePath(QStringLiteral("reports")), *outbox_, *service_, settings);
  functions_ = std::make_unique<FunctionsApi>(*service_, FunctionsApi::Functions{*lookup_, *replies_, *deletion_, *mail_, *reports_});
}

// Signs up a new account on each call, so an address can be used once per test.
ServicesFixture::Member ServicesFixture::member(const QString& email) {
  const QJsonObject answer = signUp(email);
  return {answer.value("localId").toString(), answer.value("idToken").toString(), answer.value("refreshToken").toString()};
}

core::ResourcePath ServicesFixture::profilePath(const Member& m) {
  return doc({schema::collection::kUserProfiles, m.uid});
}

// Uses the given username as display name too and ignores the stored profile, so a test can build
// an author that does not match it; snippetOf() gives the matching one.
core::ValueMap ServicesFixture::author(const Member& m, const QString& username) {
  namespace snippet = schema::snippet;
  return {{snippet::kUsername, text(username)}, {snippet::kDisplayName, text(username)}, {snippet::kId, text(m.uid)}};
}

// Without a stored profile both names come out as default values, while the id is still filled in.
core::ValueMap ServicesFixture::snippetOf(const Member& m) const {
  namespace snippet = schema::snippet;
  const auto stored = documents_->get(profilePath(m));
  const core::ValueMap profile = stored ? stored->fields : core::ValueMap{};
  return {{snippet::kUsername, profile.value(schema::profile::kUsername)},
          {snippet::kDisplayName, profile.value(schema::profile::kDisplayName)},
          {snippet::kId, text(m.uid)}};
}

core::ValueMap ServicesFixture::post(const Member& m) const {
  namespace content = schema::content;
  return {{content::kAuthor, core::Value::map(snippetOf(m))},
          {content::kBody, text(QStringLiteral("I saw a light."))},
          {content::kDatePublished, core::Value::timestamp(core::Timestamp::fromMicros(nowMs_ * 1000))},
          {content::kDateModified, core::Value()},
          {content::kStatus, text(schema::status::kPublished)},
          {content::kStatusContext, text(QString())},
          {content::kAttribution, core::Value()},
          {schema::post::kCategory, text(schema::category::kStory)},
          {schema::post::kTitle, text(QStringLiteral("A light"))}};
}

// Starts from a post and removes the two fields a comment does not have. An empty responseId
// leaves the key out altogether instead of storing an empty string.
core::ValueMap ServicesFixture::comment(const Member& m, const QString& postId, const QString& responseId) const {
  core::ValueMap c = post(m);
  c.remove(schema::post::kCategory);
  c.remove(schema::post::kTitle);
  c[schema::comment::kPostId] = text(postId);
  if (!responseId.isEmpty()) c[schema::comment::kResponseId] = text(responseId);
  return c;
}

core::ValueMap ServicesFixture::profile() const {
  namespace profile = schema::profile;
  return {{profile::kUsername, core::Value()}, {profile::kDisplayName, core::Value()},
          {profile::kStatus, text(schema::status::kActive)},
          {profile::kReceiveProductUpdates, core::Value::boolean(false)},
          {profile::kProgress, core::Value()}};
}

// Catches core::Error alone; any other exception passes through and fails the test.
core::StatusCode ServicesFixture::statusOf(const std::function<void()>& fn) {
  try {
    fn();
    return core::StatusCode::Ok;
  } catch (const core::Error& e) {
    return e.code();
  }
}

// Writes one line per document, path and compact JSON, so comparing the text from before and after
// a call shows whether these collections changed.
QString ServicesFixture::snapshot() {
  // Walks every collection the tests touch, as the server.
  QString out;
  std::function<void(const core::ResourcePath&, int)> walk = [&](const core::ResourcePath& parent, int depth) {
    using namespace schema::collection;
    static const QStringList collections{kPosts, kResponses, kReplies, kCounterShards, kUserProfiles, kUsernames};
    for (const QString& name : collections) {
      core::Query q;
      q.parent = parent;
      q.collectionId = name;
      for (const auto& doc : documents_->runQuery(q)) {
        out += doc.path.toString() + u'=' +
               QString::fromUtf8(QJsonDocument(core::RestCodec::encodeFields(doc.fields)).toJson(QJsonDocument::Compact)) + u'\n';
        // The root is depth 0 and the descent stops at 3, so four nested levels of collections are
        // covered and anything deeper is left out.
        if (depth < 3) walk(doc.path, depth + 1);
      }
    }
  };
  walk(core::ResourcePath(), 0);
  return out;
}

// Wraps `data` in the envelope the functions expect. An empty idToken sends no Authorization
// header at all, which is how a signed-out caller looks, and `status` may be null when the caller
// needs just the body.
QJsonObject ServicesFixture::callFunction(const QString& name, const QJsonValue& data, const QString& idToken, int* status) {
  HttpRequest request;
  request.method = QStringLiteral("POST");
  request.path = QStringLiteral("/oravel/us-central1/") + name;
  if (!idToken.isEmpty()) request.authorization = QStringLiteral("Bearer ") + idToken;
  request.body = QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
  const HttpResponse response = functions_->handle(request);
  if (status) *status = response.status;
  return QJsonDocument::fromJson(response.body).object();
}

}  // namespace oravel::backend::testing
