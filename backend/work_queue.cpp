#include "backend/work_queue.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWorkQueue, "WorkQueue")

namespace oravel::backend {

WorkQueue::WorkQueue(const QString& name, int threads, int capacity, bool lowPriority)
    : name_(name), capacity_(capacity) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this, lowPriority] { run(lowPriority); });
}

WorkQueue::~WorkQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

bool WorkQueue::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || qsizetype(jobs_.size()) >= capacity_) return false;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void WorkQueue::run(bool lowPriority) {
  // On Linux a nice value belongs to the thread: this one yields the cores
  // to the request workers whenever both want them. (The idle class would
  // yield more, but starves the work outright on a machine kept busy, as the
  // app's embedded backend may be.)
  if (lowPriority) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, nothing left
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    try {
      job();
    } catch (const std::exception& e) {
      qCWarning(lcWorkQueue).noquote() << name_ << "job failed:" << e.what();
    }
  }
}

}  // namespace oravel::backend
