#pragma once

struct sqlite3;

namespace oravel::backend {

// The SQL functions through which queries and indexes see inside stored
// documents:
//   okey(fields, path)      the sort key of the field at `path`, NULL when absent
//   ohas(fields, path, key) 1 when the array at `path` holds an element with sort key `key`
// Both are deterministic, so expression indexes can be built on okey. Every
// connection that opens a store must register them.
class SqlFunctions {
 public:
  static void registerOn(sqlite3* db);
};

}  // namespace oravel::backend
