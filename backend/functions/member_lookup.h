#pragma once

#include <QJsonValue>
#include <memory>

#include "backend/functions/function_call.h"
#include "backend/functions/rate_limiter.h"

namespace oravel::backend {

class DocumentStore;

// getIDAndDisplayName: the id, username and display name of the member
// holding a username (any letter case), or null. Nothing else of the member.
// Each client origin has a share of lookups per minute, so the members
// cannot be walked name by name.
class MemberLookup {
 public:
  explicit MemberLookup(DocumentStore& store, int perMinute = 60)
      : store_(store), limiter_(std::make_unique<RateLimiter>(perMinute, 60 * 1000)) {}
  QJsonValue call(const FunctionCall& call) const;

 private:
  DocumentStore& store_;
  std::unique_ptr<RateLimiter> limiter_;
};

}  // namespace oravel::backend
