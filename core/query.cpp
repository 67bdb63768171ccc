/*
 * Checks a query's filters, limit, offset and orderings, and works out the complete ordering that
 * follows from them. The first broken rule throws an invalid argument error, so a returned list
 * belongs to a query that passed these checks. That list ends with the document name, whether or
 * not the query asked for it.
 */
#include "core/query.h"

#include "core/error.h"

namespace oravel::core {
namespace {

// The array size is checked only for the operators that take a list of values; for the others an
// array is an ordinary value to compare with.
void checkFilter(const Query::Filter& f) {
  using Op = Query::Operator;
  if (f.value.kind() == Value::Kind::Increment)
    throw Error::invalidArgument(QStringLiteral("A filter value cannot be an increment"));
  if (f.op == Op::In || f.op == Op::NotIn || f.op == Op::ArrayContainsAny) {
    if (f.value.kind() != Value::Kind::Array || f.value.toArray().isEmpty())
      throw Error::invalidArgument(QStringLiteral("Filter on \"%1\" needs a non-empty array").arg(f.field.toString()));
    if (f.value.toArray().size() > Query::kMaxDisjunction)
      throw Error::invalidArgument(QStringLiteral("Filter on \"%1\" allows at most %2 values")
                                       .arg(f.field.toString())
                                       .arg(Query::kMaxDisjunction));
  }
}

}  // namespace

bool Query::isInequality(Operator op) {
  return op == Operator::LessThan || op == Operator::LessThanOrEqual || op == Operator::GreaterThan ||
         op == Operator::GreaterThanOrEqual || op == Operator::NotEqual || op == Operator::NotIn;
}

QList<Query::Order> Query::effectiveOrders() const {
  std::optional<FieldPath> inequalityField;
  for (const auto& f : filters) {
    checkFilter(f);
    if (!isInequality(f.op)) continue;
    // Several inequalities on the same field pass, so a range such as age >= 5 and age < 10 is
    // allowed.
    if (inequalityField && !(*inequalityField == f.field))
      throw Error::invalidArgument(QStringLiteral("Inequality filters are allowed on one field only"));
    inequalityField = f.field;
  }
  if (limit && *limit < 0) throw Error::invalidArgument(QStringLiteral("The limit must not be negative"));
  if (offset < 0) throw Error::invalidArgument(QStringLiteral("The offset must not be negative"));

  QList<Order> orders;
  for (const auto& o : orderBy) {
    if (o.field.isDocumentName()) break;  // the name settles every tie; nothing after it matters
    for (const auto& seen : orders) {
      if (seen.field == o.field) throw Error::invalidArgument(QStringLiteral("A field may be ordered only once"));
    }
    orders.append(o);
  }
  // Counts only the orderings asked for, before the inequality field or the document name is added
  // below.
  if (orders.size() > kMaxOrderings)
    throw Error::invalidArgument(QStringLiteral("At most %1 orderings are supported").arg(kMaxOrderings));
  // With age > 5 and no ordering, age ascending is added. With an ordering that starts on another
  // field, the query is refused.
  if (inequalityField && !inequalityField->isDocumentName()) {
    if (orders.isEmpty()) {
      orders.append({*inequalityField, Direction::Ascending});
    } else if (!(orders.first().field == *inequalityField)) {
      throw Error::invalidArgument(
          QStringLiteral("The inequality field \"%1\" must be the first ordering").arg(inequalityField->toString()));
    }
  }
  // The name follows the direction of the last field unless it was given its own: age descending
  // alone becomes age descending, then name descending.
  Direction last = Direction::Ascending;
  if (!orderBy.isEmpty() && orderBy.last().field.isDocumentName()) {
    last = orderBy.last().direction;
  } else if (!orders.isEmpty()) {
    last = orders.last().direction;
  }
  orders.append({FieldPath::documentName(), last});
  return orders;
}

}  // namespace oravel::core
