#pragma once

#include <QList>
#include <QString>

#include "core/field_path.h"

namespace oravel::backend {

// A composite index over fields of the documents of any one collection:
// rows are keyed by (collection, field keys..., id), so an equality prefix
// plus an ordering on the next field is answered by one index range.
struct FieldIndex {
  QList<core::FieldPath> fields;

  // CREATE INDEX statement; the field paths become SQL string literals,
  // quoted here, and come from the store's configuration, never a request.
  QString createSql() const;
  QString name() const;

  // The SQL expression of a field's sort key with the path as a literal.
  static QString keyExpression(const core::FieldPath& field);

  // Indexes for the queries the app makes: published posts newest first,
  // a member's posts and their count, comments of a parent by date.
  static QList<FieldIndex> defaults();
};

}  // namespace oravel::backend
