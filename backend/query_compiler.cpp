/*
 * Builds SQLite statements from a query's filters, orders and limits. select() and count() each
 * start a Builder, let where() add the parent and filter conditions, add presence conditions for
 * the ordered fields, and join the parts last. Values are compared through sort keys, byte strings
 * made by ValueOrder, so plain SQL operators can order them. A parameter's number is its position
 * in the bindings, so entries must not be removed or reordered.
 */
#include "backend/query_compiler.h"

#include <QStringList>

#include "core/error.h"
#include "core/value_order.h"

namespace oravel::backend {

using core::Query;
using core::ValueOrder;
using Op = core::Query::Operator;

struct QueryCompiler::Builder {
  SqlQuery out;
  QStringList conditions;
  // Numbered, so that one parameter may appear more than once.
  QString param(SqlQuery::Binding value) {
    out.bindings.append(std::move(value));
    // The size after the append is the new parameter's number, counting from 1. Since the text
    // carries its number, the order in which one call's arguments are evaluated does not matter.
    return QStringLiteral("?%1").arg(out.bindings.size());
  }
};

QString QueryCompiler::key(const core::FieldPath& field, Builder& b) const {
  if (field.isDocumentName()) throw core::Error::invalidArgument(QStringLiteral("Filters on __name__ are not supported"));
  const QString path = field.toString();
  // An indexed path is only looked up; the SQL text comes from the configuration.
  if (const auto it = indexedKeys_.constFind(path); it != indexedKeys_.constEnd()) return *it;
  return QStringLiteral("okey(fields,%1)").arg(b.param(path));
}

void QueryCompiler::where(const Query& query, Builder& b) const {
  b.conditions.append(QStringLiteral("parent=%1").arg(b.param(query.collectionPath().toString())));
  for (const auto& f : query.filters) {
    const QByteArray k = ValueOrder::sortKey(f.value);
    if (f.op == Op::ArrayContains || f.op == Op::ArrayContainsAny) {
      QStringList any;
      // A single array-contains value becomes a one-element list, so both operators share the
      // loop; the conditions are joined with OR.
      const auto values = f.op == Op::ArrayContains ? core::ValueArray{f.value} : f.value.toArray();
      for (const auto& v : values) {
        const QString path = b.param(f.field.toString());
        any.append(QStringLiteral("ohas(fields,%1,%2)").arg(path, b.param(ValueOrder::sortKey(v))));
      }
      b.conditions.append(u'(' + any.join(QStringLiteral(" OR ")) + u')');
      continue;
    }
    const QString e = key(f.field, b);
    switch (f.op) {
      case Op::Equal: b.conditions.append(QStringLiteral("%1=%2").arg(e, b.param(k))); break;
      case Op::NotEqual:
        // Absent fields and nulls never match an inequality.
        b.conditions.append(QStringLiteral("%1>%2 AND %1<>%3").arg(e, b.param(QByteArray(1, 0x10)), b.param(k)));
        break;
      case Op::LessThan:
      case Op::LessThanOrEqual:
        // The second bound keeps the range within keys of the value's type. For a first filter,
        // with the parent as ?1 and an unindexed path as ?2, the sort key and the bound share ?3
        // and ?4.
        b.conditions.append(QStringLiteral("%1%2%3 AND %1>=%4")
                                .arg(e, f.op == Op::LessThan ? "<" : "<=", b.param(k),
                                     b.param(ValueOrder::typeLowerBound(f.value))));
        break;
      case Op::GreaterThan:
      case Op::GreaterThanOrEqual:
        b.conditions.append(QStringLiteral("%1%2%3 AND %1<%4")
                                .arg(e, f.op == Op::GreaterThan ? ">" : ">=", b.param(k),
                                     b.param(ValueOrder::typeUpperBound(f.value))));
        break;
      case Op::In:
      case Op::NotIn: {
        QStringList list;
        for (const auto& v : f.value.toArray()) list.append(b.param(ValueOrder::sortKey(v)));
        if (f.op == Op::In) {
          b.conditions.append(QStringLiteral("%1 IN (%2)").arg(e, list.join(u',')));
        } else {
          // The lower bound drops absent fields and nulls, as for NotEqual.
          b.conditions.append(
              QStringLiteral("%1>%2 AND %1 NOT IN (%3)").arg(e, b.param(QByteArray(1, 0x10)), list.join(u',')));
        }
        break;
      }
      default: break;
    }
  }
}

SqlQuery QueryCompiler::select(const Query& query) const {
  const auto orders = query.effectiveOrders();
  Builder b;
  where(query, b);
  QStringList orderTerms;
  for (const auto& o : orders) {
    const char* dir = o.direction == Query::Direction::Descending ? " DESC" : "";
    if (o.field.isDocumentName()) {
      // The document name has its own column and needs no presence condition; key() would throw
      // for it.
      orderTerms.append(QStringLiteral("id") + QLatin1String(dir));
      continue;
    }
    const QString e = key(o.field, b);
    // Documents without the field (a NULL key) are left out. Every key is a
    // non-empty blob, so this is a range an index can answer, unlike IS NOT NULL.
    b.conditions.append(e + QStringLiteral(">=x''"));
    orderTerms.append(e + QLatin1String(dir));
  }
  // SQLite reads a negative LIMIT as no limit, so an unset one is bound as -1.
  const QString limit = b.param(query.limit.value_or(-1));
  const QString offset = b.param(query.offset);
  b.out.sql = QStringLiteral("SELECT id,fields,create_time,update_time FROM documents WHERE %1 ORDER BY %2 LIMIT %3 OFFSET %4")
                  .arg(b.conditions.join(QStringLiteral(" AND ")), orderTerms.join(u','), limit, offset);
  return b.out;
}

SqlQuery QueryCompiler::count(const Query& query) const {
  const auto orders = query.effectiveOrders();
  Builder b;
  where(query, b);
  // The same presence conditions as in select(), so documents lacking an ordered field are not
  // counted either.
  for (const auto& o : orders) {
    if (!o.field.isDocumentName()) b.conditions.append(key(o.field, b) + QStringLiteral(">=x''"));
  }
  const QString limit = b.param(query.limit.value_or(-1));
  // The inner LIMIT applies before the counting: 500 matches with a limit of 10 count as 10. Order
  // and offset play no part.
  b.out.sql = QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM documents WHERE %1 LIMIT %2)")
                  .arg(b.conditions.join(QStringLiteral(" AND ")), limit);
  return b.out;
}

}  // namespace oravel::backend
