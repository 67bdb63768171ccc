#pragma once

#include "backend/access_policy.h"

namespace oravel::backend {

// Lets every request through. The store's default until access rules exist.
class AllowAllAccessPolicy : public AccessPolicy {
 public:
  void check(const AccessRequest&) const override {}
};

}  // namespace oravel::backend
