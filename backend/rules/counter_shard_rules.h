#pragma once

#include "backend/rules/rule_context.h"

namespace oravel::backend {

class RateLimiter;

// Counter shards under existing posts, responses and replies, with the random
// version-4 UUID ids the app makes: a write adds +1 to one counted field
// (views, reports, responses of a post; replies and reports of a response;
// reports of a reply). Views count for everyone; the others need a member.
// Each client has a share of shard writes per minute. Shards are neither
// read nor removed by clients, and no client count goes down: deleting a
// comment takes one off its parent's count in the same commit
// (`decrementFor`), so nobody can forge a count downwards.
class CounterShardRules {
 public:
  static void check(const RuleContext& context, RateLimiter& writes);
  static bool isShardId(const QString& id);
  // The shard write that takes a deleted comment off its parent's count:
  // `responses` of its post, `replies` of its response; none for other paths.
  static std::optional<core::Write> decrementFor(const core::ResourcePath& deleted);
};

}  // namespace oravel::backend
