#pragma once

#include <QString>

#include "backend/sqlite_connection.h"

namespace oravel::backend {

// One write transaction (BEGIN IMMEDIATE) on a connection, and the only way
// to prepare a statement that changes the database: helpers that write take
// it as a parameter. Rolls back when dropped uncommitted, so a failure
// anywhere leaves nothing behind.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteConnection& db);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  // Any statement, reads included; it sees this transaction's own writes.
  SqliteStatement prepare(const QString& sql) { return db_.prepare(sql); }
  // Runs SQL text of one or more statements (schema changes).
  void exec(const QString& sql) { db_.exec(sql); }
  // The connection, for read helpers shared with plain readers.
  SqliteConnection& connection() { return db_; }

  void commit();

 private:
  SqliteConnection& db_;
  bool done_ = false;
};

}  // namespace oravel::backend
