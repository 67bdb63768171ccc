#include "backend/rules/content_rules.h"

#include "core/schema.h"

namespace oravel::backend {

namespace {

using Op = AccessRequest::Operation;
namespace content = schema::content;
namespace post = schema::post;
namespace comment = schema::comment;
namespace status = schema::status;

const QSet<QString> kPostFields{content::kAuthor,    content::kBody,        content::kDatePublished,
                                content::kDateModified, content::kStatus,  content::kStatusContext,
                                content::kAttribution,  post::kCategory,   post::kTitle,
                                post::kExperience};
const QSet<QString> kCommentFields{content::kAuthor,    content::kBody,        content::kDatePublished,
                                   content::kDateModified, content::kStatus,  content::kStatusContext,
                                   content::kAttribution,  comment::kPostId,  comment::kResponseId};
const QSet<QString> kPostEdits{post::kCategory,        post::kTitle,          content::kBody,
                               content::kDateModified, content::kAttribution, post::kExperience};
const QSet<QString> kCommentEdits{content::kBody, content::kDateModified};
const QSet<QString> kModeration{content::kStatus, content::kStatusContext};

}  // namespace

std::optional<QString> ContentRules::authorId(const core::ValueMap& fields) {
  const auto author = fields.constFind(content::kAuthor);
  if (author == fields.cend() || author->kind() != core::Value::Kind::Map) return std::nullopt;
  return RuleContext::text(author->toMap(), schema::snippet::kId);
}

bool ContentRules::isPostAuthor(const RuleContext& c) {
  const auto post = c.reader(core::ResourcePath::fromSegments(c.segments().mid(0, 2)));
  return post && authorId(post->fields) == c.uid;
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
      RuleContext::require(c.signedIn() && authorId(c.before()) == c.uid, QStringLiteral("only the author deletes"));
      return;
  }
}

void ContentRules::create(const RuleContext& c, Kind kind) {
  RuleContext::require(c.signedIn(), QStringLiteral("sign in to write"));
  const core::ValueMap& doc = c.after();
  RuleContext::require(authorId(doc) == c.uid, QStringLiteral("author.id must be the writer's id"));
  RuleContext::require(RuleContext::text(doc, content::kStatus) == status::kPublished,
                       QStringLiteral("new content is published"));
  RuleContext::require(RuleContext::text(doc, content::kBody).has_value(), QStringLiteral("body must be text"));
  const QSet<QString>& allowed = kind == Kind::Post ? kPostFields : kCommentFields;
  for (auto it = doc.cbegin(); it != doc.cend(); ++it)
    RuleContext::require(allowed.contains(it.key()), QStringLiteral("field %1 is not written by clients").arg(it.key()));
  if (kind == Kind::Post) return;
  const QStringList& s = c.segments();
  RuleContext::require(RuleContext::text(doc, comment::kPostId) == s[1], QStringLiteral("postId must name the post"));
  RuleContext::require(c.reader(core::ResourcePath::fromSegments(s.mid(0, 2))).has_value(), QStringLiteral("no such post"));
  if (kind == Kind::Response) {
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
  const bool author = authorId(c.before()) == c.uid;
  const bool moderator = kind != Kind::Post && isPostAuthor(c);
  QSet<QString> allowed;
  if (author) allowed += kind == Kind::Post ? kPostEdits : kCommentEdits;
  if (moderator) allowed += kModeration;
  for (const QString& field : changed)
    RuleContext::require(allowed.contains(field), QStringLiteral("field %1 may not be changed here").arg(field));
  if (changed.intersects(kModeration)) {
    const auto newStatus = RuleContext::text(c.after(), content::kStatus);
    RuleContext::require(newStatus == status::kHidden || newStatus == status::kPublished,
                         QStringLiteral("a comment is hidden or published"));
    RuleContext::require(RuleContext::text(c.after(), content::kStatusContext).has_value(),
                         QStringLiteral("statusContext must be text"));
  }
}

}  // namespace oravel::backend
