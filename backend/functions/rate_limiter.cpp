/*
 * Keeps a list of timed, weighted events per key, all under one mutex. take checks and records in
 * one locked step, while require and add split the two around work whose weight is known only
 * later, so a key may end above its limit and is then refused until enough weight expires.
 */
#include "backend/functions/rate_limiter.h"

#include "core/error.h"

namespace oravel::backend {

namespace {
// A sweep visits every key, so it waits until the table is larger than this.
constexpr qsizetype kPruneAbove = 10000;

[[noreturn]] void refuse() {
  throw core::Error(core::StatusCode::ResourceExhausted, QStringLiteral("Too many requests; try again later"));
}
}  // namespace

qint64 RateLimiter::used(QList<Event>& events, qint64 nowMs) const {
  // With a window of 60000, an event at 0 still counts at 59999 and is gone at 60000.
  events.removeIf([this, nowMs](const Event& e) { return nowMs - e.atMs >= windowMs_; });
  qint64 total = 0;
  for (const Event& e : events) total += e.weight;
  return total;
}

void RateLimiter::take(const QString& key, qint64 nowMs) {
  std::lock_guard lock(mutex_);
  if (events_.size() > kPruneAbove) dropExpired(nowMs);
  QList<Event>& events = events_[key];
  // A refused call is not recorded, so retrying does not prolong the wait.
  if (used(events, nowMs) >= limit_) refuse();
  events.append({nowMs, 1});
}

void RateLimiter::require(const QString& key, qint64 nowMs) {
  std::lock_guard lock(mutex_);
  // find, unlike operator[], adds no entry for a key that is only being checked.
  const auto found = events_.find(key);
  if (found != events_.end() && used(*found, nowMs) >= limit_) refuse();
}

void RateLimiter::add(const QString& key, qint64 nowMs, qint64 weight) {
  std::lock_guard lock(mutex_);
  if (events_.size() > kPruneAbove) dropExpired(nowMs);
  events_[key].append({nowMs, weight});
}

void RateLimiter::dropExpired(qint64 nowMs) {
  events_.removeIf([this, nowMs](const auto& entry) {
    const QList<Event>& events = entry.value();
    // The newest event is last as long as callers pass times that do not run backwards, so it
    // alone decides.
    return events.isEmpty() || nowMs - events.last().atMs >= windowMs_;
  });
}

}  // namespace oravel::backend
