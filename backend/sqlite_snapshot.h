#pragma once

#include "backend/sqlite_connection.h"

namespace oravel::backend {

// A read transaction: the reads made while it lives see one state of the
// database, however many commits land meanwhile. Ends when dropped.
class SqliteSnapshot {
 public:
  explicit SqliteSnapshot(SqliteConnection& db);
  ~SqliteSnapshot();
  SqliteSnapshot(const SqliteSnapshot&) = delete;
  SqliteSnapshot& operator=(const SqliteSnapshot&) = delete;

 private:
  SqliteConnection& db_;
};

}  // namespace oravel::backend
