#include "backend/sqlite_transaction.h"

#include "core/error.h"

namespace oravel::backend {

SqliteTransaction::SqliteTransaction(SqliteConnection& db) : db_(db) { db_.exec(QStringLiteral("BEGIN IMMEDIATE")); }

SqliteTransaction::~SqliteTransaction() {
  if (done_) return;
  try {
    db_.exec(QStringLiteral("ROLLBACK"));
  } catch (const core::Error&) {
    // SQLite has already rolled back after the error that got us here.
  }
}

void SqliteTransaction::commit() {
  db_.exec(QStringLiteral("COMMIT"));
  done_ = true;
}

}  // namespace oravel::backend
