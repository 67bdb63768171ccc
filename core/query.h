#pragma once

#include <QList>
#include <optional>

#include "core/field_path.h"
#include "core/resource_path.h"
#include "core/value.h"

namespace oravel::core {

// A query over one collection: filters joined by AND, orderings, a limit.
struct Query {
  enum class Operator {
    LessThan = 1,
    LessThanOrEqual = 2,
    GreaterThan = 3,
    GreaterThanOrEqual = 4,
    Equal = 5,
    NotEqual = 6,
    ArrayContains = 7,
    In = 8,
    ArrayContainsAny = 9,
    NotIn = 10,
  };
  enum class Direction { Ascending = 1, Descending = 2 };

  struct Filter {
    FieldPath field;
    Operator op = Operator::Equal;
    Value value;
  };
  struct Order {
    FieldPath field;
    Direction direction = Direction::Ascending;
  };

  ResourcePath parent;   // the root, or the document whose sub-collection is queried
  QString collectionId;  // e.g. "posts", "responses"
  QList<Filter> filters;
  QList<Order> orderBy;
  std::optional<qint64> limit;
  qint64 offset = 0;
  std::optional<QList<FieldPath>> select;  // projection; absent means all fields

  ResourcePath collectionPath() const { return parent.child(collectionId); }

  // Checks the query's shape and returns the orderings the results follow:
  // the explicit ones, the inequality field first when none is given, and
  // the document name last as the tie-break. Throws INVALID_ARGUMENT on
  // more than two explicit orderings (besides the name), inequalities on
  // more than one field, an inequality whose field is not ordered first,
  // or malformed IN/ARRAY_CONTAINS_ANY operands.
  QList<Order> effectiveOrders() const;

  static bool isInequality(Operator op);
  static constexpr int kMaxOrderings = 2;
  static constexpr int kMaxDisjunction = 30;
};

}  // namespace oravel::core
