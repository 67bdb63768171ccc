/*
 * Keeps one number per origin under a mutex. The slot is a shared_ptr whose deleter lowers that
 * number, so dropping the last copy is the release.
 */
#include "backend/origin_counts.h"

namespace oravel::backend {

std::shared_ptr<void> OriginCounts::acquire(const std::string& origin, int cap) {
  {
    std::lock_guard lock(counts_->mutex);
    int& held = counts_->byOrigin[origin];
    if (held >= cap) {
      // The lookup above inserts a zero for a new origin; a cap of 0 must not leave it behind.
      if (held == 0) counts_->byOrigin.erase(origin);
      return nullptr;
    }
    ++held;
  }
  auto counts = counts_;
  return std::shared_ptr<void>(new int(0), [counts, origin](void* p) {
    delete static_cast<int*>(p);
    std::lock_guard lock(counts->mutex);
    if (const auto it = counts->byOrigin.find(origin); it != counts->byOrigin.end() && --it->second <= 0)
      counts->byOrigin.erase(it);
  });
}

int OriginCounts::held(const std::string& origin) const {
  std::lock_guard lock(counts_->mutex);
  const auto it = counts_->byOrigin.find(origin);
  return it == counts_->byOrigin.end() ? 0 : it->second;
}

}  // namespace oravel::backend
