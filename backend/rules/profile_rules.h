#pragma once

#include "backend/rules/rule_context.h"

namespace oravel::backend {

// userProfiles/{uid}: only that member reads and writes it, never its
// deletion marks; usernames/{name}: anyone reads one, nobody lists them,
// and a name is claimed only in the commit that writes it into the
// claimant's own profile; the name it replaces is released in that commit.
class ProfileRules {
 public:
  static void checkProfile(const RuleContext& context);
  static void checkUsername(const RuleContext& context);
  // A member holds one name: the delete of the claim an allowed profile
  // write leaves behind, when that member holds it; none otherwise.
  static std::optional<core::Write> releaseFor(const AccessRequest& request, const QString& uid,
                                               const RuleContext::DocumentReader& reader);

  static constexpr int kMaxDisplayName = 60;  // the app allows 50

 private:
  static void requireClaim(const RuleContext& context, const QString& username);
  static void requireProfileNaming(const RuleContext& context, const QString& name);
};

}  // namespace oravel::backend
