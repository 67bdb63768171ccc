#pragma once

#include <QList>
#include <QString>

#include "core/field_path.h"

namespace oravel::backend {

// A composite index over fields of the documents of any one collection:
// rows are keyed by (collection, field keys..., id), so an equality prefix
// plus an ordering on the next field is answered by one index range. Each
// indexed field's sort key is kept in a plain column of its own, written
// with the document, so the index is ordinary SQL that any SQLite tool can
// check and use.
struct FieldIndex {
  QList<core::FieldPath> fields;

  // CREATE INDEX statement; the field paths become SQL string literals,
  // quoted here, and come from the store's configuration, never a request.
  QString createSql() const;
  QString name() const;

  // The column holding a field's sort key (a name derived from the path).
  static QString keyExpression(const core::FieldPath& field);
  // ALTER TABLE statement adding that column.
  static QString addColumnSql(const core::FieldPath& field);

  // Indexes for the queries the app makes: published posts newest first,
  // a member's posts and their count, comments of a parent by date.
  static QList<FieldIndex> defaults();
};

}  // namespace oravel::backend
