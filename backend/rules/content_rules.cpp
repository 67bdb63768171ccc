/*
 * Decides whether a client may create, change or delete a post, a response or a comment under a
 * response. check() picks the branch by operation, and the writing branches run a row of require()
 * calls, the first unmet one refusing the request. create() tests the whole new document, while
 * update() works from the changed fields and the caller's role: author of the item, author of the
 * post above it, or both. Stored posts, responses and profiles that a rule depends on are fetched
 * through the context's reader.
 */
#include "backend/rules/content_rules.h"

#include <QHash>

#include "backend/rules/content_limits.h"
#include "core/schema.h"

namespace oravel::backend {

namespace {

using Op = AccessRequest::Operation;
namespace content = schema::content;
namespace post = schema::post;
namespace comment = schema::comment;
namespace status = schema::status;

// A name added here also needs an entry in kFieldKinds: requireFieldKinds() refuses a field
// without one.
const QSet<QString> kPostFields{content::kAuthor,    content::kBody,        content::kDatePublished,
                                content::kDateModified, content::kStatus,  content::kStatusContext,
                                content::kAttribution,  post::kCategory,   post::kTitle,
                                post::kExperience};
const QSet<QString> kCommentFields{content::kAuthor,    content::kBody,        content::kDatePublished,
                                   content::kDateModified, content::kStatus,  content::kStatusContext,
                                   content::kAttribution,  comment::kPostId,  comment::kResponseId};
// Status and datePublished are missing here, so an update cannot change them on a post.
const QSet<QString> kPostEdits{post::kCategory,        post::kTitle,          content::kBody,
                               content::kDateModified, content::kAttribution, post::kExperience};
const QSet<QString> kCommentEdits{content::kBody, content::kDateModified};
// Granted in update() to the author of the post, for the responses and comments under it.
const QSet<QString> kModeration{content::kStatus, content::kStatusContext};

using K = core::Value::Kind;
// The kinds each written field may hold; a field that holds a value keeps
// its kind on later edits.
const QHash<QString, QList<K>> kFieldKinds{
    {content::kAuthor, {K::Map}},          {content::kBody, {K::String}},
    {content::kDatePublished, {K::Timestamp}}, {content::kDateModified, {K::Null, K::Timestamp}},
    {content::kStatus, {K::String}},       {content::kStatusContext, {K::String}},
    {content::kAttribution, {K::Null, K::String}}, {post::kCategory, {K::String}},
    {post::kTitle, {K::String}},           {post::kExperience, {K::Null, K::Map}},
    {comment::kPostId, {K::String}},       {comment::kResponseId, {K::String}}};

}  // namespace

std::optional<QString> ContentRules::authorId(const core::ValueMap& fields) {
  const auto author = fields.constFind(content::kAuthor);
  if (author == fields.cend() || author->kind() != core::Value::Kind::Map) return std::nullopt;
  return RuleContext::text(author->toMap(), schema::snippet::kId);
}

bool ContentRules::writtenBy(const core::ValueMap& fields, const std::optional<QString>& uid) {
  const auto id = authorId(fields);
  // An empty id matches nobody, and a request without a uid is no author.
  return id && uid && !id->isEmpty() && *id == *uid;
}

bool ContentRules::isPostAuthor(const RuleContext& c) {
  // The first two path segments name the post, however deep the item lies; a missing post gives
  // false.
  const auto post = c.reader(core::ResourcePath::fromSegments(c.segments().mid(0, 2)));
  return post && writtenBy(post->fields, c.uid);
}

// The snippet is a copy of the writer's own profile: their id, their
// username and their display name, nothing else.
void ContentRules::requireOwnSnippet(const RuleContext& c) {
  const core::ValueMap& doc = c.after();
  RuleContext::require(writtenBy(doc, c.uid), QStringLiteral("author.id must be the writer's id"));
  const core::ValueMap author = doc.value(content::kAuthor).toMap();
  // Exactly three entries, with all three names checked in this method, leave no room for another
  // key.
  RuleContext::require(author.size() == 3, QStringLiteral("the author snippet holds username, displayName and id"));
  // writtenBy() held above, so uid is set and may be dereferenced.
  const auto profile = c.reader(core::ResourcePath::fromSegments({schema::collection::kUserProfiles, *c.uid}));
  RuleContext::require(profile.has_value(), QStringLiteral("the writer has no profile"));
  const auto username = RuleContext::text(profile->fields, schema::profile::kUsername);
  // The first test matters when the profile has no username: two absent texts would compare equal.
  RuleContext::require(username && RuleContext::text(author, schema::snippet::kUsername) == username,
                       QStringLiteral("author.username must be the writer's username"));
  const auto displayName = RuleContext::text(author, schema::snippet::kDisplayName);
  const auto ownName = RuleContext::text(profile->fields, schema::profile::kDisplayName);
  // With a display name in the profile, the two must match. Without one, the key must still be
  // present but hold no non-empty text: null and "" both pass.
  const bool nameMatches = ownName ? displayName == ownName
                                   : (!displayName || displayName->isEmpty()) && author.contains(schema::snippet::kDisplayName);
  RuleContext::require(nameMatches, QStringLiteral("author.displayName must be the writer's display name"));
}

void ContentRules::requireFieldKinds(const RuleContext& c, const QSet<QString>& fields) {
  for (const QString& field : fields) {
    if (!c.after().contains(field)) continue;
    const K kind = c.after().value(field).kind();
    RuleContext::require(kFieldKinds.value(field).contains(kind), QStringLiteral("field %1 has the wrong type").arg(field));
    // A null may become a value, but not the reverse: dateModified goes from null to a timestamp,
    // and then stays a timestamp.
    const auto before = c.before().constFind(field);
    if (before != c.before().cend() && before->kind() != K::Null)
      RuleContext::require(before->kind() == kind, QStringLiteral("field %1 keeps its type").arg(field));
  }
}

void ContentRules::check(const RuleContext& c, Kind kind) {
  switch (c.request.operation) {
    case Op::Get:
    case Op::List:
      return;
    case Op::Create:
      return create(c, kind);
    case Op::Update:
      return update(c, kind);
    case Op::Delete:
      // A signed-out caller fails here too. The post's author may hide another's comment but not
      // delete it.
      RuleContext::require(writtenBy(c.before(), c.uid), QStringLiteral("only the author deletes"));
      return;
  }
}

static ContentLimits::Kind limitsOf(ContentRules::Kind kind) {
  return kind == ContentRules::Kind::Post ? ContentLimits::Kind::Post : ContentLimits::Kind::Comment;
}

void ContentRules::create(const RuleContext& c, Kind kind) {
  RuleContext::require(c.signedIn(), QStringLiteral("sign in to write"));
  // The server chooses post ids: an id a deleted post left behind cannot be
  // taken over, with the comments still under it.
  RuleContext::require(kind != Kind::Post || c.request.generatedId,
                       QStringLiteral("a new post's id is chosen by the server (create it without a documentId)"));
  const core::ValueMap& doc = c.after();
  ContentLimits::check(doc, limitsOf(kind));
  const QSet<QString>& allowed = kind == Kind::Post ? kPostFields : kCommentFields;
  for (auto it = doc.cbegin(); it != doc.cend(); ++it)
    RuleContext::require(allowed.contains(it.key()), QStringLiteral("field %1 is not written by clients").arg(it.key()));
  requireOwnSnippet(c);
  RuleContext::require(RuleContext::text(doc, content::kStatus) == status::kPublished,
                       QStringLiteral("new content is published"));
  RuleContext::require(RuleContext::text(doc, content::kBody).has_value(), QStringLiteral("body must be text"));
  requireFieldKinds(c, QSet<QString>(doc.keyBegin(), doc.keyEnd()));
  // A date far ahead would pin the post to the top of every list.
  const core::Value published = doc.value(content::kDatePublished);
  // Microseconds become milliseconds before comparing: 1,500,000 becomes 1,500. The absolute
  // difference refuses dates too early as well as too late. requireFieldKinds() skips absent
  // fields, so the kind is tested again here.
  RuleContext::require(published.kind() == K::Timestamp &&
                           qAbs(published.toTimestamp().micros() / 1000 - c.nowMs) <= kPublishedLeewayMs,
                       QStringLiteral("datePublished must be the time of writing"));
  if (kind == Kind::Post) return;
  const QStringList& s = c.segments();
  // In a path a/p1/b/r1/c/x, s[1] is the post p1 and s[3] the response r1; the stored ids must
  // agree with the path.
  RuleContext::require(RuleContext::text(doc, comment::kPostId) == s[1], QStringLiteral("postId must name the post"));
  RuleContext::require(c.reader(core::ResourcePath::fromSegments(s.mid(0, 2))).has_value(), QStringLiteral("no such post"));
  if (kind == Kind::Response) {
    // kCommentFields serves both kinds, so responseId has to be refused here for a response.
    RuleContext::require(!doc.contains(comment::kResponseId), QStringLiteral("a response has no responseId"));
    return;
  }
  RuleContext::require(RuleContext::text(doc, comment::kResponseId) == s[3],
                       QStringLiteral("responseId must name the response"));
  RuleContext::require(c.reader(core::ResourcePath::fromSegments(s.mid(0, 4))).has_value(), QStringLiteral("no such response"));
}

void ContentRules::update(const RuleContext& c, Kind kind) {
  RuleContext::require(c.signedIn(), QStringLiteral("sign in to write"));
  const QSet<QString> changed = c.changedFields();
  const bool author = writtenBy(c.before(), c.uid);
  const bool moderator = kind != Kind::Post && isPostAuthor(c);
  // The sets add up: a post's author who edits their own comment gets both. A caller who is
  // neither keeps an empty set, so any changed field is refused.
  QSet<QString> allowed;
  // An edit may bring the snippet up to date with the author's profile.
  if (author) allowed += (kind == Kind::Post ? kPostEdits : kCommentEdits) + QSet<QString>{content::kAuthor};
  if (moderator) allowed += kModeration;
  for (const QString& field : changed)
    RuleContext::require(allowed.contains(field), QStringLiteral("field %1 may not be changed here").arg(field));
  // The new snippet must carry the caller's own id, so an author cannot hand the item to another.
  if (changed.contains(content::kAuthor)) requireOwnSnippet(c);
  requireFieldKinds(c, changed);
  // Measures the whole resulting document, unchanged fields included.
  ContentLimits::check(c.after(), limitsOf(kind));
  // A change to either field checks both, so hiding a comment also needs a statusContext that is
  // text.
  if (changed.intersects(kModeration)) {
    const auto newStatus = RuleContext::text(c.after(), content::kStatus);
    RuleContext::require(newStatus == status::kHidden || newStatus == status::kPublished,
                         QStringLiteral("a comment is hidden or published"));
    RuleContext::require(RuleContext::text(c.after(), content::kStatusContext).has_value(),
                         QStringLiteral("statusContext must be text"));
  }
}

}  // namespace oravel::backend
