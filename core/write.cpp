/*
 * Builds write descriptions from field values; nothing is sent here. Increments cannot be stored
 * as plain values, so each builder that takes fields moves them into the transform list, keeping
 * their field path. What remains goes into the fields, and merge and update also list those paths
 * in the mask. A set leaves the mask unset, which differs from a mask that is present but empty.
 */
#include "core/write.h"

namespace oravel::core {
namespace {

// Splits a merge map into leaf field paths (for the mask) and increments
// (for transforms); nested maps are walked, other values are leaves.
void collectMerge(const ValueMap& fields, const QStringList& prefix, Write& write) {
  for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
    const QStringList path = prefix + QStringList{it.key()};
    // An empty map has no leaves to walk, so it is treated as a leaf itself; otherwise merging {a:
    // {}} would record nothing for a.
    if (it->kind() == Value::Kind::Map && !it->toMap().isEmpty()) {
      collectMerge(it->toMap(), path, write);
    } else if (it->kind() == Value::Kind::Increment) {
      write.transforms.append({FieldPath::fromSegments(path), FieldTransform::Kind::Increment, it->incrementOperand()});
    } else {
      const FieldPath field = FieldPath::fromSegments(path);
      field.assign(write.fields, *it);
      write.updateMask->append(field);
    }
  }
}

// Moves increments out of a document's fields into transforms.
void extractIncrements(ValueMap& fields, const QStringList& prefix, QList<FieldTransform>& transforms) {
  for (auto it = fields.begin(); it != fields.end();) {
    const QStringList path = prefix + QStringList{it.key()};
    if (it->kind() == Value::Kind::Increment) {
      transforms.append({FieldPath::fromSegments(path), FieldTransform::Kind::Increment, it->incrementOperand()});
      // erase returns the following entry, so the step at the end of the loop must be skipped.
      it = fields.erase(it);
      continue;
    }
    if (it->kind() == Value::Kind::Map) {
      ValueMap child = it->toMap();
      const qsizetype before = transforms.size();
      extractIncrements(child, path, transforms);
      // toMap gives only a const view, so the edited copy must be put back as a new map. This
      // happens only when the child lost an increment; {a: {n: increment}} leaves {a: {}}.
      if (transforms.size() != before) *it = Value::map(std::move(child));
    }
    ++it;
  }
}

}  // namespace

Write Write::set(const ResourcePath& document, ValueMap fields) {
  Write w;
  w.document = document;
  extractIncrements(fields, {}, w.transforms);
  w.fields = std::move(fields);
  return w;
}

Write Write::merge(const ResourcePath& document, const ValueMap& fields) {
  Write w;
  w.document = document;
  // Must be set before collectMerge, which appends through the optional. If the fields hold
  // increments only, the mask stays present but empty.
  w.updateMask = QList<FieldPath>{};
  collectMerge(fields, {}, w);
  return w;
}

Write Write::update(const ResourcePath& document, const QList<QPair<FieldPath, Value>>& changes) {
  Write w;
  w.document = document;
  w.updateMask = QList<FieldPath>{};
  for (const auto& [field, value] : changes) {
    if (value.kind() == Value::Kind::Increment) {
      w.transforms.append({field, FieldTransform::Kind::Increment, value.incrementOperand()});
    } else {
      field.assign(w.fields, value);
      w.updateMask->append(field);
    }
  }
  w.precondition.exists = true;
  return w;
}

Write Write::remove(const ResourcePath& document) {
  Write w;
  w.kind = Kind::Delete;
  w.document = document;
  return w;
}

Write Write::create(const ResourcePath& document, ValueMap fields) {
  Write w = set(document, std::move(fields));
  // Turns the set into a create: the write now requires that the document does not exist yet.
  w.precondition.exists = false;
  return w;
}

}  // namespace oravel::core
