/*
 * Keeps attempt counts in a two-level table, address then origin, under one mutex. admit counts an
 * attempt before the password is checked, failed turns that count into a delay, and succeeded or
 * clearAddress drops counts. size_ tracks the entries across the inner tables, so whatever adds or
 * removes one must adjust it.
 */
#include "backend/accounts/sign_in_throttle.h"

#include <algorithm>

#include "backend/accounts/identity_error.h"

namespace oravel::backend {

namespace {
// Bounded memory: an attacker cycling addresses or origins cannot grow the table forever.
constexpr qsizetype kMaxEntries = 100000;
}  // namespace

// Callers hold mutex_ already, and the returned reference is good just while they do.
SignInThrottle::Entry& SignInThrottle::entryFor(const QString& email, const QString& origin, qint64 nowMs) {
  if (size_ >= kMaxEntries) {
    entries_.clear();
    size_ = 0;
  }
  QHash<QString, Entry>& origins = entries_[email];
  if (!origins.contains(origin)) ++size_;
  Entry& entry = origins[origin];
  // A fresh entry has window start 0, so with wall-clock time this same test opens its first
  // window.
  if (nowMs - entry.windowStartMs >= qint64(settings_.throttleWindowSeconds) * 1000) entry = Entry{0, nowMs};
  return entry;
}

void SignInThrottle::admit(const QString& email, const QString& origin, qint64 nowMs) {
  std::lock_guard lock(mutex_);
  Entry& entry = entryFor(email, origin, nowMs);
  if (entry.attempts >= settings_.throttleLockAfter)
    throw IdentityError(QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"),
                        QStringLiteral("Access to this account has been temporarily disabled due to many failed login "
                                       "attempts. Try again later."));
  ++entry.attempts;
}

int SignInThrottle::failed(const QString& email, const QString& origin, qint64 nowMs) {
  std::lock_guard lock(mutex_);
  const int beyond = entryFor(email, origin, nowMs).attempts - settings_.throttleSlowAfter;
  if (beyond <= 0) return 0;
  // The delay doubles per failure: with a base of 500 ms, beyond = 3 gives 500 << 2 = 2000 ms.
  // Capping the shift at 16 keeps long runs from overflowing before the maximum applies.
  const qint64 delay = qint64(settings_.throttleBaseDelayMs) << std::min(beyond - 1, 16);
  return int(std::min<qint64>(delay, settings_.throttleMaxDelayMs));
}

void SignInThrottle::succeeded(const QString& email, const QString& origin) {
  std::lock_guard lock(mutex_);
  const auto origins = entries_.find(email);
  if (origins == entries_.end()) return;
  size_ -= origins->remove(origin);
  if (origins->isEmpty()) entries_.erase(origins);
}

void SignInThrottle::clearAddress(const QString& email) {
  std::lock_guard lock(mutex_);
  size_ -= entries_.value(email).size();
  entries_.remove(email);
}

}  // namespace oravel::backend
