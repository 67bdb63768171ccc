#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace oravel::backend {

// One prepared statement, borrowed from a connection's cache. Values are
// only ever bound, never spliced into SQL text. Resets itself when dropped.
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* stmt, bool owned) : db_(db), stmt_(stmt), owned_(owned) {}
  SqliteStatement(SqliteStatement&& other) noexcept
      : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), owned_(other.owned_) {}
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement();

  SqliteStatement& bind(int index, qint64 value);
  SqliteStatement& bind(int index, const QString& text);
  SqliteStatement& bindBlob(int index, const QByteArray& blob);
  SqliteStatement& bindNull(int index);

  // Advances to the next row; false when done. Throws on an error.
  bool step();
  void exec() { while (step()) {} }

  // True when running it cannot change the database.
  bool readOnly() const;
  qint64 integer(int column) const;
  QString text(int column) const;
  QByteArray blob(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_;
  bool owned_;  // not cached: finalized when dropped
};

// A SQLite connection with the store's SQL functions registered and a cache
// of prepared statements. On its own it only reads: every statement that
// changes the database is prepared through a SqliteTransaction, so a write
// outside a transaction does not compile (and `read` refuses one that
// slips through as SQL text).
class SqliteConnection {
 public:
  // Opens (creating when asked) the database at `path`; throws Error(INTERNAL) on failure.
  SqliteConnection(const QString& path, bool create);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // A statement that reads only; throws Error(INTERNAL) for one that would write.
  SqliteStatement read(const QString& sql);
  // Sets a connection option ("journal_mode=WAL"); not inside a transaction.
  void pragma(const QString& setting);

 private:
  friend class SqliteTransaction;
  friend class SqliteSnapshot;
  void exec(const QString& sql);
  SqliteStatement prepare(const QString& sql);

  sqlite3* db_ = nullptr;
  QHash<QString, sqlite3_stmt*> cache_;
};

}  // namespace oravel::backend
