#pragma once

#include "backend/rules/rule_context.h"

namespace oravel::backend {

// userProfiles/{uid}: only that member reads and writes it, never its
// deletion marks; usernames/{name}: anyone reads, and a name is claimed
// only in the commit that writes it into the claimant's own profile.
class ProfileRules {
 public:
  static void checkProfile(const RuleContext& context);
  static void checkUsername(const RuleContext& context);

 private:
  static void requireClaim(const RuleContext& context, const QString& username);
  static void requireProfileNaming(const RuleContext& context, const QString& name);
};

}  // namespace oravel::backend
