#include "backend/functions/rate_limiter.h"

#include "core/error.h"

namespace oravel::backend {

namespace {
constexpr qsizetype kPruneAbove = 10000;
}

void RateLimiter::take(const QString& key, qint64 nowMs) {
  std::lock_guard lock(mutex_);
  if (events_.size() > kPruneAbove) dropExpired(nowMs);
  QList<qint64>& times = events_[key];
  times.removeIf([this, nowMs](qint64 t) { return nowMs - t >= windowMs_; });
  if (times.size() >= limit_)
    throw core::Error(core::StatusCode::ResourceExhausted, QStringLiteral("Too many requests; try again later"));
  times.append(nowMs);
}

void RateLimiter::dropExpired(qint64 nowMs) {
  events_.removeIf([this, nowMs](const auto& entry) {
    const QList<qint64>& times = entry.value();
    return times.isEmpty() || nowMs - times.last() >= windowMs_;
  });
}

}  // namespace oravel::backend
