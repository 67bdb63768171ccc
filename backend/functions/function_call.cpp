/*
 * Gives function handlers checked access to the caller and arguments, throwing a protocol error
 * where a check fails, so handlers need no error paths of their own.
 */
#include "backend/functions/function_call.h"

#include "core/error.h"

namespace oravel::backend {

const AuthenticatedUser& FunctionCall::requireCaller() const {
  if (!caller) throw core::Error(core::StatusCode::Unauthenticated, QStringLiteral("Sign in to call this function"));
  return *caller;
}

QString FunctionCall::text(const QString& key, bool optional) const {
  if (!data.isObject()) throw core::Error::invalidArgument(QStringLiteral("The data must be a map"));
  const QJsonValue value = data.toObject().value(key);
  if (value.isString()) return value.toString();
  // Optional excuses only a missing or null argument; a number, say, is still refused. Absent and
  // empty text look alike to the handler.
  if (optional && (value.isUndefined() || value.isNull())) return QString();
  throw core::Error::invalidArgument(QStringLiteral("The argument %1 must be text").arg(key));
}

void FunctionCall::requireSelf(const QString& uid) const {
  if (requireCaller().uid != uid)
    throw core::Error(core::StatusCode::PermissionDenied, QStringLiteral("Only the member themself may do this"));
}

}  // namespace oravel::backend
