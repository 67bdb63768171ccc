// The access rules before every read and write of the document store:
// what the app does is allowed; every rule tried by the wrong member, by a
// signed-out client or with a bad token is refused and changes nothing.
#include <QJsonDocument>

#include "core/schema.h"

#include "services_fixture.h"

namespace oravel::backend::testing {
namespace {

using core::StatusCode;
using core::Value;
using core::Write;
using namespace schema::collection;
namespace content = schema::content;
namespace postField = schema::post;
namespace profileField = schema::profile;
namespace status = schema::status;

class AccessRulesTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    postId_ = documents_->add(path(kPosts), post(ann_), as(ann_)).id();
    responseId_ = documents_->add(path(under(postPath(), kResponses)), comment(bob_, postId_), as(bob_)).id();
    replyId_ = documents_->add(path(under(responsePath(), kReplies)), comment(ann_, postId_, responseId_), as(ann_)).id();
  }
  QString postPath() const { return under(kPosts, postId_); }
  QString responsePath() const { return under(postPath(), kResponses, responseId_); }
  QString replyPath() const { return under(responsePath(), kReplies, replyId_); }
  // "a/b/c" from its segments.
  template <typename... Segments>
  static QString under(const Segments&... segments) {
    return QStringList{QString(segments)...}.join(u'/');
  }
  Write increment(const QString& counted, const QString& counter, qint64 by = 1) const {
    return Write::merge(path(under(counted, kCounterShards, DocumentStore::newDocumentId())),
                        {{counter, Value::increment(Value::integer(by))}});
  }
  StatusCode commitAs(const Caller& caller, const QList<Write>& writes) {
    return statusOf([&] { documents_->commit(writes, caller); });
  }
  Write updateOf(const QString& document, const QString& name, const Value& value) const {
    return Write::update(path(document), {{core::FieldPath::parse(name), value}});
  }
  core::Query queryOf(const QString& collection) const {
    core::Query q;
    q.collectionId = collection;
    return q;
  }

  QString postId_, responseId_, replyId_;
};

TEST_F(AccessRulesTest, TheAppsOwnWritesAndReadsAreAllowed) {
  const Caller anyone = signedOut();
  EXPECT_EQ(documents_->runQuery(queryOf(kPosts), anyone).size(), 1);
  EXPECT_TRUE(documents_->get(path(responsePath()), anyone));
  EXPECT_TRUE(documents_->get(path(under(kUsernames, "ann.lee")), anyone));
  EXPECT_EQ(commitAs(anyone, {increment(postPath(), postField::kViews)}), StatusCode::Ok);
  EXPECT_EQ(commitAs(as(bob_), {increment(postPath(), postField::kReports)}), StatusCode::Ok);
  EXPECT_EQ(commitAs(as(bob_), {increment(postPath(), postField::kResponses)}), StatusCode::Ok);
  EXPECT_EQ(commitAs(as(ann_), {increment(responsePath(), schema::comment::kReplies, -1)}), StatusCode::Ok);
  // Author edits: a post's text fields, a comment's body and date.
  EXPECT_EQ(commitAs(as(ann_), {Write::update(path(postPath()), {{field(postField::kTitle), text(QStringLiteral("New title"))},
                                                                  {field(content::kBody), text(QStringLiteral("Edited"))},
                                                                  {field(content::kStatus), text(status::kPublished)},
                                                                  {field(content::kStatusContext), text(QString())}})}),
            StatusCode::Ok);
  EXPECT_EQ(commitAs(as(bob_), {updateOf(responsePath(), content::kBody, text(QStringLiteral("Edited too")))}), StatusCode::Ok);
  // The post's author collapses and restores comments under it.
  EXPECT_EQ(commitAs(as(ann_), {Write::update(path(responsePath()), {{field(content::kStatus), text(status::kHidden)},
                                                                      {field(content::kStatusContext), text(QStringLiteral("spamming"))}})}),
            StatusCode::Ok);
  EXPECT_EQ(commitAs(as(ann_), {Write::update(path(responsePath()), {{field(content::kStatus), text(status::kPublished)},
                                                                      {field(content::kStatusContext), text(QString())}})}),
            StatusCode::Ok);
  // Profiles: Bob's first profile, reading progress, and a username claimed in one commit.
  EXPECT_EQ(commitAs(as(bob_), {Write::set(path(under(kUserProfiles, bob_.uid)), profile())}), StatusCode::Ok);
  EXPECT_TRUE(documents_->get(path(under(kUserProfiles, bob_.uid)), as(bob_)));
  EXPECT_EQ(commitAs(as(bob_), {Write::merge(path(under(kUserProfiles, bob_.uid)),
                                             {{profileField::kProgress, Value::map({{postId_, Value::real(0.2)}})}})}),
            StatusCode::Ok);
  EXPECT_EQ(commitAs(as(bob_), {Write::create(path(under(kUsernames, "bob_b")), {{schema::usernameClaim::kUserId, text(bob_.uid)}}),
                                updateOf(under(kUserProfiles, bob_.uid), profileField::kUsername, text(QStringLiteral("Bob_B")))}),
            StatusCode::Ok);
  EXPECT_EQ(commitAs(as(bob_), {Write::remove(path(responsePath()))}), StatusCode::Ok);
  EXPECT_EQ(documents_->get(path(postPath()))->fields.value(postField::kViews), Value::integer(1));
}

TEST_F(AccessRulesTest, EveryRuleRefusesTheWrongMemberAndSignedOutClients) {
  documents_->commit({Write::set(path(under(kUserProfiles, bob_.uid)), profile()),
                      Write::merge(path(under(postPath(), kCounterShards, "kept")), {{postField::kViews, Value::increment(Value::integer(1))}})});
  const Caller ann = as(ann_), bob = as(bob_), out = signedOut();
  const QString annProfile = under(kUserProfiles, ann_.uid), bobProfile = under(kUserProfiles, bob_.uid);
  core::ValueMap hiddenPost = post(ann_);
  hiddenPost[content::kStatus] = text(status::kHidden);
  core::ValueMap countedPost = post(ann_);
  countedPost[postField::kViews] = Value::integer(1000);
  core::ValueMap deletedProfile = profile();
  deletedProfile[profileField::kStatus] = text(status::kDeleted);
  Write twoCounters = increment(postPath(), postField::kViews);
  twoCounters.transforms.append({field(postField::kReports), core::FieldTransform::Kind::Increment, Value::integer(1)});
  struct Row {
    const char* what;
    Caller caller;
    std::function<void(const Caller&)> attempt;
  };
  const auto commit = [this](QList<Write> writes) {
    return [this, writes](const Caller& c) { documents_->commit(writes, c); };
  };
  const auto read = [this](const QString& p) { return [this, p](const Caller& c) { documents_->get(path(p), c); }; };
  const QList<Row> rows{
      {"post as someone else", bob, [&](const Caller& c) { documents_->add(path(kPosts), post(ann_), c); }},
      {"post signed out", out, [&](const Caller& c) { documents_->add(path(kPosts), post(ann_), c); }},
      {"post not published", ann, [&](const Caller& c) { documents_->add(path(kPosts), hiddenPost, c); }},
      {"post with counts", ann, [&](const Caller& c) { documents_->add(path(kPosts), countedPost, c); }},
      {"response as someone else", bob, [&](const Caller& c) { documents_->add(path(under(postPath(), kResponses)), comment(ann_, postId_), c); }},
      {"response to another post", bob, [&](const Caller& c) { documents_->add(path(under(postPath(), kResponses)), comment(bob_, "elsewhere"), c); }},
      {"edit another's post", bob, commit({updateOf(postPath(), content::kBody, text("mine now"))})},
      {"edit signed out", out, commit({updateOf(postPath(), content::kBody, text("mine now"))})},
      {"author changes author", ann, commit({updateOf(postPath(), content::kAuthor, Value::map(author(bob_, "bob")))})},
      {"author changes datePublished", ann, commit({updateOf(postPath(), content::kDatePublished, Value::timestamp(core::Timestamp::fromMicros(0)))})},
      {"author writes a count", ann, commit({updateOf(postPath(), postField::kViews, Value::integer(99))})},
      {"author writes a translation", ann, commit({updateOf(postPath(), content::kBodyTranslated, Value::map({}))})},
      {"author marks post deleted", ann, commit({updateOf(postPath(), content::kStatus, text(status::kDeleted))})},
      {"delete another's post", bob, commit({Write::remove(path(postPath()))})},
      {"delete signed out", out, commit({Write::remove(path(replyPath()))})},
      {"comment author hides own comment", bob, commit({updateOf(responsePath(), content::kStatus, text(status::kHidden))})},
      {"post author edits another's comment", ann, commit({updateOf(responsePath(), content::kBody, text("edited"))})},
      {"post author sets another status", ann, commit({updateOf(responsePath(), content::kStatus, text(status::kDeleted))})},
      {"post author deletes another's comment", ann, commit({Write::remove(path(responsePath()))})},
      {"read another's profile", bob, read(annProfile)},
      {"read a profile signed out", out, read(annProfile)},
      {"list profiles", ann, [&](const Caller& c) { documents_->runQuery(queryOf(kUserProfiles), c); }},
      {"write another's profile", bob, commit({updateOf(annProfile, profileField::kDisplayName, text("Bob"))})},
      {"mark own profile deleted", ann, commit({updateOf(annProfile, profileField::kStatus, text(status::kDeleted))})},
      {"touch own dateDeleted", ann, commit({updateOf(annProfile, profileField::kDateDeleted, Value::timestamp(core::Timestamp::fromMicros(0)))})},
      {"delete own profile", ann, commit({Write::remove(path(annProfile))})},
      {"create profile already deleted", ann, commit({Write::set(path(under(kUserProfiles, ann_.uid + "x")), deletedProfile)})},
      {"create own profile deleted", bob, commit({Write::remove(path(bobProfile)), Write::set(path(bobProfile), deletedProfile)})},
      {"profile with extra fields", bob, commit({updateOf(bobProfile, "isAdmin", Value::boolean(true))})},
      {"username without claim", bob, commit({updateOf(bobProfile, profileField::kUsername, text("Ann.Lee"))})},
      {"claim without profile", bob, commit({Write::create(path(under(kUsernames, "bobby")), {{schema::usernameClaim::kUserId, text(bob_.uid)}})})},
      {"claim for another member", bob, commit({Write::create(path(under(kUsernames, "bobby")), {{schema::usernameClaim::kUserId, text(ann_.uid)}}),
                                                updateOf(annProfile, profileField::kUsername, text("bobby"))})},
      {"claim with another name", bob, commit({Write::create(path(under(kUsernames, "bobby")), {{schema::usernameClaim::kUserId, text(bob_.uid)}}),
                                               updateOf(bobProfile, profileField::kUsername, text("robert"))})},
      {"claim upper case id", bob, commit({Write::create(path(under(kUsernames, "Bobby")), {{schema::usernameClaim::kUserId, text(bob_.uid)}}),
                                           updateOf(bobProfile, profileField::kUsername, text("Bobby"))})},
      {"claim signed out", out, commit({Write::create(path(under(kUsernames, "bobby")), {{schema::usernameClaim::kUserId, text(bob_.uid)}})})},
      {"take over a username", bob, commit({Write::set(path(under(kUsernames, "ann.lee")), {{schema::usernameClaim::kUserId, text(bob_.uid)}}),
                                            updateOf(bobProfile, profileField::kUsername, text("ann.lee"))})},
      {"release a username", ann, commit({Write::remove(path(under(kUsernames, "ann.lee")))})},
      {"counter +2", bob, commit({increment(postPath(), postField::kViews, 2)})},
      {"counter set", bob, commit({Write::merge(path(under(postPath(), kCounterShards, "x")), {{postField::kViews, Value::integer(500)}})})},
      {"two counters", bob, commit({twoCounters})},
      {"two increments in one commit", bob, commit({increment(postPath(), postField::kViews), increment(postPath(), postField::kViews)})},
      {"uncounted field", bob, commit({increment(postPath(), "likes")})},
      {"replies on a post", bob, commit({increment(postPath(), schema::comment::kReplies)})},
      {"reports signed out", out, commit({increment(postPath(), postField::kReports)})},
      {"remove a shard", bob, commit({Write::remove(path(under(postPath(), kCounterShards, "kept")))})},
      {"read shards", ann, [&](const Caller& c) {
         core::Query q;
         q.parent = path(postPath());
         q.collectionId = kCounterShards;
         documents_->runQuery(q, c);
       }},
      {"unknown collection", ann, commit({Write::set(path("settings/x"), {{"a", Value::integer(1)}})})},
      {"server-only collection", ann, read(under(kDeletedAccounts, ann_.uid))},
  };
  const QString before = snapshot();
  for (const Row& row : rows) {
    const StatusCode status = statusOf([&] { row.attempt(row.caller); });
    EXPECT_EQ(status, StatusCode::PermissionDenied) << row.what;
  }
  EXPECT_EQ(snapshot(), before);
}

TEST_F(AccessRulesTest, BadTokensAreUnauthenticatedEvenForPublicReads) {
  const QString expired = ann_.idToken;
  // Carol's old token, revoked by her password change.
  const Member carol = member(QStringLiteral("carol@example.org"));
  call(QStringLiteral("update"), {{"idToken", carol.idToken}, {"password", "a new horse 2"}});
  // Bob's token with Ann's id put in, under Bob's signature.
  QStringList parts = bob_.idToken.split(u'.');
  QJsonObject claims = QJsonDocument::fromJson(QByteArray::fromBase64(parts[1].toLatin1(), QByteArray::Base64UrlEncoding)).object();
  claims["sub"] = ann_.uid;
  claims["user_id"] = ann_.uid;
  parts[1] = QString::fromLatin1(QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(
      QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
  const QString forged = parts.join(u'.');
  advanceSeconds(3600);
  const QList<QPair<const char*, QString>> tokens{{"malformed", QStringLiteral("not-a-token")},
                                                  {"expired", expired},
                                                  {"revoked", carol.idToken},
                                                  {"forged", forged},
                                                  {"emulator owner", QStringLiteral("owner")}};
  const QString before = snapshot();
  for (const auto& [what, token] : tokens) {
    const Caller caller{token};
    EXPECT_EQ(statusOf([&] { documents_->runQuery(queryOf(kPosts), caller); }), StatusCode::Unauthenticated) << what;
    EXPECT_EQ(statusOf([&] { documents_->add(path(kPosts), post(ann_), caller); }), StatusCode::Unauthenticated) << what;
    EXPECT_EQ(commitAs(caller, {increment(postPath(), postField::kViews)}), StatusCode::Unauthenticated) << what;
  }
  EXPECT_EQ(snapshot(), before);
}

TEST_F(AccessRulesTest, OwnerBearerPassesOnlyWhenActingAsEmulator) {
  DocumentStore* store = documents_.get();
  documents_->setAccessPolicy(
      std::make_shared<SecurityRules>(*service_, [store](const core::ResourcePath& p) { return store->get(p); }, true));
  const Caller owner{QStringLiteral("owner")};
  EXPECT_TRUE(documents_->get(path(under(kUserProfiles, ann_.uid)), owner));
  EXPECT_EQ(commitAs(owner, {updateOf(postPath(), postField::kViews, Value::integer(7))}), StatusCode::Ok);
  // Other clients still meet the rules.
  EXPECT_EQ(commitAs(as(bob_), {updateOf(postPath(), postField::kViews, Value::integer(8))}), StatusCode::PermissionDenied);
}

}  // namespace
}  // namespace oravel::backend::testing
