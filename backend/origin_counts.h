#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace oravel::backend {

// Counts what each client origin (its address) holds open, under a cap.
// Thread-safe; a slot may outlive the counter.
class OriginCounts {
 public:
  // A slot for `origin`, released when the last copy goes; null when the
  // origin already holds `cap`.
  std::shared_ptr<void> acquire(const std::string& origin, int cap);
  int held(const std::string& origin) const;

 private:
  struct Counts {
    mutable std::mutex mutex;
    std::map<std::string, int> byOrigin;
  };
  std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
};

}  // namespace oravel::backend
