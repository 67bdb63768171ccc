/*
 * Keeps accounts, refresh tokens and mailed codes in one SQLite file, as tables linked only by
 * uid. Public methods hold the mutex from start to end and the private helpers rely on that
 * instead of locking; the mutex is not recursive, so a public method that called another would
 * deadlock. Changes run inside a SqliteTransaction and end with commit(), while lookups read
 * straight from the connection. Expiry times and generations are stored and handed back but not
 * compared with anything here, so a lookup also returns a code that has run out.
 */
#include "backend/accounts/account_store.h"

#include <QDir>
#include <QFile>

#include "backend/accounts/identity_error.h"
#include "backend/sqlite_connection.h"
#include "backend/sqlite_transaction.h"

namespace oravel::backend {

namespace {

// The order is shared: readAccount takes these columns by position and create binds its values in
// the same sequence. A new column has to go into all of them and into the table.
const QString kColumns = QStringLiteral(
    "uid, email, password_hash, email_verified, disabled, created_at, last_login_at, password_updated_at, "
    "token_generation");

// The statement must stand on a row, so step() has to have returned true. Columns count from 0
// here while bind counts from 1: email is column 1 on reading and parameter 2 in create.
Account readAccount(const SqliteStatement& row) {
  Account a;
  a.uid = row.text(0);
  a.email = row.text(1);
  a.passwordHash = row.text(2);
  a.emailVerified = row.integer(3) != 0;
  a.disabled = row.integer(4) != 0;
  a.createdAtMs = row.integer(5);
  a.lastLoginAtMs = row.integer(6);
  a.passwordUpdatedAtMs = row.integer(7);
  a.tokenGeneration = row.integer(8);
  return a;
}

}  // namespace

AccountStore::AccountStore(const QString& directory) {
  QDir().mkpath(directory);
  const QString path = QDir(directory).filePath(QStringLiteral("accounts.sqlite"));
  db_ = std::make_unique<SqliteConnection>(path, true);
  // Hashes and addresses are for the owner's eyes only (SQLite gives its
  // journal files the database's mode).
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  // Comes after the permissions, so that new WAL files take on the narrowed mode, and before the
  // transaction, because SQLite cannot switch to WAL inside one.
  db_->pragma(QStringLiteral("journal_mode=WAL"));
  SqliteTransaction transaction(*db_);
  // An existing table is left as it is, so a column added to this text does not reach a database
  // made earlier. UNIQUE compares exact text: addresses must arrive lower-cased for two spellings
  // to collide.
  transaction.exec(QStringLiteral(
      "CREATE TABLE IF NOT EXISTS accounts(uid TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL, "
      "email_verified INTEGER NOT NULL, disabled INTEGER NOT NULL, created_at INTEGER NOT NULL, "
      "last_login_at INTEGER NOT NULL, password_updated_at INTEGER NOT NULL, token_generation INTEGER NOT NULL)"));
  transaction.exec(QStringLiteral(
      "CREATE TABLE IF NOT EXISTS refresh_tokens(hash TEXT PRIMARY KEY, uid TEXT NOT NULL, generation INTEGER NOT NULL, "
      "created_at INTEGER NOT NULL)"));
  // The primary key is the token hash; this index serves the deletions by uid.
  transaction.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS refresh_tokens_uid ON refresh_tokens(uid)"));
  transaction.exec(QStringLiteral(
      "CREATE TABLE IF NOT EXISTS oob_codes(hash TEXT PRIMARY KEY, uid TEXT NOT NULL, kind TEXT NOT NULL, "
      "email TEXT NOT NULL, expires_at INTEGER NOT NULL)"));
  transaction.exec(QStringLiteral(
      "CREATE TABLE IF NOT EXISTS email_recoveries(hash TEXT PRIMARY KEY, uid TEXT NOT NULL, email TEXT NOT NULL, "
      "previous_email TEXT NOT NULL, expires_at INTEGER NOT NULL)"));
  transaction.commit();
}

// Defined here because the header only declares SqliteConnection, and unique_ptr needs the
// complete type to delete it.
AccountStore::~AccountStore() = default;

// Call with the mutex held. The column name becomes part of the SQL while the value is bound; both
// columns in use are unique, so one step() finds the only match.
std::optional<Account> AccountStore::selectOne(const QString& column, const QString& value) const {
  // `column` is one of two fixed names, never request text.
  auto stmt = db_->read(QStringLiteral("SELECT %1 FROM accounts WHERE %2=?1").arg(kColumns, column));
  stmt.bind(1, value);
  if (!stmt.step()) return std::nullopt;
  return readAccount(stmt);
}

// Runs under the caller's lock, so no other thread can take the address through this store between
// the check and the write. Passing the account's own uid as exceptUid lets it be given the address
// it already has.
void AccountStore::requireEmailFree(const QString& email, const QString& exceptUid) const {
  const auto holder = selectOne(QStringLiteral("email"), email);
  if (holder && holder->uid != exceptUid) throw IdentityError(QStringLiteral("EMAIL_EXISTS"));
}

void AccountStore::create(const Account& a) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(*db_);
  requireEmailFree(a.email, QString());
  transaction.prepare(QStringLiteral("INSERT INTO accounts(%1) VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9)").arg(kColumns))
      .bind(1, a.uid)
      .bind(2, a.email)
      .bind(3, a.passwordHash)
      .bind(4, qint64(a.emailVerified))
      .bind(5, qint64(a.disabled))
      .bind(6, a.createdAtMs)
      .bind(7, a.lastLoginAtMs)
      .bind(8, a.passwordUpdatedAtMs)
      .bind(9, a.tokenGeneration)
      .exec();
  transaction.commit();
}

std::optional<Account> AccountStore::byUid(const QString& uid) const {
  std::lock_guard lock(mutex_);
  return selectOne(QStringLiteral("uid"), uid);
}

std::optional<Account> AccountStore::byEmail(const QString& email) const {
  std::lock_guard lock(mutex_);
  return selectOne(QStringLiteral("email"), email);
}

void AccountStore::setEmail(const QString& uid, const QString& email) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(*db_);
  requireEmailFree(email, uid);
  transaction.prepare(QStringLiteral("UPDATE accounts SET email=?2, email_verified=0 WHERE uid=?1"))
      .bind(1, uid)
      .bind(2, email)
      .exec();
  transaction.commit();
}

void AccountStore::setEmailVerified(const QString& uid) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(*db_);
  transaction.prepare(QStringLiteral("UPDATE accounts SET email_verified=1 WHERE uid=?1")).bind(1, uid).exec();
  transaction.commit();
}

void AccountStore::setPassword(const QString& uid, const QString& hash, qint64 nowMs) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(*db_);
  // The database raises the generation itself, so the result does not depend on an Account read
  // earlier: 4 becomes 5, and a token record marked 4 is then outdated.
  transaction.prepare(QStringLiteral("UPDATE accounts SET password_hash=?2, password_updated_at=?3, "
                                     "token_generation=token_generation+1 WHERE uid=?1"))
      .bind(1, uid)
      .bind(2, hash)
      .bind(3, nowMs)
      .exec();
  transaction.prepare(QStringLiteral("DELETE FROM refresh_tokens WHERE uid=?1")).bind(1, uid).exec();
  // A reset link mailed before the change must not set the password once more; pending address
  // verifications stay.
  transaction.prepare(QStringLiteral("DELETE FROM oob_codes WHERE uid=?1 AND kind='PASSWORD_RESET'")).bind(1, uid).exec();
  transaction.commit();
}

void AccountStore::setLastLogin(const QString& uid, qint64 nowMs) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(*db_);
  transaction.prepare(QStringLiteral("UPDATE accounts SET last_login_at=?2 WHERE uid=?1")).bind(1, uid).bind(2, nowMs).exec();
  transaction.commit();
}

// Leaves token_generation alone, unlike setPassword and revertEmail, so only the refresh tokens
// are cut off.
void AccountStore::revokeRefreshTokens(const QString& uid) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(*db_);
  transaction.prepare(QStringLiteral("DELETE FROM refresh_tokens WHERE uid=?1")).bind(1, uid).exec();
  transaction.commit();
}

void AccountStore::remove(const QString& uid) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(*db_);
  // The tables declare no foreign keys that would cascade, so a new table with a uid belongs in
  // this list.
  for (const char* table : {"accounts", "refresh_tokens", "oob_codes", "email_recoveries"})
    transaction.prepare(QStringLiteral("DELETE FROM %1 WHERE uid=?1").arg(QLatin1String(table))).bind(1, uid).exec();
  transaction.commit();
}

void AccountStore::addRefreshToken(const QString& tokenHash, const RefreshTokenRecord& record) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(*db_);
  // created_at receives the sign-in time of the session, not the time of this insert; refreshToken
  // hands it back as authTimeMs.
  transaction.prepare(QStringLiteral("INSERT INTO refresh_tokens(hash, uid, generation, created_at) VALUES(?1,?2,?3,?4)"))
      .bind(1, tokenHash)
      .bind(2, record.uid)
      .bind(3, record.generation)
      .bind(4, record.authTimeMs)
      .exec();
  transaction.commit();
}

std::optional<RefreshTokenRecord> AccountStore::refreshToken(const QString& tokenHash) const {
  std::lock_guard lock(mutex_);
  auto stmt = db_->read(QStringLiteral("SELECT uid, generation, created_at FROM refresh_tokens WHERE hash=?1"));
  stmt.bind(1, tokenHash);
  if (!stmt.step()) return std::nullopt;
  return RefreshTokenRecord{stmt.text(0), stmt.integer(1), stmt.integer(2)};
}

void AccountStore::addOobCode(const QString& codeHash, const OobCode& code) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(*db_);
  transaction.prepare(QStringLiteral("INSERT INTO oob_codes(hash, uid, kind, email, expires_at) VALUES(?1,?2,?3,?4,?5)"))
      .bind(1, codeHash)
      .bind(2, code.uid)
      .bind(3, code.kind)
      .bind(4, code.email)
      .bind(5, code.expiresAtMs)
      .exec();
  transaction.commit();
}

// Finding a code does not spend it, so it can be checked before it is applied; removeOobCode
// deletes it.
std::optional<OobCode> AccountStore::oobCode(const QString& codeHash) const {
  std::lock_guard lock(mutex_);
  auto stmt = db_->read(QStringLiteral("SELECT uid, kind, email, expires_at FROM oob_codes WHERE hash=?1"));
  stmt.bind(1, codeHash);
  if (!stmt.step()) return std::nullopt;
  return OobCode{stmt.text(0), stmt.text(1), stmt.text(2), stmt.integer(3)};
}

void AccountStore::removeOobCode(const QString& codeHash) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(*db_);
  transaction.prepare(QStringLiteral("DELETE FROM oob_codes WHERE hash=?1")).bind(1, codeHash).exec();
  transaction.commit();
}

void AccountStore::addEmailRecovery(const QString& codeHash, const EmailRecovery& r) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(*db_);
  transaction
      .prepare(QStringLiteral(
          "INSERT INTO email_recoveries(hash, uid, email, previous_email, expires_at) VALUES(?1,?2,?3,?4,?5)"))
      .bind(1, codeHash)
      .bind(2, r.uid)
      .bind(3, r.email)
      .bind(4, r.previousEmail)
      .bind(5, r.expiresAtMs)
      .exec();
  transaction.commit();
}

std::optional<EmailRecovery> AccountStore::emailRecovery(const QString& codeHash) const {
  std::lock_guard lock(mutex_);
  auto stmt = db_->read(QStringLiteral("SELECT uid, email, previous_email, expires_at FROM email_recoveries WHERE hash=?1"));
  stmt.bind(1, codeHash);
  if (!stmt.step()) return std::nullopt;
  return EmailRecovery{stmt.text(0), stmt.text(1), stmt.text(2), stmt.integer(3)};
}

void AccountStore::revertEmail(const QString& uid, const QString& previousEmail) {
  std::lock_guard lock(mutex_);
  SqliteTransaction transaction(*db_);
  // Checked before the update, so a taken address leaves the account, its sessions and its codes
  // as they were.
  requireEmailFree(previousEmail, uid);
  transaction
      .prepare(QStringLiteral("UPDATE accounts SET email=?2, email_verified=1, token_generation=token_generation+1 "
                              "WHERE uid=?1"))
      .bind(1, uid)
      .bind(2, previousEmail)
      .exec();
  // The account row itself stays, unlike in remove. All recoveries of the account go, not just
  // one: after changes from a to b to c, a single revert voids both links.
  for (const char* table : {"refresh_tokens", "oob_codes", "email_recoveries"})
    transaction.prepare(QStringLiteral("DELETE FROM %1 WHERE uid=?1").arg(QLatin1String(table))).bind(1, uid).exec();
  transaction.commit();
}

}  // namespace oravel::backend
