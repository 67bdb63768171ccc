#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <mutex>

namespace oravel::backend {

// At most `limit` events per key within a sliding window (an hour unless
// told); an event may weigh more than one (the rows a query visited).
// Thread-safe; keys whose events have all expired are dropped when the
// table grows large, so cycling keys cannot grow it without bound.
class RateLimiter {
 public:
  explicit RateLimiter(qint64 limit, qint64 windowMs = 3600 * 1000) : limit_(limit), windowMs_(windowMs) {}
  // Records an event, or throws Error(RESOURCE_EXHAUSTED) when the key has used its share.
  void take(const QString& key, qint64 nowMs);
  // For work whose weight is known only afterwards: `require` throws while
  // the key's share is used up, `add` records what the work weighed.
  void require(const QString& key, qint64 nowMs);
  void add(const QString& key, qint64 nowMs, qint64 weight);

 private:
  struct Event {
    qint64 atMs;
    qint64 weight;
  };
  // The key's events within the window, and their weight (mutex held).
  qint64 used(QList<Event>& events, qint64 nowMs) const;
  void dropExpired(qint64 nowMs);

  qint64 limit_;
  qint64 windowMs_;
  std::mutex mutex_;
  QHash<QString, QList<Event>> events_;
};

}  // namespace oravel::backend
