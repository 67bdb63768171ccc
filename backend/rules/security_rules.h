#pragma once

#include <QList>

#include "backend/access_policy.h"
#include "backend/rules/rule_context.h"
#include "core/write.h"

namespace oravel::backend {

class IdTokenVerifier;

// The access rules of the document store, checked before every read and
// write. The caller's bearer ID token is verified first: a bad one is
// UNAUTHENTICATED; no token is a signed-out reader. Paths no rule names
// are closed. The emulators' administrative bearer "owner" passes every
// rule only when the server was started to act as an emulator.
class SecurityRules : public AccessPolicy {
 public:
  SecurityRules(const IdTokenVerifier& verifier, RuleContext::DocumentReader reader, bool honourOwnerBearer = false);

  void check(const AccessRequest& request) const override;

  static constexpr const char* kOwnerBearer = "owner";

 private:
  std::optional<QString> callerUid(const Caller& caller) const;
  void dispatch(const RuleContext& context) const;

  const IdTokenVerifier& verifier_;
  RuleContext::DocumentReader reader_;
  bool honourOwner_;
};

}  // namespace oravel::backend
