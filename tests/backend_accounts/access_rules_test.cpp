// The access rules before every read and write of the document store:
// what the app does is allowed; every rule tried by the wrong member, by a
// signed-out client or with a bad token is refused and changes nothing.
#include <QJsonDocument>

#include "services_fixture.h"

namespace oravel::backend::testing {
namespace {

using core::StatusCode;
using core::Value;
using core::Write;

class AccessRulesTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    postId_ = documents_->add(path("posts"), post(ann_), as(ann_)).id();
    responseId_ = documents_->add(path(postPath() + "/responses"), comment(bob_, postId_), as(bob_)).id();
    replyId_ = documents_->add(path(responsePath() + "/replies"), comment(ann_, postId_, responseId_), as(ann_)).id();
  }
  QString postPath() const { return QStringLiteral("posts/") + postId_; }
  QString responsePath() const { return postPath() + QStringLiteral("/responses/") + responseId_; }
  QString replyPath() const { return responsePath() + QStringLiteral("/replies/") + replyId_; }
  Write increment(const QString& counted, const char* counter, qint64 by = 1) const {
    return Write::merge(path(counted + QStringLiteral("/_counter_shards_/") + DocumentStore::newDocumentId()),
                        {{QString::fromLatin1(counter), Value::increment(Value::integer(by))}});
  }
  StatusCode commitAs(const Caller& caller, const QList<Write>& writes) {
    return statusOf([&] { documents_->commit(writes, caller); });
  }
  Write updateOf(const QString& document, const char* name, const Value& value) const {
    return Write::update(path(document), {{field(name), value}});
  }
  core::Query queryOf(const char* collection) const {
    core::Query q;
    q.collectionId = QString::fromLatin1(collection);
    return q;
  }

  QString postId_, responseId_, replyId_;
};

TEST_F(AccessRulesTest, TheAppsOwnWritesAndReadsAreAllowed) {
  const Caller anyone = signedOut();
  EXPECT_EQ(documents_->runQuery(queryOf("posts"), anyone).size(), 1);
  EXPECT_TRUE(documents_->get(path(responsePath()), anyone));
  EXPECT_TRUE(documents_->get(path(QStringLiteral("usernames/ann.lee")), anyone));
  EXPECT_EQ(commitAs(anyone, {increment(postPath(), "views")}), StatusCode::Ok);
  EXPECT_EQ(commitAs(as(bob_), {increment(postPath(), "reports")}), StatusCode::Ok);
  EXPECT_EQ(commitAs(as(bob_), {increment(postPath(), "responses")}), StatusCode::Ok);
  EXPECT_EQ(commitAs(as(ann_), {increment(responsePath(), "replies", -1)}), StatusCode::Ok);
  // Author edits: a post's text fields, a comment's body and date.
  EXPECT_EQ(commitAs(as(ann_), {Write::update(path(postPath()), {{field("title"), text(QStringLiteral("New title"))},
                                                                  {field("body"), text(QStringLiteral("Edited"))},
                                                                  {field("status"), text(QStringLiteral("published"))},
                                                                  {field("statusContext"), text(QString())}})}),
            StatusCode::Ok);
  EXPECT_EQ(commitAs(as(bob_), {updateOf(responsePath(), "body", text(QStringLiteral("Edited too")))}), StatusCode::Ok);
  // The post's author collapses and restores comments under it.
  EXPECT_EQ(commitAs(as(ann_), {Write::update(path(responsePath()), {{field("status"), text(QStringLiteral("hidden"))},
                                                                      {field("statusContext"), text(QStringLiteral("spamming"))}})}),
            StatusCode::Ok);
  EXPECT_EQ(commitAs(as(ann_), {Write::update(path(responsePath()), {{field("status"), text(QStringLiteral("published"))},
                                                                      {field("statusContext"), text(QString())}})}),
            StatusCode::Ok);
  // Profiles: Bob's first profile, reading progress, and a username claimed in one commit.
  EXPECT_EQ(commitAs(as(bob_), {Write::set(path("userProfiles/" + bob_.uid), profile())}), StatusCode::Ok);
  EXPECT_TRUE(documents_->get(path("userProfiles/" + bob_.uid), as(bob_)));
  EXPECT_EQ(commitAs(as(bob_), {Write::merge(path("userProfiles/" + bob_.uid),
                                             {{QStringLiteral("progress"), Value::map({{postId_, Value::real(0.2)}})}})}),
            StatusCode::Ok);
  EXPECT_EQ(commitAs(as(bob_), {Write::create(path(QStringLiteral("usernames/bob_b")), {{QStringLiteral("userid"), text(bob_.uid)}}),
                                updateOf("userProfiles/" + bob_.uid, "username", text(QStringLiteral("Bob_B")))}),
            StatusCode::Ok);
  EXPECT_EQ(commitAs(as(bob_), {Write::remove(path(responsePath()))}), StatusCode::Ok);
  EXPECT_EQ(documents_->get(path(postPath()))->fields.value(QStringLiteral("views")), Value::integer(1));
}

TEST_F(AccessRulesTest, EveryRuleRefusesTheWrongMemberAndSignedOutClients) {
  documents_->commit({Write::set(path("userProfiles/" + bob_.uid), profile()),
                      Write::merge(path(postPath() + "/_counter_shards_/kept"), {{"views", Value::increment(Value::integer(1))}})});
  const Caller ann = as(ann_), bob = as(bob_), out = signedOut();
  const QString annProfile = "userProfiles/" + ann_.uid, bobProfile = "userProfiles/" + bob_.uid;
  core::ValueMap hiddenPost = post(ann_);
  hiddenPost[QStringLiteral("status")] = text(QStringLiteral("hidden"));
  core::ValueMap countedPost = post(ann_);
  countedPost[QStringLiteral("views")] = Value::integer(1000);
  core::ValueMap deletedProfile = profile();
  deletedProfile[QStringLiteral("status")] = text(QStringLiteral("deleted"));
  Write twoCounters = increment(postPath(), "views");
  twoCounters.transforms.append({field("reports"), core::FieldTransform::Kind::Increment, Value::integer(1)});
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
      {"post as someone else", bob, [&](const Caller& c) { documents_->add(path("posts"), post(ann_), c); }},
      {"post signed out", out, [&](const Caller& c) { documents_->add(path("posts"), post(ann_), c); }},
      {"post not published", ann, [&](const Caller& c) { documents_->add(path("posts"), hiddenPost, c); }},
      {"post with counts", ann, [&](const Caller& c) { documents_->add(path("posts"), countedPost, c); }},
      {"response as someone else", bob, [&](const Caller& c) { documents_->add(path(postPath() + "/responses"), comment(ann_, postId_), c); }},
      {"response to another post", bob, [&](const Caller& c) { documents_->add(path(postPath() + "/responses"), comment(bob_, "elsewhere"), c); }},
      {"edit another's post", bob, commit({updateOf(postPath(), "body", text("mine now"))})},
      {"edit signed out", out, commit({updateOf(postPath(), "body", text("mine now"))})},
      {"author changes author", ann, commit({updateOf(postPath(), "author", Value::map(author(bob_, "bob")))})},
      {"author changes datePublished", ann, commit({updateOf(postPath(), "datePublished", Value::timestamp(core::Timestamp::fromMicros(0)))})},
      {"author writes a count", ann, commit({updateOf(postPath(), "views", Value::integer(99))})},
      {"author writes a translation", ann, commit({updateOf(postPath(), "bodyTranslated", Value::map({}))})},
      {"author marks post deleted", ann, commit({updateOf(postPath(), "status", text("deleted"))})},
      {"delete another's post", bob, commit({Write::remove(path(postPath()))})},
      {"delete signed out", out, commit({Write::remove(path(replyPath()))})},
      {"comment author hides own comment", bob, commit({updateOf(responsePath(), "status", text("hidden"))})},
      {"post author edits another's comment", ann, commit({updateOf(responsePath(), "body", text("edited"))})},
      {"post author sets another status", ann, commit({updateOf(responsePath(), "status", text("deleted"))})},
      {"post author deletes another's comment", ann, commit({Write::remove(path(responsePath()))})},
      {"read another's profile", bob, read(annProfile)},
      {"read a profile signed out", out, read(annProfile)},
      {"list profiles", ann, [&](const Caller& c) { documents_->runQuery(queryOf("userProfiles"), c); }},
      {"write another's profile", bob, commit({updateOf(annProfile, "displayName", text("Bob"))})},
      {"mark own profile deleted", ann, commit({updateOf(annProfile, "status", text("deleted"))})},
      {"touch own dateDeleted", ann, commit({updateOf(annProfile, "dateDeleted", Value::timestamp(core::Timestamp::fromMicros(0)))})},
      {"delete own profile", ann, commit({Write::remove(path(annProfile))})},
      {"create profile already deleted", ann, commit({Write::set(path("userProfiles/" + ann_.uid + "x"), deletedProfile)})},
      {"create own profile deleted", bob, commit({Write::remove(path(bobProfile)), Write::set(path(bobProfile), deletedProfile)})},
      {"profile with extra fields", bob, commit({updateOf(bobProfile, "isAdmin", Value::boolean(true))})},
      {"username without claim", bob, commit({updateOf(bobProfile, "username", text("Ann.Lee"))})},
      {"claim without profile", bob, commit({Write::create(path("usernames/bobby"), {{"userid", text(bob_.uid)}})})},
      {"claim for another member", bob, commit({Write::create(path("usernames/bobby"), {{"userid", text(ann_.uid)}}),
                                                updateOf(annProfile, "username", text("bobby"))})},
      {"claim with another name", bob, commit({Write::create(path("usernames/bobby"), {{"userid", text(bob_.uid)}}),
                                               updateOf(bobProfile, "username", text("robert"))})},
      {"claim upper case id", bob, commit({Write::create(path("usernames/Bobby"), {{"userid", text(bob_.uid)}}),
                                           updateOf(bobProfile, "username", text("Bobby"))})},
      {"claim signed out", out, commit({Write::create(path("usernames/bobby"), {{"userid", text(bob_.uid)}})})},
      {"take over a username", bob, commit({Write::set(path("usernames/ann.lee"), {{"userid", text(bob_.uid)}}),
                                            updateOf(bobProfile, "username", text("ann.lee"))})},
      {"release a username", ann, commit({Write::remove(path("usernames/ann.lee"))})},
      {"counter +2", bob, commit({increment(postPath(), "views", 2)})},
      {"counter set", bob, commit({Write::merge(path(postPath() + "/_counter_shards_/x"), {{"views", Value::integer(500)}})})},
      {"two counters", bob, commit({twoCounters})},
      {"two increments in one commit", bob, commit({increment(postPath(), "views"), increment(postPath(), "views")})},
      {"uncounted field", bob, commit({increment(postPath(), "likes")})},
      {"replies on a post", bob, commit({increment(postPath(), "replies")})},
      {"reports signed out", out, commit({increment(postPath(), "reports")})},
      {"remove a shard", bob, commit({Write::remove(path(postPath() + "/_counter_shards_/kept"))})},
      {"read shards", ann, [&](const Caller& c) {
         core::Query q;
         q.parent = path(postPath());
         q.collectionId = QStringLiteral("_counter_shards_");
         documents_->runQuery(q, c);
       }},
      {"unknown collection", ann, commit({Write::set(path("settings/x"), {{"a", Value::integer(1)}})})},
      {"server-only collection", ann, read("_deletedAccounts/" + ann_.uid)},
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
    EXPECT_EQ(statusOf([&] { documents_->runQuery(queryOf("posts"), caller); }), StatusCode::Unauthenticated) << what;
    EXPECT_EQ(statusOf([&] { documents_->add(path("posts"), post(ann_), caller); }), StatusCode::Unauthenticated) << what;
    EXPECT_EQ(commitAs(caller, {increment(postPath(), "views")}), StatusCode::Unauthenticated) << what;
  }
  EXPECT_EQ(snapshot(), before);
}

TEST_F(AccessRulesTest, OwnerBearerPassesOnlyWhenActingAsEmulator) {
  DocumentStore* store = documents_.get();
  documents_->setAccessPolicy(
      std::make_shared<SecurityRules>(*service_, [store](const core::ResourcePath& p) { return store->get(p); }, true));
  const Caller owner{QStringLiteral("owner")};
  EXPECT_TRUE(documents_->get(path("userProfiles/" + ann_.uid), owner));
  EXPECT_EQ(commitAs(owner, {updateOf(postPath(), "views", Value::integer(7))}), StatusCode::Ok);
  // Other clients still meet the rules.
  EXPECT_EQ(commitAs(as(bob_), {updateOf(postPath(), "views", Value::integer(8))}), StatusCode::PermissionDenied);
}

}  // namespace
}  // namespace oravel::backend::testing
