#include "backend/accounts/sign_in_throttle.h"

#include <algorithm>

#include "backend/accounts/identity_error.h"

namespace oravel::backend {

SignInThrottle::Entry& SignInThrottle::entryFor(const QString& email, qint64 nowMs) {
  Entry& entry = entries_[email];
  if (nowMs - entry.windowStartMs >= qint64(settings_.throttleWindowSeconds) * 1000) entry = Entry{0, nowMs};
  return entry;
}

void SignInThrottle::requireAllowed(const QString& email, qint64 nowMs) {
  std::lock_guard lock(mutex_);
  if (entryFor(email, nowMs).failures >= settings_.throttleLockAfter)
    throw IdentityError(QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"),
                        QStringLiteral("Access to this account has been temporarily disabled due to many failed login "
                                       "attempts. Try again later."));
}

int SignInThrottle::recordFailure(const QString& email, qint64 nowMs) {
  std::lock_guard lock(mutex_);
  // Bounded memory: an attacker cycling addresses cannot grow the table forever.
  if (entries_.size() > 100000) entries_.clear();
  Entry& entry = entryFor(email, nowMs);
  ++entry.failures;
  const int beyond = entry.failures - settings_.throttleSlowAfter;
  if (beyond <= 0) return 0;
  const qint64 delay = qint64(settings_.throttleBaseDelayMs) << std::min(beyond - 1, 16);
  return int(std::min<qint64>(delay, settings_.throttleMaxDelayMs));
}

void SignInThrottle::recordSuccess(const QString& email) {
  std::lock_guard lock(mutex_);
  entries_.remove(email);
}

}  // namespace oravel::backend
