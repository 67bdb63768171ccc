#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <mutex>

namespace oravel::backend {

// At most `limit` events per key within a sliding hour. Thread-safe.
class RateLimiter {
 public:
  explicit RateLimiter(int limit) : limit_(limit) {}
  // Records an event, or throws Error(RESOURCE_EXHAUSTED) when the key has used its share.
  void take(const QString& key, qint64 nowMs);

 private:
  int limit_;
  std::mutex mutex_;
  QHash<QString, QList<qint64>> events_;
};

}  // namespace oravel::backend
