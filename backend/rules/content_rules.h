#pragma once

#include "backend/rules/rule_context.h"

namespace oravel::backend {

// Posts, responses and replies: anyone reads; a member creates as
// themself, with the author snippet of their own profile, status
// "published" and a datePublished of about now; the author edits the
// fields the app edits, keeping each field's type, or deletes; the post's
// author collapses and restores comments.
class ContentRules {
 public:
  enum class Kind { Post, Response, Reply };
  static void check(const RuleContext& context, Kind kind);
  // Whether `fields` name `uid` as their author. A missing id on either
  // side never matches: a signed-out caller is nobody's author.
  static bool writtenBy(const core::ValueMap& fields, const std::optional<QString>& uid);

  // How far a new datePublished may lie from the server's clock.
  static constexpr qint64 kPublishedLeewayMs = 5 * 60 * 1000;

 private:
  static void create(const RuleContext& context, Kind kind);
  static void update(const RuleContext& context, Kind kind);
  static std::optional<QString> authorId(const core::ValueMap& fields);
  static bool isPostAuthor(const RuleContext& context);
  static void requireOwnSnippet(const RuleContext& context);
  static void requireFieldKinds(const RuleContext& context, const QSet<QString>& fields);
};

}  // namespace oravel::backend
