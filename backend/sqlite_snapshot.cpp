#include "backend/sqlite_snapshot.h"

#include "core/error.h"

namespace oravel::backend {

SqliteSnapshot::SqliteSnapshot(SqliteConnection& db) : db_(db) { db_.exec(QStringLiteral("BEGIN")); }

SqliteSnapshot::~SqliteSnapshot() {
  try {
    db_.exec(QStringLiteral("COMMIT"));  // nothing was written: this only ends the snapshot
  } catch (const core::Error&) {
  }
}

}  // namespace oravel::backend
