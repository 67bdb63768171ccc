#pragma once

#include <optional>

#include "core/document.h"
#include "core/write.h"

namespace oravel::backend {

// Computes what one write makes of a document: checks its precondition,
// applies the update (whole, or only the masked fields) and then the field
// transforms, in order. Pure: touches no storage.
class WriteApplier {
 public:
  struct Outcome {
    std::optional<core::ValueMap> fields;  // nullopt: the document is deleted (or stays absent)
    QList<core::Value> transformResults;   // one per transform
  };

  // Throws ALREADY_EXISTS / NOT_FOUND / FAILED_PRECONDITION when the
  // precondition fails, INVALID_ARGUMENT on a malformed write.
  static Outcome apply(const core::Write& write, const std::optional<core::Document>& existing,
                       core::Timestamp commitTime);

  // The stored value after one transform of `current` (absent when missing).
  static core::Value transform(const core::FieldTransform& t, const std::optional<core::Value>& current,
                               core::Timestamp commitTime);

  static void checkPrecondition(const core::Write& write, const std::optional<core::Document>& existing);
};

}  // namespace oravel::backend
