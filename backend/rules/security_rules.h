#pragma once

#include <QList>
#include <functional>
#include <memory>

#include "backend/access_policy.h"
#include "backend/functions/rate_limiter.h"
#include "backend/rules/rule_context.h"
#include "backend/rules/rule_settings.h"
#include "core/write.h"

namespace oravel::backend {

class IdTokenVerifier;

// The access rules of the document store, checked before every read and
// write. The caller's bearer ID token is verified first: a bad one is
// UNAUTHENTICATED; no token is a signed-out reader. Paths no rule names
// are closed. The emulators' administrative bearer "owner" passes every
// rule only when the server was started to act as an emulator. Rules are
// decided before a write's preconditions, so a refused caller learns
// nothing about what is stored.
class SecurityRules : public AccessPolicy {
 public:
  using Clock = std::function<qint64()>;  // milliseconds since the epoch

  SecurityRules(const IdTokenVerifier& verifier, RuleContext::DocumentReader reader, bool honourOwnerBearer = false,
                Clock clock = {}, RuleSettings settings = {});

  void check(const AccessRequest& request) const override;
  // A deleted comment leaves its parent's count, a replaced username is released.
  QList<core::Write> effects(const AccessRequest& request) const override;
  bool administers(const Caller& caller) const override;

  static constexpr const char* kOwnerBearer = "owner";
  // Counter increments one client may write per minute, by default.
  static constexpr int kShardWritesPerMinute = RuleSettings{}.shardWritesPerMinute;

 private:
  std::optional<QString> callerUid(const Caller& caller) const;
  void dispatch(const RuleContext& context) const;
  // Members whose profile is not active (deleted) write nothing.
  void requireActiveWriter(const RuleContext& context) const;
  void countContentWrite(const RuleContext& context) const;

  const IdTokenVerifier& verifier_;
  RuleContext::DocumentReader reader_;
  bool honourOwner_;
  Clock clock_;
  std::unique_ptr<RateLimiter> shardWrites_;
  std::unique_ptr<RateLimiter> contentByMember_, contentByOrigin_, usernameChanges_;
};

}  // namespace oravel::backend
