/*
 * Turns the change of one counter shard into increments for the document it counts for. The
 * shard's field maps before and after a write are flattened into number leaves keyed by field
 * path, and each path whose value differs gives one increment. A missing side counts as zero, so
 * creating a shard adds its numbers and deleting it takes them back.
 */
#include "backend/counter_totals.h"

#include <QMap>

#include "core/schema.h"

namespace oravel::backend {
namespace {

using core::FieldPath;
using core::Value;

void numericLeaves(const core::ValueMap& map, const QStringList& prefix, QMap<FieldPath, Value>& out) {
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    const QStringList path = prefix + QStringList{it.key()};
    if (it->kind() == Value::Kind::Map) {
      numericLeaves(it->toMap(), path, out);
    } else if (it->isNumber()) {
      out.insert(FieldPath::fromSegments(path), *it);
    }
  }
}

}  // namespace

std::optional<core::ResourcePath> CounterTotals::countedDocument(const core::ResourcePath& path) {
  // The shortest shard path has four segments: collection, document, shard collection, shard id.
  if (!path.isDocument() || path.segments().size() < 4) return std::nullopt;
  const core::ResourcePath collection = path.parent();
  if (collection.lastSegment() != schema::collection::kCounterShards) return std::nullopt;
  return collection.parent();
}

QList<core::FieldTransform> CounterTotals::deltas(const std::optional<core::ValueMap>& before,
                                                  const std::optional<core::ValueMap>& after) {
  QMap<FieldPath, Value> old, now;
  if (before) numericLeaves(*before, {}, old);
  if (after) numericLeaves(*after, {}, now);
  QList<FieldPath> paths = old.keys() + now.keys();
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());

  QList<core::FieldTransform> result;
  for (const auto& path : paths) {
    // A field that stops being a number is absent from `now`, so its whole old value is
    // subtracted: 5 turned into text gives -5.
    const Value a = old.value(path, Value::integer(0)), b = now.value(path, Value::integer(0));
    Value delta;
    // Two integers stay integer; if either side is a double, the delta is a double.
    if (a.kind() == Value::Kind::Integer && b.kind() == Value::Kind::Integer) {
      if (a.toInteger() == b.toInteger()) continue;
      delta = Value::integer(b.toInteger() - a.toInteger());
    } else {
      if (a.toDouble() == b.toDouble()) continue;
      delta = Value::real(b.toDouble() - a.toDouble());
    }
    result.append({path, core::FieldTransform::Kind::Increment, delta});
  }
  return result;
}

}  // namespace oravel::backend
