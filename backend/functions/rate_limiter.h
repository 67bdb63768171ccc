#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <mutex>

namespace oravel::backend {

// At most `limit` events per key within a sliding window (an hour unless
// told). Thread-safe; keys whose events have all expired are dropped when
// the table grows large, so cycling keys cannot grow it without bound.
class RateLimiter {
 public:
  explicit RateLimiter(int limit, qint64 windowMs = 3600 * 1000) : limit_(limit), windowMs_(windowMs) {}
  // Records an event, or throws Error(RESOURCE_EXHAUSTED) when the key has used its share.
  void take(const QString& key, qint64 nowMs);

 private:
  void dropExpired(qint64 nowMs);

  int limit_;
  qint64 windowMs_;
  std::mutex mutex_;
  QHash<QString, QList<qint64>> events_;
};

}  // namespace oravel::backend
