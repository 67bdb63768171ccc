#pragma once

#include <QList>
#include <optional>

#include "core/field_path.h"
#include "core/resource_path.h"
#include "core/timestamp.h"
#include "core/value.h"

namespace oravel::core {

// A change to one field that the store computes from the stored value.
struct FieldTransform {
  enum class Kind { Increment, RequestTime, Maximum, Minimum, AppendMissingElements, RemoveAllFromArray };
  FieldPath field;
  Kind kind = Kind::Increment;
  Value operand;  // a number for Increment/Maximum/Minimum, an array for the array kinds
};

// A condition on the stored document that a write requires.
struct Precondition {
  std::optional<bool> exists;            // false: create only; true: the document must exist
  std::optional<Timestamp> updateTime;   // the document must have been last changed then
  bool isNone() const { return !exists && !updateTime; }
};

// One write of a commit: set/merge/update a document, delete it, or only
// transform some of its fields.
struct Write {
  enum class Kind { Update, Delete, Transform };
  Kind kind = Kind::Update;
  ResourcePath document;
  ValueMap fields;                            // Update: the new fields
  std::optional<QList<FieldPath>> updateMask; // Update: only these fields change
  QList<FieldTransform> transforms;           // applied after the update, in order
  Precondition precondition;

  // Convenience builders for the common operations.
  static Write set(const ResourcePath& document, ValueMap fields);
  // Set with merge: fields not named stay; increments become transforms.
  static Write merge(const ResourcePath& document, const ValueMap& fields);
  // Update of the named (dotted) fields; the document must exist.
  static Write update(const ResourcePath& document, const QList<QPair<FieldPath, Value>>& changes);
  static Write remove(const ResourcePath& document);
  static Write create(const ResourcePath& document, ValueMap fields);
};

}  // namespace oravel::core
