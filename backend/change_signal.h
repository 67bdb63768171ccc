#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace oravel::backend {

// The store's commit sequence: a number that grows with every commit and
// that readers may wait on, so that live lists learn of changes without
// polling the data. For the most recent commits it also keeps which
// collections each one wrote to, so that a wait about some collections can
// sleep through commits that touched none of them.
class ChangeSignal {
 public:
  // How many recent commits keep their collections, and how many
  // collections one commit keeps (a larger commit counts as touching all).
  static constexpr int kHistory = 4096;
  static constexpr int kCollectionsPerCommit = 16;

  explicit ChangeSignal(qint64 initial = 0, int history = kHistory) : sequence_(initial), floor_(initial), capacity_(history) {}

  qint64 current() const;
  // An advance whose collections are unknown (the store opening): waits
  // from before it count every collection as touched.
  void publish(qint64 sequence);
  // The commit `sequence` wrote to documents in `collections` (collection
  // paths such as "posts" or "posts/p1/responses"). Commits publish in
  // their order, one number each.
  void publish(qint64 sequence, const QSet<QString>& collections);

  // What the commits after `after` touched among `collections`: the paths
  // touched (sorted), or none when the kept history no longer reaches back
  // to `after` (then any of them may have changed); with the sequence the
  // answer is true for.
  struct Since {
    qint64 sequence = 0;
    std::optional<QStringList> collections;
    // Whether a wait on those collections is due.
    bool concerns() const { return !collections || !collections->isEmpty(); }
  };
  Since since(qint64 after, const QSet<QString>& collections) const;

  // Waits until the sequence passes `after`, the timeout ends or the signal
  // is closed; returns the sequence then.
  qint64 waitAfter(qint64 after, std::chrono::milliseconds timeout);
  // Wakes every waiter for good (store shutdown).
  void close();
  // Wakes the current waiters once, as if their time were up (a server
  // stopping while the store stays open).
  void interrupt();
  // The count of interruptions so far. A waiter that takes it before
  // checking its own stop flag and passes it to `waitAfter` cannot miss an
  // interruption that lands in between.
  quint64 interruptions() const;
  // With `collections`, only a commit that touched one of them (or one the
  // history no longer tells about) ends the wait.
  qint64 waitAfter(qint64 after, std::chrono::milliseconds timeout, quint64 interruptionsSeen,
                   const QSet<QString>* collections = nullptr);

  // Calls `observer` after every advance, close and interruption, on the
  // publishing thread: it must be quick and must not call back here.
  int subscribe(std::function<void()> observer);
  void unsubscribe(int id);

 private:
  struct Commit {
    qint64 sequence;
    std::optional<QStringList> collections;  // none: too many to keep
  };

  // Under `mutex_`: whether a commit after `from` touched `collections`;
  // moves `from` up to the sequence looked through.
  bool touchedLocked(qint64& from, const QSet<QString>& collections) const;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  qint64 sequence_;
  qint64 floor_;  // the history tells about every commit after this one
  int capacity_;
  std::deque<Commit> history_;
  bool closed_ = false;
  quint64 interruptions_ = 0;
  std::mutex observersMutex_;
  std::map<int, std::function<void()>> observers_;
  int nextObserver_ = 1;

  void notifyObservers();
};

}  // namespace oravel::backend
