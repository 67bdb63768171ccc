/*
 * Lets SQL look inside the encoded fields of a stored document. Both functions take the fields and
 * a path and find the value through `fieldArgument`; one returns its sort key, the other compares
 * the sort keys of an array's elements with a wanted key. A core::Error is turned into an SQL
 * error, because a C++ exception must not travel through SQLite's C code.
 */
#include "backend/sql_functions.h"

#include <sqlite3.h>

#include <QList>

#include "backend/stored_fields.h"
#include "core/error.h"
#include "core/field_path.h"
#include "core/value_order.h"

namespace oravel::backend {
namespace {

using Segments = QList<QByteArray>;

// Parses the path argument once per statement; SQLite keeps the result as
// auxiliary data while the argument stays constant.
const Segments* pathArgument(sqlite3_context* ctx, sqlite3_value** argv, int index) {
  if (auto* cached = static_cast<Segments*>(sqlite3_get_auxdata(ctx, index))) return cached;
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[index]));
  // A NULL path and one that does not parse both give null, which the callers treat as an absent
  // field.
  if (!text) return nullptr;
  auto* segments = new Segments;
  try {
    const core::FieldPath field = core::FieldPath::parse(QString::fromUtf8(text));
    for (const auto& s : field.segments()) segments->append(s.toUtf8());
  } catch (const core::Error&) {
    delete segments;
    return nullptr;
  }
  sqlite3_set_auxdata(ctx, index, segments, [](void* p) { delete static_cast<Segments*>(p); });
  // SQLite owns the list from the call above on and may already have freed it there, so the
  // pointer is fetched again instead of returning `segments`.
  return static_cast<Segments*>(sqlite3_get_auxdata(ctx, index));
}

std::optional<core::Value> fieldArgument(sqlite3_context* ctx, sqlite3_value** argv) {
  const Segments* path = pathArgument(ctx, argv, 1);
  if (!path) return std::nullopt;
  const auto* data = static_cast<const char*>(sqlite3_value_blob(argv[0]));
  // SQLite returns a null pointer for an empty blob, so an empty string stands in, with length 0.
  return StoredFields::find(data ? data : "", sqlite3_value_bytes(argv[0]), *path);
}

void sortKeyFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  try {
    const auto value = fieldArgument(ctx, argv);
    if (!value) return sqlite3_result_null(ctx);
    const QByteArray key = core::ValueOrder::sortKey(*value);
    // SQLITE_TRANSIENT makes SQLite copy the key, which is destroyed on return.
    sqlite3_result_blob(ctx, key.constData(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  } catch (const core::Error& e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
}

void arrayHasFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  try {
    const auto value = fieldArgument(ctx, argv);
    const QByteArray wanted(static_cast<const char*>(sqlite3_value_blob(argv[2])), sqlite3_value_bytes(argv[2]));
    bool found = false;
    // An absent field or a value that is no array gives 0, not NULL.
    if (value && value->kind() == core::Value::Kind::Array) {
      for (const auto& element : value->toArray()) {
        if (core::ValueOrder::sortKey(element) == wanted) {
          found = true;
          break;
        }
      }
    }
    sqlite3_result_int(ctx, found ? 1 : 0);
  } catch (const core::Error& e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
}

}  // namespace

void SqlFunctions::registerOn(sqlite3* db) {
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  sqlite3_create_function_v2(db, "okey", 2, flags, nullptr, sortKeyFunction, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db, "ohas", 3, flags, nullptr, arrayHasFunction, nullptr, nullptr, nullptr);
}

}  // namespace oravel::backend
