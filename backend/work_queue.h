#pragma once

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace oravel::backend {

// A few threads of their own with a bounded queue, for slow work that must
// not hold the HTTP workers (password hashing, mail). `post` refuses when
// the queue is full, so a burst is answered instead of piling up. The
// threads run at a lower priority than the workers: reads stay quick while
// they are busy. The destructor finishes what was queued.
class WorkQueue {
 public:
  WorkQueue(const QString& name, int threads, int capacity, bool lowPriority = true);
  ~WorkQueue();
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  // Queues `job`; false when `capacity` jobs are waiting already.
  bool post(std::function<void()> job);
  int capacity() const { return capacity_; }

 private:
  void run(bool lowPriority);

  QString name_;
  int capacity_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace oravel::backend
