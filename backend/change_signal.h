#pragma once

#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>

namespace oravel::backend {

// The store's commit sequence: a number that grows with every commit and
// that readers may wait on, so that live lists learn of changes without
// polling the data.
class ChangeSignal {
 public:
  explicit ChangeSignal(qint64 initial = 0) : sequence_(initial) {}

  qint64 current() const;
  void publish(qint64 sequence);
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
  qint64 waitAfter(qint64 after, std::chrono::milliseconds timeout, quint64 interruptionsSeen);

  // Calls `observer` after every advance, close and interruption, on the
  // publishing thread: it must be quick and must not call back here.
  int subscribe(std::function<void()> observer);
  void unsubscribe(int id);

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  qint64 sequence_;
  bool closed_ = false;
  quint64 interruptions_ = 0;
  std::mutex observersMutex_;
  std::map<int, std::function<void()>> observers_;
  int nextObserver_ = 1;

  void notifyObservers();
};

}  // namespace oravel::backend
