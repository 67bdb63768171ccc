#pragma once

#include "backend/rules/rule_context.h"

namespace oravel::backend {

// Counter shards under posts and responses: a write may only add +1 or −1
// to one counted field (views, reports, responses of a post; replies of a
// response). Views count for everyone; the others need a member. Shards
// are neither read nor removed by clients.
class CounterShardRules {
 public:
  static void check(const RuleContext& context);
};

}  // namespace oravel::backend
