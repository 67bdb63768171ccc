/*
 * Holds the latest commit number with a bounded history of what recent commits touched, and wakes
 * waiters and observers when it moves. State changes under `mutex_`, which is released before
 * anyone is notified. The history has exactly one entry for each number from floor_+1 to
 * sequence_, so `from - floor_` is the index of the first commit after `from`; both `publish`
 * forms must keep that true.
 */
#include "backend/change_signal.h"

namespace oravel::backend {

qint64 ChangeSignal::current() const {
  std::lock_guard lock(mutex_);
  return sequence_;
}

void ChangeSignal::publish(qint64 sequence) {
  {
    std::lock_guard lock(mutex_);
    // A number that does not advance the sequence is dropped and wakes no one.
    if (sequence <= sequence_) return;
    sequence_ = floor_ = sequence;
    history_.clear();
  }
  changed_.notify_all();
  notifyObservers();
}

void ChangeSignal::publish(qint64 sequence, const QSet<QString>& collections) {
  {
    std::lock_guard lock(mutex_);
    if (sequence <= sequence_) return;
    // At 7, a publish of 10 sets the floor to 9 and keeps only 10, so a wait from 7 or 8 counts as
    // touched. Keeping older entries would leave a gap and break the indexing.
    if (sequence != sequence_ + 1) {  // commits in between that no one told about
      floor_ = sequence - 1;
      history_.clear();
    }
    Commit commit{sequence, std::nullopt};
    if (collections.size() <= kCollectionsPerCommit) {
      commit.collections = QStringList(collections.cbegin(), collections.cend());
      commit.collections->sort();
    }
    history_.push_back(std::move(commit));
    // With a capacity of 3 holding 5 to 7, adding 8 raises the floor to 5 and drops that entry.
    if (static_cast<int>(history_.size()) > capacity_) {
      floor_ = history_.front().sequence;
      history_.pop_front();
    }
    sequence_ = sequence;
  }
  changed_.notify_all();
  notifyObservers();
}

bool ChangeSignal::touchedLocked(qint64& from, const QSet<QString>& collections) const {
  if (from >= sequence_) return false;
  if (from < floor_) return true;
  // The history holds floor_+1 … sequence_, one entry each, in order.
  for (auto it = history_.cbegin() + (from - floor_); it != history_.cend(); ++it) {
    if (!it->collections) return true;
    for (const QString& c : *it->collections) {
      if (collections.contains(c)) return true;
    }
  }
  // Reached only when nothing matched, so the next wake-up need not search these commits again.
  from = sequence_;
  return false;
}

ChangeSignal::Since ChangeSignal::since(qint64 after, const QSet<QString>& collections) const {
  std::lock_guard lock(mutex_);
  Since answer{sequence_, QStringList()};
  // Up to date: the list is present but empty, which means nothing was touched, unlike a missing
  // list.
  if (after == sequence_) return answer;
  if (after < floor_ || after > sequence_) {  // before the history, or a mark it never had
    answer.collections.reset();
    return answer;
  }
  QSet<QString> touched;
  for (auto it = history_.cbegin() + (after - floor_); it != history_.cend(); ++it) {
    if (!it->collections) {
      answer.collections.reset();
      return answer;
    }
    for (const QString& c : *it->collections) {
      if (collections.contains(c)) touched.insert(c);
    }
  }
  answer.collections = QStringList(touched.cbegin(), touched.cend());
  answer.collections->sort();
  return answer;
}

int ChangeSignal::subscribe(std::function<void()> observer) {
  std::lock_guard lock(observersMutex_);
  observers_.emplace(nextObserver_, std::move(observer));
  return nextObserver_++;
}

// Waits for a running round of observers, as they are called under this lock; once it returns, the
// observer is not called again.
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

qint64 ChangeSignal::waitAfter(qint64 after, std::chrono::milliseconds timeout, quint64 interruptionsSeen,
                              const QSet<QString>* collections) {
  std::unique_lock lock(mutex_);
  // Kept across wake-ups, since the condition below may be tested many times in one wait.
  qint64 lookedThrough = after;
  changed_.wait_for(lock, timeout, [&] {
    if (closed_ || interruptions_ != interruptionsSeen) return true;
    if (sequence_ <= after) return false;
    return !collections || touchedLocked(lookedThrough, *collections);
  });
  // After a timeout this may still be past `after`, when the commits in between touched other
  // collections.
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
