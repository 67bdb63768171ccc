/*
 * Wraps a SQLite connection and its prepared statements, and reports SQLite's failures as
 * core::Error. Opening narrows the file modes, registers the SQL functions and applies the
 * settings; after that, `prepare` hands out statements from a cache keyed by their SQL text. A
 * statement finalizes its handle only if it owns it, and otherwise resets it for the next use, so
 * the connection must outlive its statements. The connection is opened without SQLite's mutex, so
 * two threads must not use it at once.
 */
#include "backend/sqlite_connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "backend/sql_functions.h"
#include "core/error.h"

namespace oravel::backend {
namespace {

[[noreturn]] void fail(sqlite3* db, const char* what) {
  const int code = db ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
  const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
  // The low byte of an extended code is the primary one: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
  // 0xff is 5, SQLITE_BUSY. Such a failure is reported as Unavailable, the others as Internal.
  const auto status = (code & 0xff) == SQLITE_BUSY ? core::StatusCode::Unavailable : core::StatusCode::Internal;
  throw core::Error(status, QStringLiteral("Storage error while %1: %2").arg(QLatin1String(what), detail));
}

constexpr int kMaxCachedStatements = 256;

}  // namespace

SqliteStatement::~SqliteStatement() {
  if (!stmt_) return;
  if (owned_) {
    sqlite3_finalize(stmt_);
    return;
  }
  // A cached handle is used again: the reset ends its current run and the locks that run holds,
  // and clearing keeps old values out of the next use.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

// Parameter indexes start at 1, while the column indexes of `integer`, `text` and `blob` start at
// 0.
SqliteStatement& SqliteStatement::bind(int index, qint64 value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) fail(db_, "binding");
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, since `utf8` is gone before the statement runs.
  if (sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    fail(db_, "binding");
  return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, const QByteArray& blob) {
  // A zero-length blob must stay a blob, not become NULL.
  if (sqlite3_bind_blob(stmt_, index, blob.isEmpty() ? "" : blob.constData(), static_cast<int>(blob.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK)
    fail(db_, "binding");
  return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) fail(db_, "binding");
  return *this;
}

bool SqliteStatement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(db_, "running a statement");
}

bool SqliteStatement::readOnly() const { return sqlite3_stmt_readonly(stmt_) != 0; }

qint64 SqliteStatement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

QString SqliteStatement::text(int column) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // The length is asked after the text, so it is that of the UTF-8 form. A NULL column gives
  // length 0 and an empty string.
  return QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column));
}

QByteArray SqliteStatement::blob(int column) const {
  const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
  return QByteArray(p, sqlite3_column_bytes(stmt_, column));
}

namespace {

// A database holds members' data: it is created readable by its owner
// only, and SQLite gives its journal files the database's mode. A file
// left readable by an earlier build is narrowed too.
void makeOwnerOnly(const QByteArray& path, bool create) {
  if (create) {
    // Creating the file here, before SQLite opens it, means it never exists with a wider mode. A
    // failure is not reported at this point; the open that follows decides.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
  }
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const QByteArray file = path + suffix;
    struct stat st {};
    // For example, 0644 & 077 is 044, so the mode becomes 0644 & 0700, which is 0600. Side files
    // that do not exist fail `stat` and are skipped.
    if (::stat(file.constData(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(file.constData(), st.st_mode & 0700);
  }
}

}  // namespace

SqliteConnection::SqliteConnection(const QString& path, bool create) {
  // An in-memory database and the temporary one that an empty path opens have no file at this path
  // to narrow.
  if (path != u":memory:" && !path.isEmpty()) makeOwnerOnly(path.toUtf8(), create);
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK) {
    const QString detail = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
    // SQLite usually leaves a handle even when opening fails, and the destructor does not run
    // after a throwing constructor, so it is closed here, once the message has been copied.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw core::Error(core::StatusCode::Internal, QStringLiteral("Cannot open the store: %1").arg(detail));
  }
  // Waits up to ten seconds for another connection's lock before reporting busy.
  sqlite3_busy_timeout(db_, 10000);
  sqlite3_extended_result_codes(db_, 1);
  SqlFunctions::registerOn(db_);
  // These settings belong to the connection, not the file, so each open repeats them. A negative
  // cache size is in KiB, here about 32 MB.
  exec(QStringLiteral("PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-32000;"));
}

SqliteConnection::~SqliteConnection() {
  // Cached handles go first: SQLite keeps a connection alive after `sqlite3_close_v2` until its
  // last statement is finalized.
  for (auto* stmt : std::as_const(cache_)) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

void SqliteConnection::exec(const QString& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
    sqlite3_free(error);
    fail(db_, "running SQL");
  }
}

SqliteStatement SqliteConnection::prepare(const QString& sql) {
  // Calls with the same text share one handle, so finish with one statement before preparing that
  // text again.
  if (auto it = cache_.constFind(sql); it != cache_.constEnd()) return SqliteStatement(db_, *it, false);
  sqlite3_stmt* stmt = nullptr;
  const QByteArray utf8 = sql.toUtf8();
  if (sqlite3_prepare_v3(db_, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                         nullptr) != SQLITE_OK)
    fail(db_, "preparing a statement");
  // Past the cache's bound, statements are used once and dropped.
  const bool cached = cache_.size() < kMaxCachedStatements;
  // With 256 texts cached, a further one is not stored; its statement owns the handle and
  // finalizes it.
  if (cached) cache_.insert(sql, stmt);
  return SqliteStatement(db_, stmt, !cached);
}

SqliteStatement SqliteConnection::read(const QString& sql) {
  SqliteStatement stmt = prepare(sql);
  // The test comes before the first step, so a refused write has not run.
  if (!stmt.readOnly())
    throw core::Error(core::StatusCode::Internal, QStringLiteral("A statement that writes must run in a transaction"));
  return stmt;
}

void SqliteConnection::pragma(const QString& setting) { exec(QStringLiteral("PRAGMA ") + setting); }

}  // namespace oravel::backend
