#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <optional>

#include "backend/accounts/authenticated_user.h"

namespace oravel::backend {

// One callable function invocation: who calls (none when signed out) and
// the `data` the caller sent.
struct FunctionCall {
  std::optional<AuthenticatedUser> caller;
  QJsonValue data;
  QString origin;  // the client's address (ClientOrigin), for limits per client; empty in process

  // Throws UNAUTHENTICATED when signed out.
  const AuthenticatedUser& requireCaller() const;
  // The text argument `key`; INVALID_ARGUMENT when data is not a map or
  // the argument is missing or not text (unless `optional`).
  QString text(const QString& key, bool optional = false) const;
  // Throws PERMISSION_DENIED unless the caller is the member `uid` names.
  void requireSelf(const QString& uid) const;
};

}  // namespace oravel::backend
