#pragma once

#include <QHash>
#include <QString>
#include <mutex>

#include "backend/accounts/account_settings.h"

namespace oravel::backend {

// Counts failed sign-ins per address within a window: after a few the
// answer is delayed, growing with each failure; after more, sign-in is
// refused until the window has passed. A success clears the count.
class SignInThrottle {
 public:
  explicit SignInThrottle(const AccountSettings& settings) : settings_(settings) {}

  // Throws IdentityError(TOO_MANY_ATTEMPTS_TRY_LATER) while the address is locked.
  void requireAllowed(const QString& email, qint64 nowMs);
  // Records a failure and returns how long to hold the answer back.
  int recordFailure(const QString& email, qint64 nowMs);
  void recordSuccess(const QString& email);

 private:
  struct Entry {
    int failures = 0;
    qint64 windowStartMs = 0;
  };
  Entry& entryFor(const QString& email, qint64 nowMs);

  AccountSettings settings_;
  std::mutex mutex_;
  QHash<QString, Entry> entries_;
};

}  // namespace oravel::backend
