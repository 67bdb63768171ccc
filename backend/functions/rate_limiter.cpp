#include "backend/functions/rate_limiter.h"

#include "core/error.h"

namespace oravel::backend {

void RateLimiter::take(const QString& key, qint64 nowMs) {
  std::lock_guard lock(mutex_);
  QList<qint64>& times = events_[key];
  times.removeIf([nowMs](qint64 t) { return nowMs - t >= 3600 * 1000; });
  if (times.size() >= limit_)
    throw core::Error(core::StatusCode::ResourceExhausted, QStringLiteral("Too many requests; try again later"));
  times.append(nowMs);
}

}  // namespace oravel::backend
