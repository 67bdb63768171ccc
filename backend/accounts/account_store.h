#pragma once

#include <QString>
#include <memory>
#include <mutex>
#include <optional>

#include "backend/accounts/account.h"

namespace oravel::backend {

class SqliteConnection;

// Accounts, refresh-token hashes and one-time-code hashes in their own
// SQLite database under the data folder. Secrets are never stored, only
// their hashes. Thread-safe.
class AccountStore {
 public:
  explicit AccountStore(const QString& directory);
  ~AccountStore();

  // Throws IdentityError(EMAIL_EXISTS) when the address is taken.
  void create(const Account& account);
  std::optional<Account> byUid(const QString& uid) const;
  std::optional<Account> byEmail(const QString& email) const;
  // Changes the address and clears its verification. EMAIL_EXISTS when taken.
  void setEmail(const QString& uid, const QString& email);
  void setEmailVerified(const QString& uid);
  // New hash, a raised token generation, and every refresh token gone.
  void setPassword(const QString& uid, const QString& hash, qint64 nowMs);
  void setLastLogin(const QString& uid, qint64 nowMs);
  // Drops every refresh token of the account: no session gets a new ID
  // token, and those already issued run out within the hour.
  void revokeRefreshTokens(const QString& uid);
  void remove(const QString& uid);

  void addRefreshToken(const QString& tokenHash, const RefreshTokenRecord& record);
  std::optional<RefreshTokenRecord> refreshToken(const QString& tokenHash) const;

  void addOobCode(const QString& codeHash, const OobCode& code);
  std::optional<OobCode> oobCode(const QString& codeHash) const;
  void removeOobCode(const QString& codeHash);

  void addEmailRecovery(const QString& codeHash, const EmailRecovery& recovery);
  std::optional<EmailRecovery> emailRecovery(const QString& codeHash) const;
  // Puts the previous address back (verified: the link proved it), revokes
  // every session and voids the account's other mailed codes, in one
  // transaction. EMAIL_EXISTS when another account holds the address now.
  void revertEmail(const QString& uid, const QString& previousEmail);

 private:
  std::optional<Account> selectOne(const QString& column, const QString& value) const;
  void requireEmailFree(const QString& email, const QString& exceptUid) const;

  mutable std::mutex mutex_;
  std::unique_ptr<SqliteConnection> db_;
};

}  // namespace oravel::backend
