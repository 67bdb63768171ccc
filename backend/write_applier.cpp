#include "backend/write_applier.h"

#include <limits>

#include "core/error.h"
#include "core/value_order.h"

namespace oravel::backend {
namespace {

using core::Error;
using core::FieldPath;
using core::StatusCode;
using core::Value;

Value add(const Value& current, const Value& operand) {
  if (!current.isNumber()) return operand;
  if (current.kind() == Value::Kind::Integer && operand.kind() == Value::Kind::Integer) {
    qint64 sum;
    if (__builtin_add_overflow(current.toInteger(), operand.toInteger(), &sum))
      sum = operand.toInteger() > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return Value::integer(sum);
  }
  return Value::real(current.toDouble() + operand.toDouble());
}

Value extreme(const Value& current, const Value& operand, bool maximum) {
  if (!current.isNumber()) return operand;
  const int c = core::ValueOrder::compare(operand, current);
  return (maximum ? c > 0 : c < 0) ? operand : current;
}

bool arrayContains(const core::ValueArray& array, const Value& v) {
  for (const auto& e : array) {
    if (core::ValueOrder::compare(e, v) == 0) return true;
  }
  return false;
}

void collectLeaves(const core::ValueMap& map, const QStringList& prefix, QList<FieldPath>& out) {
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    const QStringList path = prefix + QStringList{it.key()};
    if (it->kind() == Value::Kind::Map && !it->toMap().isEmpty()) {
      collectLeaves(it->toMap(), path, out);
    } else {
      out.append(FieldPath::fromSegments(path));
    }
  }
}

// Every field sent with a mask must be named by it; anything else would be
// dropped without a word.
void checkMaskCovers(const QList<FieldPath>& mask, const core::ValueMap& fields) {
  QList<FieldPath> leaves;
  collectLeaves(fields, {}, leaves);
  for (const auto& leaf : leaves) {
    bool covered = false;
    for (const auto& m : mask) covered = covered || m.isPrefixOf(leaf);
    if (!covered)
      throw Error::invalidArgument(QStringLiteral("Field \"%1\" is not in the update mask").arg(leaf.toString()));
  }
}

}  // namespace

void WriteApplier::checkPrecondition(const core::Write& write, const std::optional<core::Document>& existing) {
  const auto& pre = write.precondition;
  const QString path = write.document.toString();
  if (pre.exists && *pre.exists && !existing)
    throw Error(StatusCode::NotFound, QStringLiteral("No document to update: %1").arg(path));
  if (pre.exists && !*pre.exists && existing)
    throw Error(StatusCode::AlreadyExists, QStringLiteral("Document already exists: %1").arg(path));
  if (pre.updateTime && (!existing || existing->updateTime != *pre.updateTime))
    throw Error(StatusCode::FailedPrecondition, QStringLiteral("The document has changed: %1").arg(path));
}

Value WriteApplier::transform(const core::FieldTransform& t, const std::optional<Value>& current,
                              core::Timestamp commitTime) {
  const Value now = current.value_or(Value());
  switch (t.kind) {
    case core::FieldTransform::Kind::Increment: return add(now, t.operand);
    case core::FieldTransform::Kind::Maximum: return extreme(now, t.operand, true);
    case core::FieldTransform::Kind::Minimum: return extreme(now, t.operand, false);
    case core::FieldTransform::Kind::RequestTime: return Value::timestamp(commitTime);
    case core::FieldTransform::Kind::AppendMissingElements: {
      core::ValueArray result = now.toArray();
      for (const auto& e : t.operand.toArray()) {
        if (!arrayContains(result, e)) result.append(e);
      }
      return Value::array(std::move(result));
    }
    case core::FieldTransform::Kind::RemoveAllFromArray: {
      core::ValueArray result;
      for (const auto& e : now.toArray()) {
        if (!arrayContains(t.operand.toArray(), e)) result.append(e);
      }
      return Value::array(std::move(result));
    }
  }
  return now;
}

WriteApplier::Outcome WriteApplier::apply(const core::Write& write, const std::optional<core::Document>& existing,
                                          core::Timestamp commitTime) {
  checkPrecondition(write, existing);
  Outcome outcome;
  if (write.kind == core::Write::Kind::Delete) return outcome;

  core::ValueMap fields = existing ? existing->fields : core::ValueMap{};
  if (write.kind == core::Write::Kind::Update) {
    if (write.updateMask) {
      checkMaskCovers(*write.updateMask, write.fields);
      for (const auto& path : *write.updateMask) {
        if (path.isDocumentName()) throw Error::invalidArgument(QStringLiteral("__name__ cannot be written"));
        if (const auto v = path.lookup(write.fields)) {
          path.assign(fields, *v);
        } else {
          path.erase(fields);
        }
      }
    } else {
      fields = write.fields;
    }
  }
  for (const auto& t : write.transforms) {
    const Value result = transform(t, t.field.lookup(fields), commitTime);
    t.field.assign(fields, result);
    outcome.transformResults.append(result);
  }
  outcome.fields = std::move(fields);
  return outcome;
}

}  // namespace oravel::backend
