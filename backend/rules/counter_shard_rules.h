#pragma once

#include "backend/rules/rule_context.h"

namespace oravel::backend {

class RateLimiter;

// Counter shards under existing posts, responses and replies, with the random
// version-4 UUID ids the app makes: a write adds +1 to one counted field
// (views, reports, responses of a post; replies and reports of a response;
// reports of a reply), or −1 to
// responses or replies when a member removes a comment. Views count for
// everyone; the others need a member. Each client has a share of shard
// writes per minute. Shards are neither read nor removed by clients.
class CounterShardRules {
 public:
  static void check(const RuleContext& context, RateLimiter& writes);
  static bool isShardId(const QString& id);
};

}  // namespace oravel::backend
