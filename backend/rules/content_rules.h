#pragma once

#include "backend/rules/rule_context.h"

namespace oravel::backend {

// Posts, responses and replies: anyone reads; a member creates as
// themself with status "published"; the author edits the fields the app
// edits, or deletes; the post's author collapses and restores comments.
class ContentRules {
 public:
  enum class Kind { Post, Response, Reply };
  static void check(const RuleContext& context, Kind kind);

 private:
  static void create(const RuleContext& context, Kind kind);
  static void update(const RuleContext& context, Kind kind);
  static std::optional<QString> authorId(const core::ValueMap& fields);
  static bool isPostAuthor(const RuleContext& context);
};

}  // namespace oravel::backend
