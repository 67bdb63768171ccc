#pragma once

#include <QHash>
#include <QString>
#include <mutex>

#include "backend/accounts/account_settings.h"

namespace oravel::backend {

// Counts sign-in attempts per address and client origin within a window:
// after a few failures the answer is delayed, growing with each; after
// more, that origin may not try the address until the window has passed.
// Other origins still may, so a stranger's guesses cannot lock a member
// out. A success clears the count of its origin; a completed password
// reset clears every count of the address.
class SignInThrottle {
 public:
  explicit SignInThrottle(const AccountSettings& settings) : settings_(settings) {}

  // Counts the attempt, or throws IdentityError(TOO_MANY_ATTEMPTS_TRY_LATER)
  // while the address is locked for this origin. Check and count are one
  // step: parallel guesses cannot all pass the check before one is counted.
  void admit(const QString& email, const QString& origin, qint64 nowMs);
  // The admitted attempt failed: how long to hold the answer back.
  int failed(const QString& email, const QString& origin, qint64 nowMs);
  void succeeded(const QString& email, const QString& origin);
  void clearAddress(const QString& email);

 private:
  struct Entry {
    int attempts = 0;
    qint64 windowStartMs = 0;
  };
  Entry& entryFor(const QString& email, const QString& origin, qint64 nowMs);

  AccountSettings settings_;
  std::mutex mutex_;
  QHash<QString, QHash<QString, Entry>> entries_;  // address → origin → count
  qsizetype size_ = 0;
};

}  // namespace oravel::backend
