// The access rules before every read and write of the document store:
// what the app does is allowed; every rule tried by the wrong member, by a
// signed-out client or with a bad token is refused and changes nothing.
#include <QJsonDocument>
#include <QTimeZone>
#include <QUuid>

#include "backend/functions/account_deletion.h"
#include "backend/rules/content_limits.h"
#include "backend/rules/content_rules.h"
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

// Sets up a small scene for the tests: a post by Ann, a response to it by Bob and a reply to that
// by Ann. Calls on documents_ that pass a Caller meet the access rules; calls without one act as
// the server does, and the tests use them to prepare data or look at results that a client may not
// touch.
class AccessRulesTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // Bob's profile and name, written as the server would.
    core::ValueMap bobProfile = profile();
    // Bob's name has to be in his profile before he comments, since the rules compare the author
    // snippet of new content with the profile. The claim below has the lower-case form of the name
    // as its document id: "Bob.B" is held as "bob.b".
    bobProfile[profileField::kUsername] = text(QStringLiteral("Bob.B"));
    bobProfile[profileField::kDisplayName] = text(QStringLiteral("Bob B"));
    documents_->commit({Write::set(profilePath(bob_), bobProfile),
                        Write::set(doc({kUsernames, "bob.b"}), {{schema::usernameClaim::kUserId, text(bob_.uid)}})});
    // The order matters: the response's path needs the post's id, and the reply's path needs both.
    // These three are added as members, not as the server, so they also show that post() and
    // comment() build content the rules accept. The refusal tests rely on that when they spoil one
    // detail of it.
    postId_ = documents_->add(path(kPosts), post(ann_), as(ann_)).id();
    responseId_ = documents_->add(path(under(postPath(), kResponses)), comment(bob_, postId_), as(bob_)).id();
    replyId_ = documents_->add(path(under(responsePath(), kReplies)), comment(ann_, postId_, responseId_), as(ann_)).id();
  }
  // These three paths are put together from the ids on each call, so they mean something only once
  // SetUp has stored the ids. They go on naming the same place after the document there has been
  // deleted.
  QString postPath() const { return under(kPosts, postId_); }
  QString responsePath() const { return under(postPath(), kResponses, responseId_); }
  QString replyPath() const { return under(responsePath(), kReplies, replyId_); }
  // "a/b/c" from its segments.
  template <typename... Segments>
  static QString under(const Segments&... segments) {
    // A segment may itself be a path: under(postPath(), kResponses) just puts one more slash and
    // name behind the post's path.
    return QStringList{QString(segments)...}.join(u'/');
  }
  // A shard write as the app makes it: a new random UUID for every increment.
  static Write increment(const QString& counted, const QString& counter, qint64 by = 1) {
    return incrementAt(under(counted, kCounterShards, QUuid::createUuid().toString(QUuid::WithoutBraces)), counter, by);
  }
  // Takes the shard's full path, so that tests can try shard ids which increment() would not make.
  // The write is a merge, so the shard need not exist beforehand, and it carries a transform
  // instead of a fixed number.
  static Write incrementAt(const QString& shard, const QString& counter, qint64 by = 1) {
    return Write::merge(path(shard), {{counter, Value::increment(Value::integer(by))}});
  }
  // Works on its own copy of the write and hands that back. False asks that the document be
  // absent, true that it be present; a false on a stored document ends in AlreadyExists once the
  // rules have let the caller through.
  static Write withExists(Write write, bool exists) {
    write.precondition.exists = exists;
    return write;
  }
  // Counts from the fixture's clock, which advanceSeconds moves, not from the computer's. nowMs_
  // is in milliseconds and Timestamp wants microseconds, hence the last factor: -4 minutes is
  // -240,000 ms, or -240,000,000 microseconds.
  Value minutesFromNow(qint64 minutes) const {
    return Value::timestamp(core::Timestamp::fromMicros((nowMs_ + minutes * 60 * 1000) * 1000));
  }
  // All the writes go into one commit, so rules that look at writes together, such as a username
  // and its claim, see the whole list. The outcome comes back as a code, which lets a test compare
  // a refusal as easily as a success.
  StatusCode commitAs(const Caller& caller, const QList<Write>& writes) {
    return statusOf([&] { documents_->commit(writes, caller); });
  }
  // Changes a single field. The name is parsed as a field path, so a dot in it would lead into a
  // map.
  Write updateOf(const QString& document, const QString& name, const Value& value) const {
    return Write::update(path(document), {{core::FieldPath::parse(name), value}});
  }
  // Leaves the parent unset, which fits top-level collections; a query for shards under a post has
  // to set its own parent.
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
  // A view may be counted by a signed-out client. The reports and responses counters below need a
  // member; the table of refusals tries reports without one.
  EXPECT_EQ(commitAs(anyone, {increment(postPath(), postField::kViews)}), StatusCode::Ok);
  EXPECT_EQ(commitAs(as(bob_), {increment(postPath(), postField::kReports)}), StatusCode::Ok);
  EXPECT_EQ(commitAs(as(bob_), {increment(postPath(), postField::kResponses)}), StatusCode::Ok);
  // Author edits: a post's text fields, a comment's body and date.
  EXPECT_EQ(commitAs(as(ann_), {Write::update(path(postPath()), {{field(postField::kTitle), text(QStringLiteral("New title"))},
                                                                  {field(content::kBody), text(QStringLiteral("Edited"))},
                                                                  {field(content::kStatus), text(status::kPublished)},
                                                                  {field(content::kStatusContext), text(QString())}})}),
            StatusCode::Ok);
  // Bob may change the text of his own response. Its status is another matter: that belongs to the
  // author of the post above it, as the next commits show.
  EXPECT_EQ(commitAs(as(bob_), {updateOf(responsePath(), content::kBody, text(QStringLiteral("Edited too")))}), StatusCode::Ok);
  // The post's author collapses and restores comments under it.
  EXPECT_EQ(commitAs(as(ann_), {Write::update(path(responsePath()), {{field(content::kStatus), text(status::kHidden)},
                                                                      {field(content::kStatusContext), text(QStringLiteral("spamming"))}})}),
            StatusCode::Ok);
  EXPECT_EQ(commitAs(as(ann_), {Write::update(path(responsePath()), {{field(content::kStatus), text(status::kPublished)},
                                                                      {field(content::kStatusContext), text(QString())}})}),
            StatusCode::Ok);
  // Profiles: Carol's first profile, Bob's reading progress, and a username claimed in one commit.
  const Member carol = member(QStringLiteral("carol@example.org"));
  // member() gives Carol an account but no profile, so this write creates it. Until a profile
  // exists a member cannot post, which the table of refusals checks with another Carol.
  EXPECT_EQ(commitAs(as(carol), {Write::set(profilePath(carol), profile())}), StatusCode::Ok);
  EXPECT_TRUE(documents_->get(profilePath(carol), as(carol)));
  // A merge, so that the progress entry is added without replacing the rest of Bob's profile.
  EXPECT_EQ(commitAs(as(bob_), {Write::merge(path(under(kUserProfiles, bob_.uid)),
                                             {{profileField::kProgress, Value::map({{postId_, Value::real(0.2)}})}})}),
            StatusCode::Ok);
  // The claim and the new profile name have to arrive in one commit; the table of refusals tries
  // either half alone. The claim's id is the lower-case form of the name. Nothing here removes the
  // claim on "bob.b", yet it must be gone afterwards, so the release comes from the store's side.
  EXPECT_EQ(commitAs(as(bob_), {Write::create(path(under(kUsernames, "bob_b")), {{schema::usernameClaim::kUserId, text(bob_.uid)}}),
                                updateOf(under(kUserProfiles, bob_.uid), profileField::kUsername, text(QStringLiteral("Bob_B")))}),
            StatusCode::Ok);
  // A member reports a comment: one more on the comment's own reports count.
  EXPECT_EQ(commitAs(as(bob_), {increment(responsePath(), postField::kReports)}), StatusCode::Ok);
  EXPECT_EQ(commitAs(as(ann_), {increment(replyPath(), postField::kReports)}), StatusCode::Ok);
  // Deleting a comment takes it off its post's count in the same commit.
  EXPECT_EQ(commitAs(as(bob_), {Write::remove(path(responsePath()))}), StatusCode::Ok);
  // Adding a response does not count it; the increment further up did, from 0 to 1. The deletion
  // then takes that one off. If either step counted twice, or the deletion not at all, this would
  // not be 0.
  EXPECT_EQ(documents_->get(path(postPath()))->fields.value(postField::kResponses), Value::integer(0));
  EXPECT_EQ(documents_->get(path(postPath()))->fields.value(postField::kViews), Value::integer(1));
  // The rename released Bob's old name.
  EXPECT_FALSE(documents_->get(path(under(kUsernames, "bob.b"))));
  // A post written a little before or after the server's clock (the app stores whole seconds).
  for (const qint64 minutes : {-4, 4}) {
    // Four minutes either way are accepted, while the table of refusals has a post dated an hour
    // back. A stricter check would turn away members whose clocks run slightly off.
    core::ValueMap early = post(ann_);
    early[content::kDatePublished] = minutesFromNow(minutes);
    EXPECT_EQ(statusOf([&] { documents_->add(path(kPosts), early, as(ann_)); }), StatusCode::Ok) << minutes;
  }
  // After a change of display name, an edit carries the author's new snippet.
  documents_->commit({updateOf(under(kUserProfiles, ann_.uid), profileField::kDisplayName, text(QStringLiteral("Ann L.")))});
  // snippetOf(ann_) is called after the change of name, because the rules compare the snippet with
  // the profile as it is now. The response above this reply has been deleted by this point; the
  // reply is still stored, and its author can still edit it.
  EXPECT_EQ(commitAs(as(ann_), {Write::update(path(replyPath()), {{field(content::kAuthor), Value::map(snippetOf(ann_))},
                                                                   {field(content::kBody), text(QStringLiteral("Edited"))},
                                                                   {field(content::kDateModified), minutesFromNow(0)}})}),
            StatusCode::Ok);
}

TEST_F(AccessRulesTest, EveryRuleRefusesTheWrongMemberAndSignedOutClients) {
  // Prepares, as the server, what the rows need. The shard gets the fixed id "kept" so that the
  // row "remove a shard" can name it; increment() picks random ids that the test would not know.
  // Through the rules such an id would be refused, as it is not a UUID.
  documents_->commit({Write::set(path(under(kUserProfiles, bob_.uid)), profile()),
                      Write::merge(path(under(postPath(), kCounterShards, "kept")), {{postField::kViews, Value::increment(Value::integer(1))}})});
  const Caller ann = as(ann_), bob = as(bob_), out = signedOut();
  const QString annProfile = under(kUserProfiles, ann_.uid), bobProfile = under(kUserProfiles, bob_.uid);
  // The spoiled documents from here on each begin as a valid post or profile and depart from it in
  // one respect. That ties a refusal to the rule under test. When a new rule changes what a valid
  // post is, post() has to follow, or these rows would pass for the wrong reason.
  core::ValueMap hiddenPost = post(ann_);
  hiddenPost[content::kStatus] = text(status::kHidden);
  core::ValueMap countedPost = post(ann_);
  countedPost[postField::kViews] = Value::integer(1000);
  core::ValueMap deletedProfile = profile();
  deletedProfile[profileField::kStatus] = text(status::kDeleted);
  // A post carrying someone else's name, or a date that is not now.
  const auto postWith = [this](const QString& key, const Value& value) {
    core::ValueMap p = post(ann_);
    // A null value means "leave the field out" here: noAuthor and noDate pass Value() and get a
    // post without the key, not one that holds null.
    if (value.kind() == Value::Kind::Null) p.remove(key);
    else p[key] = value;
    return p;
  };
  // Starts from Ann's true snippet and sets one key. With a known key that replaces her name by
  // another's; with "isAdmin" it adds a key that does not belong there.
  const auto snippetWith = [this](const QString& key, const Value& value) {
    core::ValueMap snippet = snippetOf(ann_);
    snippet[key] = value;
    return Value::map(snippet);
  };
  const core::ValueMap othersName = postWith(content::kAuthor, snippetWith(schema::snippet::kUsername, text("Bob.B")));
  const core::ValueMap othersDisplayName = postWith(content::kAuthor, snippetWith(schema::snippet::kDisplayName, text("Bob B")));
  const core::ValueMap extraSnippetKey = postWith(content::kAuthor, snippetWith("isAdmin", Value::boolean(true)));
  const core::ValueMap noAuthor = postWith(content::kAuthor, Value());
  const core::ValueMap farAhead = postWith(content::kDatePublished, Value::timestamp(core::Timestamp::fromDateTime(
                                                                        QDateTime(QDate(9999, 12, 31), QTime(0, 0), QTimeZone::utc()))));
  const core::ValueMap dateMap = postWith(content::kDatePublished, Value::map({{"seconds", Value::integer(253402214400)}}));
  // The accepted test goes four minutes back; sixty lie well outside what the rules take for now.
  const core::ValueMap hourOld = postWith(content::kDatePublished, minutesFromNow(-60));
  const core::ValueMap noDate = postWith(content::kDatePublished, Value());
  const core::ValueMap titleMap = postWith(postField::kTitle, Value::map({{"en", text("A light")}}));
  const Member carol = member(QStringLiteral("carol@example.org"));
  // Nothing is ever stored under "gone", so these stand for parents and targets that do not exist.
  const QString missingPost = under(kPosts, "gone"), missingResponse = under(postPath(), kResponses, "gone");
  const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
  // One write to one shard with two transforms. The row "two increments in one commit" is the
  // other way to count twice: two writes to two shards, each fine by itself.
  Write twoCounters = increment(postPath(), postField::kViews);
  twoCounters.transforms.append({field(postField::kReports), core::FieldTransform::Kind::Increment, Value::integer(1)});
  // The caller is kept apart from the attempt and handed to it when the row runs, so the same kind
  // of attempt can be listed for a member and for a signed-out client.
  struct Row {
    const char* what;
    Caller caller;
    std::function<void(const Caller&)> attempt;
  };
  // Returns a callable that runs later, in the loop over the rows. It holds its own copy of the
  // writes, because the list given here is gone by then.
  const auto commit = [this](QList<Write> writes) {
    return [this, writes](const Caller& c) { documents_->commit(writes, c); };
  };
  const auto read = [this](const QString& p) { return [this, p](const Caller& c) { documents_->get(path(p), c); }; };
  // Rows pass the limit plus one, the smallest size that must be refused. For a title that is 101
  // characters.
  const auto longer = [&](const QString& key, int size) { return postWith(key, text(QString(size, u'x'))); };
  // Builds a post with a complete experience, then changes one key inside one of its two parts.
  // The nested maps are local copies, so the changed part has to be put back into experience, and
  // experience back into the post; without those two steps the post would go out unchanged.
  const auto storyWith = [&](const QString& part, const QString& key, const Value& value) {
    core::ValueMap p = post(ann_);
    p[postField::kExperience] = Value::map({{schema::experience::kPlaceAddress, Value::map({{schema::placeAddress::kDescription, text("here")}})},
                                            {schema::experience::kDateTime, Value::map({{schema::dateTime::kDescription, text("now")}})}});
    core::ValueMap experience = p[postField::kExperience].toMap();
    core::ValueMap inner = experience[part].toMap();
    inner[key] = value;
    experience[part] = Value::map(inner);
    p[postField::kExperience] = Value::map(experience);
    return p;
  };
  const auto addPost = [this](const core::ValueMap& fields) {
    return [this, fields](const Caller& c) { documents_->add(path(kPosts), fields, c); };
  };
  // Each claim would do together with a matching profile update. The row that uses both sends two
  // complete pairs in one commit, so what is refused there is the second name, not a missing half.
  const Write claimBob1 = Write::create(path(under(kUsernames, "bob1")), {{schema::usernameClaim::kUserId, text(bob_.uid)}});
  const Write claimBob2 = Write::create(path(under(kUsernames, "bob2")), {{schema::usernameClaim::kUserId, text(bob_.uid)}});
  // Each row must end in PermissionDenied. Some differ from an allowed write by very little. The
  // Kelvin sign, for instance, turns into a plain "k" in lower case, so that name would fit the
  // claim "kate" if lower-casing were the whole comparison. The -1 rows use counters that the same
  // callers may raise, or try to, which shows that going down has a rule of its own.
  const QList<Row> rows{
      {"post with an id the client chose", ann, commit({Write::create(path(under(kPosts, "chosen")), post(ann_))})},
      {"post set at a chosen id", ann, commit({Write::set(path(under(kPosts, "chosen")), post(ann_))})},
      {"title of 101 characters", ann, addPost(longer(postField::kTitle, ContentLimits::kTitle + 1))},
      {"post body of 12,001 characters", ann, addPost(longer(content::kBody, ContentLimits::kPostBody + 1))},
      {"post body of 1,000,000 characters", ann, addPost(longer(content::kBody, 1000000))},
      {"attribution of 401 characters", ann, addPost(longer(content::kAttribution, ContentLimits::kAttribution + 1))},
      {"where of 251 characters", ann, addPost(storyWith(schema::experience::kPlaceAddress, schema::placeAddress::kDescription,
                                                         text(QString(ContentLimits::kWhere + 1, u'x'))))},
      {"when of 81 characters", ann, addPost(storyWith(schema::experience::kDateTime, schema::dateTime::kDescription,
                                                       text(QString(ContentLimits::kWhen + 1, u'x'))))},
      {"where and when stuffed elsewhere", ann, addPost(storyWith(schema::experience::kPlaceAddress, schema::placeAddress::kAddress,
                                                                  text(QString(ContentLimits::kExperience, u'x'))))},
      {"response body of 2,501 characters", bob, [&](const Caller& c) {
         // Built from a valid comment by Bob, who is also the caller, so neither the author nor
         // the post it names can be the cause of the refusal.
         core::ValueMap r = comment(bob_, postId_);
         r[content::kBody] = text(QString(ContentLimits::kCommentBody + 1, u'x'));
         documents_->add(path(under(postPath(), kResponses)), r, c);
       }},
      {"edit makes the body too long", ann, commit({updateOf(postPath(), content::kBody, text(QString(ContentLimits::kPostBody + 1, u'x')))})},
      {"collapse with a huge reason", ann, commit({Write::update(path(responsePath()), {{field(content::kStatus), text(status::kHidden)},
                                                                                        {field(content::kStatusContext), text(QString(ContentLimits::kStatusContext + 1, u'x'))}})})},
      {"display name of 61 characters", bob, commit({updateOf(bobProfile, profileField::kDisplayName, text(QString(61, u'x')))})},
      {"responses -1 without a deletion", bob, commit({increment(postPath(), postField::kResponses, -1)})},
      {"replies -1 without a deletion", ann, commit({increment(responsePath(), schema::comment::kReplies, -1)})},
      {"two claims in one commit", bob, commit({claimBob1, updateOf(bobProfile, profileField::kUsername, text("bob1")),
                                                claimBob2, updateOf(bobProfile, profileField::kUsername, text("bob2"))})},
      {"username with the Kelvin sign", bob, commit({Write::create(path(under(kUsernames, "kate")), {{schema::usernameClaim::kUserId, text(bob_.uid)}}),
                                                     updateOf(bobProfile, profileField::kUsername, text(QStringLiteral("\u212Aate")))})},
      {"list usernames signed out", out, [&](const Caller& c) { documents_->runQuery(queryOf(kUsernames), c); }},
      {"list usernames", bob, [&](const Caller& c) { documents_->runQuery(queryOf(kUsernames), c); }},
      {"post as someone else", bob, [&](const Caller& c) { documents_->add(path(kPosts), post(ann_), c); }},
      {"post signed out", out, [&](const Caller& c) { documents_->add(path(kPosts), post(ann_), c); }},
      {"post not published", ann, [&](const Caller& c) { documents_->add(path(kPosts), hiddenPost, c); }},
      {"post with counts", ann, [&](const Caller& c) { documents_->add(path(kPosts), countedPost, c); }},
      {"post under another's username", ann, [&](const Caller& c) { documents_->add(path(kPosts), othersName, c); }},
      {"post under another's display name", ann, [&](const Caller& c) { documents_->add(path(kPosts), othersDisplayName, c); }},
      {"author snippet with more keys", ann, [&](const Caller& c) { documents_->add(path(kPosts), extraSnippetKey, c); }},
      {"post by a member without a profile", as(carol), [&](const Caller& c) { documents_->add(path(kPosts), post(carol), c); }},
      {"post without author signed out", out, [&](const Caller& c) { documents_->add(path(kPosts), noAuthor, c); }},
      {"post without author", ann, [&](const Caller& c) { documents_->add(path(kPosts), noAuthor, c); }},
      {"datePublished 9999-12-31", ann, [&](const Caller& c) { documents_->add(path(kPosts), farAhead, c); }},
      {"datePublished a map", ann, [&](const Caller& c) { documents_->add(path(kPosts), dateMap, c); }},
      {"datePublished an hour ago", ann, [&](const Caller& c) { documents_->add(path(kPosts), hourOld, c); }},
      {"post without datePublished", ann, [&](const Caller& c) { documents_->add(path(kPosts), noDate, c); }},
      {"post title a map", ann, [&](const Caller& c) { documents_->add(path(kPosts), titleMap, c); }},
      {"response under another's name", bob, [&](const Caller& c) {
         core::ValueMap r = comment(bob_, postId_);
         // The id in this snippet is Bob's own and just the name is Ann's, so a check of the id
         // alone would let it through.
         r[content::kAuthor] = Value::map(author(bob_, "Ann.Lee"));
         documents_->add(path(under(postPath(), kResponses)), r, c);
       }},
      {"response as someone else", bob, [&](const Caller& c) { documents_->add(path(under(postPath(), kResponses)), comment(ann_, postId_), c); }},
      {"response to another post", bob, [&](const Caller& c) { documents_->add(path(under(postPath(), kResponses)), comment(bob_, "elsewhere"), c); }},
      {"edit another's post", bob, commit({updateOf(postPath(), content::kBody, text("mine now"))})},
      {"edit signed out", out, commit({updateOf(postPath(), content::kBody, text("mine now"))})},
      {"author changes author", ann, commit({updateOf(postPath(), content::kAuthor, Value::map(author(bob_, "bob")))})},
      {"author changes datePublished", ann, commit({updateOf(postPath(), content::kDatePublished, Value::timestamp(core::Timestamp::fromMicros(0)))})},
      {"author writes a count", ann, commit({updateOf(postPath(), postField::kViews, Value::integer(99))})},
      {"author writes a translation", ann, commit({updateOf(postPath(), content::kBodyTranslated, Value::map({}))})},
      {"author marks post deleted", ann, commit({updateOf(postPath(), content::kStatus, text(status::kDeleted))})},
      {"author renames themself in a post", ann, commit({updateOf(postPath(), content::kAuthor, snippetWith(schema::snippet::kUsername, text("Bob.B")))})},
      {"edit turns title into a map", ann, commit({updateOf(postPath(), postField::kTitle, Value::map({{"x", text("y")}}))})},
      {"edit turns body into a number", ann, commit({updateOf(postPath(), content::kBody, Value::integer(7))})},
      {"edit removes the title", ann, commit({updateOf(postPath(), postField::kTitle, Value())})},
      {"edit sets dateModified to text", ann, commit({updateOf(postPath(), content::kDateModified, text("tomorrow"))})},
      {"comment edit turns body into a map", bob, commit({updateOf(responsePath(), content::kBody, Value::map({}))})},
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
      {"counter +20", bob, commit({increment(postPath(), postField::kViews, 20)})},
      {"views -1 signed out", out, commit({increment(postPath(), postField::kViews, -1)})},
      {"views -1", bob, commit({increment(postPath(), postField::kViews, -1)})},
      {"reports -1", bob, commit({increment(postPath(), postField::kReports, -1)})},
      {"responses -1 signed out", out, commit({increment(postPath(), postField::kResponses, -1)})},
      {"shard under a missing post", out, commit({increment(missingPost, postField::kViews)})},
      {"shard under a missing response", bob, commit({increment(missingResponse, schema::comment::kReplies)})},
      {"shard id of 1,400 bytes", out, commit({incrementAt(under(postPath(), kCounterShards, QString(1400, u'a')), postField::kViews)})},
      {"shard id not a UUID", out, commit({incrementAt(under(postPath(), kCounterShards, DocumentStore::newDocumentId()), postField::kViews)})},
      {"shard id an upper-case UUID", out, commit({incrementAt(under(postPath(), kCounterShards, uuid.toUpper()), postField::kViews)})},
      {"shard under a reply", ann, commit({increment(replyPath(), schema::comment::kReplies)})},
      {"views on a reply", ann, commit({increment(replyPath(), postField::kViews)})},
      {"responses on a response", bob, commit({increment(responsePath(), postField::kResponses)})},
      {"comment report signed out", out, commit({increment(responsePath(), postField::kReports)})},
      {"comment report taken back", bob, commit({increment(replyPath(), postField::kReports, -1)})},
      {"comment report +2", bob, commit({increment(responsePath(), postField::kReports, 2)})},
      {"shard under a profile", ann, commit({increment(under(kUserProfiles, ann_.uid), postField::kViews)})},
      {"remove a shard", bob, commit({Write::remove(path(under(postPath(), kCounterShards, "kept")))})},
      {"read shards", ann, [&](const Caller& c) {
         // Shards lie below a document, so this query needs a parent, which queryOf() leaves out.
         // Ann wrote the post, and even so she may not read its shards.
         core::Query q;
         q.parent = path(postPath());
         q.collectionId = kCounterShards;
         documents_->runQuery(q, c);
       }},
      {"unknown collection", ann, commit({Write::set(path("settings/x"), {{"a", Value::integer(1)}})})},
      // Whether a closed document exists shows in no answer: rules come before preconditions.
      {"create over a closed profile signed out", out, commit({withExists(Write::set(path(annProfile), profile()), false)})},
      {"update a missing profile signed out", out, commit({withExists(updateOf(under(kUserProfiles, "nobody"), profileField::kDisplayName, text("x")), true)})},
      {"delete a missing profile signed out", out, commit({Write::remove(path(under(kUserProfiles, "nobody")))})},
      {"delete a missing post", ann, commit({Write::remove(path(missingPost))})},
      {"deletion mark exists?", out, commit({withExists(Write::set(path(under(kDeletedAccounts, ann_.uid)), {}), false)})},
      {"server-only collection", ann, read(under(kDeletedAccounts, ann_.uid))},
  };
  // Taken after all the preparation and compared once, behind the loop. As long as each row is
  // refused, later rows meet the same data as the first. If one gets through, the rows after it
  // may fail because of it, so start with the first failure.
  const QString before = snapshot();
  for (const Row& row : rows) {
    const StatusCode status = statusOf([&] { row.attempt(row.caller); });
    EXPECT_EQ(status, StatusCode::PermissionDenied) << row.what;
  }
  EXPECT_EQ(snapshot(), before);
}

TEST_F(AccessRulesTest, ARefusalLooksTheSameWhetherTheDocumentExistsOrNot) {
  // Gives the collection of deletion marks one stored document, Bob's. Ann has none, which
  // supplies the missing half of that pair.
  documents_->commit({Write::set(path(under(kDeletedAccounts, bob_.uid)), {{"at", Value::integer(1)}})});
  // A precondition on the update time is one more way to ask whether a document is there, since
  // the answer could differ between a stored and an absent one.
  core::Precondition stale;
  stale.updateTime = core::Timestamp::fromMicros(1);
  struct Probe {
    const char* what;
    // Takes the path as an argument, so the very same write goes to the stored and to the missing
    // document of a pair.
    std::function<Write(const QString& document)> write;
  };
  // If preconditions were checked before the rules, these writes could answer differently for a
  // stored and a missing document, for example that it already exists or was not found. That would
  // tell a client what it may not read.
  const QList<Probe> probes{
      {"create", [this](const QString& d) { return withExists(Write::set(path(d), {{"a", Value::integer(1)}}), false); }},
      {"update if it exists", [this](const QString& d) { return withExists(updateOf(d, "a", Value::integer(1)), true); }},
      {"update at a time", [&](const QString& d) {
         Write w = updateOf(d, "a", Value::integer(1));
         w.precondition = stale;
         return w;
       }},
      {"delete", [](const QString& d) { return Write::remove(path(d)); }},
      {"delete if it exists", [](const QString& d) { return withExists(Write::remove(path(d)), true); }},
  };
  // Pairs of one stored and one missing document no signed-out client may write.
  const QList<QPair<QString, QString>> closed{
      {under(kUserProfiles, bob_.uid), under(kUserProfiles, "nobody")},
      {under(kDeletedAccounts, bob_.uid), under(kDeletedAccounts, ann_.uid)},
      {under(kUsernames, "ann.lee"), under(kUsernames, "nobody")},
  };
  const QString before = snapshot();
  for (const Probe& probe : probes) {
    for (const auto& [stored, missing] : closed) {
      // Five probes on three pairs make thirty commits. Both answers are compared with
      // PermissionDenied and not just with each other; two equal answers of another kind would not
      // do.
      const StatusCode onStored = commitAs(signedOut(), {probe.write(stored)});
      const StatusCode onMissing = commitAs(signedOut(), {probe.write(missing)});
      EXPECT_EQ(onStored, StatusCode::PermissionDenied) << probe.what << " " << stored.toStdString();
      EXPECT_EQ(onMissing, StatusCode::PermissionDenied) << probe.what << " " << missing.toStdString();
    }
  }
  EXPECT_EQ(snapshot(), before);
  // A caller the rules let through still meets the precondition.
  const core::ValueMap bobsProfile = documents_->get(profilePath(bob_))->fields;
  // Bob may write his own profile, and he sends it back unchanged, so the rules have no objection.
  // The document exists while the write asks for its absence, and that is what he is told. The
  // order is therefore rules first, preconditions second.
  EXPECT_EQ(commitAs(as(bob_), {withExists(Write::set(profilePath(bob_), bobsProfile), false)}), StatusCode::AlreadyExists);
}

TEST_F(AccessRulesTest, TheAuthorCheckRefusesAMissingIdOnItsOwn) {
  const core::ValueMap byAnn{{content::kAuthor, Value::map(author(ann_, "Ann.Lee"))}};
  // Here there is no id to compare with. A signed-out caller has none either, and two missing ids
  // must not count as equal, or content without an author would belong to anyone who is signed
  // out.
  const core::ValueMap idless{{content::kAuthor, Value::map({{schema::snippet::kUsername, text("x")}})}};
  const core::ValueMap emptyId{{content::kAuthor, Value::map({{schema::snippet::kId, text(QString())}})}};
  const core::ValueMap textAuthor{{content::kAuthor, text(ann_.uid)}};
  struct Case {
    const char* what;
    core::ValueMap fields;
    // No value means signed out. That is kept apart from an empty id, which has its own case and
    // is no author either, even where the stored id is empty too.
    std::optional<QString> uid;
    bool author;
  };
  const QList<Case> cases{
      {"the author", byAnn, ann_.uid, true},
      {"another member", byAnn, bob_.uid, false},
      {"signed out", byAnn, std::nullopt, false},
      {"no author field, signed out", {}, std::nullopt, false},
      {"no author field", {}, ann_.uid, false},
      {"no id, signed out", idless, std::nullopt, false},
      {"empty id, empty caller", emptyId, QString(), false},
      {"author as text", textAuthor, ann_.uid, false},
  };
  // Asks the rule directly, without the store, so that a refusal by some other rule cannot hide a
  // wrong answer.
  for (const Case& c : cases) EXPECT_EQ(ContentRules::writtenBy(c.fields, c.uid), c.author) << c.what;
}

TEST_F(AccessRulesTest, EachClientHasAShareOfCounterWrites) {
  DocumentStore* store = documents_.get();
  // Swaps in rules with a share of three shard writes a minute. They look documents up without a
  // caller, so they can see what the client itself may not. The look-up holds a bare pointer, so
  // these rules must not be used once documents_ is gone. Time comes from nowMs_, which lets
  // advanceSeconds move the window.
  documents_->setAccessPolicy(std::make_shared<SecurityRules>(
      *service_, [store](const core::ResourcePath& p) { return store->get(p); }, false, [this] { return nowMs_.load(); },
      RuleSettings{.shardWritesPerMinute = 3}));
  Caller first = signedOut(), second = signedOut();
  // The origin is what tells one client from another here. Both addresses come from ranges
  // reserved for documentation.
  first.origin = QStringLiteral("198.51.100.7");
  second.origin = QStringLiteral("203.0.113.9");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(commitAs(first, {increment(postPath(), postField::kViews)}), StatusCode::Ok) << i;
  const QString before = snapshot();
  EXPECT_EQ(commitAs(first, {increment(postPath(), postField::kViews)}), StatusCode::ResourceExhausted);
  // Signing in does not buy a fresh share from the same client.
  first.bearerToken = bob_.idToken;
  // Same origin, now with Bob's token and another counter: the share belongs to the client and
  // covers its shard writes together, whatever they count.
  EXPECT_EQ(commitAs(first, {increment(postPath(), postField::kReports)}), StatusCode::ResourceExhausted);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(commitAs(second, {increment(postPath(), postField::kViews)}), StatusCode::Ok);
  advanceSeconds(60);
  // A minute later the share is free again. Bob's token is still on first, and has to be, since
  // reports are not open to signed-out clients.
  EXPECT_EQ(commitAs(first, {increment(postPath(), postField::kReports)}), StatusCode::Ok);
  // Three views came from the first client and one from the second. The refused fourth left no
  // trace, and the other writes concerned reports.
  EXPECT_EQ(documents_->get(path(postPath()))->fields.value(postField::kViews), Value::integer(4));
}

TEST_F(AccessRulesTest, BadTokensAreUnauthenticatedEvenForPublicReads) {
  // This token is good at the moment; it expires through the hour that is added further down.
  const QString expired = ann_.idToken;
  // Carol's old token, revoked by her password change.
  const Member carol = member(QStringLiteral("carol@example.org"));
  call(QStringLiteral("update"), {{"idToken", carol.idToken}, {"password", "a new horse 2"}});
  // Bob's token with Ann's id put in, under Bob's signature.
  QStringList parts = bob_.idToken.split(u'.');
  QJsonObject claims = QJsonDocument::fromJson(QByteArray::fromBase64(parts[1].toLatin1(), QByteArray::Base64UrlEncoding)).object();
  claims["sub"] = ann_.uid;
  claims["user_id"] = ann_.uid;
  // Encoded as the token format asks: compact JSON in base64url without padding. The altered token
  // can thus still be read as a token.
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
    // Signed-out clients may list posts and count views, as the first test shows. A bad token is
    // nevertheless not treated as no token: the caller is told to authenticate instead of being
    // served as a stranger.
    EXPECT_EQ(statusOf([&] { documents_->runQuery(queryOf(kPosts), caller); }), StatusCode::Unauthenticated) << what;
    EXPECT_EQ(statusOf([&] { documents_->add(path(kPosts), post(ann_), caller); }), StatusCode::Unauthenticated) << what;
    EXPECT_EQ(commitAs(caller, {increment(postPath(), postField::kViews)}), StatusCode::Unauthenticated) << what;
  }
  EXPECT_EQ(snapshot(), before);
}

TEST_F(AccessRulesTest, OwnerBearerPassesOnlyWhenActingAsEmulator) {
  DocumentStore* store = documents_.get();
  // The last argument is true here and false in the other policies of these tests. It makes the
  // plain word "owner" a valid bearer, which the test above sees refused as Unauthenticated.
  documents_->setAccessPolicy(
      std::make_shared<SecurityRules>(*service_, [store](const core::ResourcePath& p) { return store->get(p); }, true));
  const Caller owner{QStringLiteral("owner")};
  // Neither step is open to an ordinary member: reading a profile that is not one's own, and
  // writing a count directly instead of through a shard.
  EXPECT_TRUE(documents_->get(path(under(kUserProfiles, ann_.uid)), owner));
  EXPECT_EQ(commitAs(owner, {updateOf(postPath(), postField::kViews, Value::integer(7))}), StatusCode::Ok);
  // Other clients still meet the rules.
  EXPECT_EQ(commitAs(as(bob_), {updateOf(postPath(), postField::kViews, Value::integer(8))}), StatusCode::PermissionDenied);
}

// Rules with small shares, for tests that use them up.
class LimitedRulesTest : public AccessRulesTest {
 protected:
  // Call this before the writes that are to be counted. It installs a new set of rules, and those
  // start with full shares: what SetUp wrote for Ann and Bob does not count against them.
  void limit(const RuleSettings& settings) {
    DocumentStore* store = documents_.get();
    documents_->setAccessPolicy(std::make_shared<SecurityRules>(
        *service_, [store](const core::ResourcePath& p) { return store->get(p); }, false, [this] { return nowMs_.load(); },
        settings));
  }
  // Adds up the shards as the server, since clients may not read them. Tests compare the sum with
  // the count on the document itself, as the two have to agree after a deletion.
  qint64 shardSum(const QString& counted, const QString& counter) {
    core::Query q;
    q.parent = path(counted);
    q.collectionId = kCounterShards;
    qint64 sum = 0;
    for (const auto& shard : documents_->runQuery(q)) sum += shard.fields.value(counter).toInteger();
    return sum;
  }
};

TEST_F(LimitedRulesTest, ACommentsCountGoesDownOnlyWithItsDeletion) {
  // Both counts are raised to 1 first. The decrements below are then refused although there is
  // something to take off, so the refusal cannot be put down to a count of zero.
  ASSERT_EQ(commitAs(as(bob_), {increment(postPath(), postField::kResponses)}), StatusCode::Ok);
  ASSERT_EQ(commitAs(as(ann_), {increment(responsePath(), schema::comment::kReplies)}), StatusCode::Ok);
  const QString before = snapshot();
  EXPECT_EQ(commitAs(as(bob_), {increment(postPath(), postField::kResponses, -1)}), StatusCode::PermissionDenied);
  EXPECT_EQ(commitAs(as(ann_), {increment(responsePath(), schema::comment::kReplies, -1)}), StatusCode::PermissionDenied);
  EXPECT_EQ(snapshot(), before);

  // Ann deletes her reply: the response's count follows, as the sum of its shards.
  ASSERT_EQ(commitAs(as(ann_), {Write::remove(path(replyPath()))}), StatusCode::Ok);
  // The count was 1 and the deletion took one off, although the commit held no counter write. The
  // shards must add up to the same 0; otherwise the count on the document and its shards would
  // drift apart.
  EXPECT_EQ(documents_->get(path(responsePath()))->fields.value(schema::comment::kReplies), Value::integer(0));
  EXPECT_EQ(shardSum(responsePath(), schema::comment::kReplies), 0);
  // Deleting it again (a delete of what is not there has no author) takes nothing off.
  EXPECT_EQ(commitAs(as(ann_), {Write::remove(path(replyPath()))}), StatusCode::PermissionDenied);
  EXPECT_EQ(documents_->get(path(responsePath()))->fields.value(schema::comment::kReplies), Value::integer(0));
  // Bob deletes his response: the post's count follows.
  ASSERT_EQ(commitAs(as(bob_), {Write::remove(path(responsePath()))}), StatusCode::Ok);
  EXPECT_EQ(documents_->get(path(postPath()))->fields.value(postField::kResponses), Value::integer(0));
  EXPECT_EQ(shardSum(postPath(), postField::kResponses), 0);
}

TEST_F(LimitedRulesTest, ADeletedPostsIdCannotBeTakenOver) {
  ASSERT_EQ(commitAs(as(ann_), {Write::remove(path(postPath()))}), StatusCode::Ok);
  // Bob's response stays under the deleted post's id; nobody may put a post back there.
  const QString before = snapshot();
  const QString gone = postPath();
  // Bob's try is a create and Ann's a set, so both ways of writing to a chosen id are covered.
  // Having written the deleted post gives Ann no claim to its id.
  EXPECT_EQ(commitAs(as(bob_), {Write::create(path(gone), post(bob_))}), StatusCode::PermissionDenied);
  EXPECT_EQ(commitAs(as(ann_), {Write::set(path(gone), post(ann_))}), StatusCode::PermissionDenied);
  EXPECT_EQ(snapshot(), before);
  // A new post gets a new id.
  EXPECT_NE(documents_->add(path(kPosts), post(bob_), as(bob_)).id(), postId_);
}

TEST_F(LimitedRulesTest, ContentWritesAreLimitedPerMemberAndPerOrigin) {
  // The two shares are chosen so that each can be reached separately: one member alone meets the
  // three, and two members behind one origin meet the five.
  limit({.contentWritesPerMemberPerMinute = 3, .contentWritesPerOriginPerMinute = 5});
  Caller ann = as(ann_), bob = as(bob_);
  ann.origin = QStringLiteral("198.51.100.7");
  bob.origin = QStringLiteral("198.51.100.7");
  for (int i = 0; i < 3; ++i) ASSERT_EQ(statusOf([&] { documents_->add(path(kPosts), post(ann_), ann); }), StatusCode::Ok) << i;
  const QString before = snapshot();
  EXPECT_EQ(statusOf([&] { documents_->add(path(kPosts), post(ann_), ann); }), StatusCode::ResourceExhausted);
  // An edit draws on the same share as a new post, so Ann cannot go on by changing what she has.
  EXPECT_EQ(commitAs(ann, {updateOf(postPath(), content::kBody, text(QStringLiteral("again")))}), StatusCode::ResourceExhausted);
  EXPECT_EQ(snapshot(), before);
  // Another member from the same client meets the client's share.
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(statusOf([&] { documents_->add(path(under(postPath(), kResponses)), comment(bob_, postId_), bob); }), StatusCode::Ok);
  // Ann's three posts and Bob's two responses make the origin's five, while Bob has used just two
  // of his own three. Ann's two refused tries were not counted; with them the origin would have
  // been full before Bob began.
  EXPECT_EQ(statusOf([&] { documents_->add(path(under(postPath(), kResponses)), comment(bob_, postId_), bob); }),
            StatusCode::ResourceExhausted);
  // From elsewhere Bob still writes, and a minute later Ann does.
  bob.origin = QStringLiteral("203.0.113.9");
  // This is Bob's third counted write, which his own share still allows. The refused one before it
  // did not use it up.
  EXPECT_EQ(statusOf([&] { documents_->add(path(under(postPath(), kResponses)), comment(bob_, postId_), bob); }), StatusCode::Ok);
  advanceSeconds(60);
  // Ann's old origin plays no part any more, so it is the passing minute that frees her own share
  // of three.
  ann.origin = QStringLiteral("203.0.113.10");
  EXPECT_EQ(statusOf([&] { documents_->add(path(kPosts), post(ann_), ann); }), StatusCode::Ok);
}

TEST_F(LimitedRulesTest, AMemberHoldsOneUsernameAndChangesItRarely) {
  limit({.usernameChangesPerHour = 2});
  // Sends claim and profile name together, as the rules require, and takes the claim's id from the
  // name: "Bob.One" is claimed as "bob.one".
  const auto rename = [&](const QString& name) {
    return commitAs(as(bob_), {Write::create(path(under(kUsernames, name.toLower())), {{schema::usernameClaim::kUserId, text(bob_.uid)}}),
                               updateOf(under(kUserProfiles, bob_.uid), profileField::kUsername, text(name))});
  };
  ASSERT_EQ(rename(QStringLiteral("Bob.One")), StatusCode::Ok);
  EXPECT_FALSE(documents_->get(path(under(kUsernames, "bob.b"))));
  ASSERT_EQ(rename(QStringLiteral("Bob.Two")), StatusCode::Ok);
  EXPECT_FALSE(documents_->get(path(under(kUsernames, "bob.one"))));
  core::Query held = queryOf(kUsernames);
  // Runs without a caller, because listing usernames is closed to clients. It finds the claims in
  // Bob's name; one result after two renames means that "bob.b" and "bob.one" were both given up.
  held.filters.append({field(schema::usernameClaim::kUserId), core::Query::Operator::Equal, text(bob_.uid)});
  EXPECT_EQ(documents_->runQuery(held).size(), 1);
  const QString before = snapshot();
  // The third change within the hour meets the limit of two. "Bob.Three" is free and the commit is
  // complete, so nothing but the limit stands against it, and the same call goes through an hour
  // later.
  EXPECT_EQ(rename(QStringLiteral("Bob.Three")), StatusCode::ResourceExhausted);
  EXPECT_EQ(snapshot(), before);
  advanceSeconds(3600);
  // An hour on, the tokens have expired too: sign in again.
  for (Member* m : {&ann_, &bob_}) m->idToken = refresh(m->refreshToken).value("id_token").toString();
  EXPECT_EQ(rename(QStringLiteral("Bob.Three")), StatusCode::Ok);
  EXPECT_EQ(documents_->runQuery(held).size(), 1);
  // A released name is free for anyone.
  EXPECT_EQ(commitAs(as(ann_), {Write::create(path(under(kUsernames, "bob.one")), {{schema::usernameClaim::kUserId, text(ann_.uid)}}),
                                updateOf(under(kUserProfiles, ann_.uid), profileField::kUsername, text(QStringLiteral("bob.one")))}),
            StatusCode::Ok);
}

TEST_F(LimitedRulesTest, ADeletedAccountsSessionEndsAndItWritesNothingUntilRestored) {
  store_->setEmailVerified(ann_.uid);
  // statusName gives an empty name for a call that succeeded, so comparing with QString() here
  // means that the deletion went through.
  ASSERT_EQ(statusName(callFunction(QStringLiteral("markProfileAndUsernameAndMediaAsDeleted"), QJsonObject{{"uid", ann_.uid}},
                                    ann_.idToken)),
            QString());
  // Taken after the deletion, so it holds the deleted state. The refused calls up to the restoring
  // one, before and after the new sign-in, are measured against it.
  const QString before = snapshot();
  // The ID token Ann holds writes nothing and mails only Ann (the deletion
  // notice); it cannot be renewed.
  EXPECT_EQ(statusOf([&] { documents_->add(path(kPosts), post(ann_), as(ann_)); }), StatusCode::PermissionDenied);
  EXPECT_EQ(statusName(callFunction(QStringLiteral("sendEmail"),
                                    QJsonObject{{"to", "support@oravel.test"}, {"subject", "s"}, {"body", "b"}}, ann_.idToken)),
            QStringLiteral("PERMISSION_DENIED"));
  // Differs from the call before in its recipient, which is now Ann's own address. Support appears
  // as the address for replies, and that does not stand in the way.
  EXPECT_EQ(statusName(callFunction(QStringLiteral("sendEmail"),
                                    QJsonObject{{"to", "ann@example.org"}, {"replyTo", "support@oravel.test"}, {"subject", "s"},
                                                {"body", "b"}},
                                    ann_.idToken)),
            QString());
  int status = 0;
  // The refresh token no longer works, so the old session ends when its ID token runs out.
  refresh(ann_.refreshToken, &status);
  EXPECT_EQ(status, 400);
  // Signed in again, Ann may only restore the account.
  const QString token = call(QStringLiteral("signInWithPassword"),
                             {{"email", "ann@example.org"}, {"password", "correct horse 1"}, {"returnSecureToken", true}})
                            .value("idToken")
                            .toString();
  ASSERT_FALSE(token.isEmpty());
  // The same member with the token from the new sign-in. The refresh token is left empty because
  // nothing here renews this session.
  const Member again{ann_.uid, token, QString()};
  EXPECT_EQ(statusOf([&] { documents_->add(path(kPosts), post(ann_), as(again)); }), StatusCode::PermissionDenied);
  // Removing is refused as well as adding, even for a reply Ann wrote herself.
  EXPECT_EQ(commitAs(as(again), {Write::remove(path(replyPath()))}), StatusCode::PermissionDenied);
  EXPECT_EQ(statusName(callFunction(QStringLiteral("sendEmail"),
                                    QJsonObject{{"to", "support@oravel.test"}, {"subject", "s"}, {"body", "b"}}, token)),
            QStringLiteral("PERMISSION_DENIED"));
  // The refusal is not special to mail; another function that a member might call gives the same
  // answer.
  EXPECT_EQ(statusName(callFunction(QStringLiteral("createGitHubIssue"), QJsonObject{{"title", "t"}, {"description", "d"}}, token)),
            QStringLiteral("PERMISSION_DENIED"));
  EXPECT_EQ(snapshot(), before);
  // The one call of this session that must succeed while the account is deleted; without it there
  // would be no way back.
  ASSERT_EQ(statusName(callFunction(QStringLiteral("restoreProfileAndUsernameAndMediaToPreDeletedState"),
                                    QJsonObject{{"uid", ann_.uid}}, token)),
            QString());
  // The same token that was refused above is enough now. The state of the account is looked up for
  // each request, so restoring takes effect without another sign-in.
  EXPECT_EQ(statusOf([&] { documents_->add(path(kPosts), post(ann_), as(again)); }), StatusCode::Ok);
}

}  // namespace
}  // namespace oravel::backend::testing
