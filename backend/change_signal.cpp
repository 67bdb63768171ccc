#include "backend/change_signal.h"

namespace oravel::backend {

qint64 ChangeSignal::current() const {
  std::lock_guard lock(mutex_);
  return sequence_;
}

void ChangeSignal::publish(qint64 sequence) {
  {
    std::lock_guard lock(mutex_);
    if (sequence <= sequence_) return;
    sequence_ = sequence;
  }
  changed_.notify_all();
  notifyObservers();
}

int ChangeSignal::subscribe(std::function<void()> observer) {
  std::lock_guard lock(observersMutex_);
  observers_.emplace(nextObserver_, std::move(observer));
  return nextObserver_++;
}

void ChangeSignal::unsubscribe(int id) {
  std::lock_guard lock(observersMutex_);
  observers_.erase(id);
}

void ChangeSignal::notifyObservers() {
  std::lock_guard lock(observersMutex_);
  for (const auto& [id, observer] : observers_) observer();
}

qint64 ChangeSignal::waitAfter(qint64 after, std::chrono::milliseconds timeout) {
  return waitAfter(after, timeout, interruptions());
}

qint64 ChangeSignal::waitAfter(qint64 after, std::chrono::milliseconds timeout, quint64 interruptionsSeen) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, timeout, [&] { return closed_ || sequence_ > after || interruptions_ != interruptionsSeen; });
  return sequence_;
}

quint64 ChangeSignal::interruptions() const {
  std::lock_guard lock(mutex_);
  return interruptions_;
}

void ChangeSignal::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
  notifyObservers();
}

void ChangeSignal::interrupt() {
  {
    std::lock_guard lock(mutex_);
    ++interruptions_;
  }
  changed_.notify_all();
  notifyObservers();
}

}  // namespace oravel::backend
