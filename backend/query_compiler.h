#pragma once

#include <QHash>
#include <QString>
#include <variant>

#include "core/query.h"

namespace oravel::backend {

// SQL text with its parameters, bound in order.
struct SqlQuery {
  using Binding = std::variant<qint64, QString, QByteArray>;
  QString sql;
  QList<Binding> bindings;
};

// Turns a query into one SQL statement over the documents table. Field paths
// that an index covers appear as that index's literal expression, so SQLite
// can use the index; every other path, and every value, is a bound
// parameter. Nothing from the query itself becomes SQL text.
class QueryCompiler {
 public:
  // `indexedKeys`: for each field path of a configured index (canonical
  // text), the SQL expression of its key, built from the configuration.
  explicit QueryCompiler(QHash<QString, QString> indexedKeys) : indexedKeys_(std::move(indexedKeys)) {}

  // Selects parent-relative id, fields, create and update time, in order, limited.
  SqlQuery select(const core::Query& query) const;
  // Counts the matches (up to the limit, when there is one).
  SqlQuery count(const core::Query& query) const;

 private:
  struct Builder;
  void where(const core::Query& query, Builder& b) const;
  QString key(const core::FieldPath& field, Builder& b) const;

  QHash<QString, QString> indexedKeys_;
};

}  // namespace oravel::backend
