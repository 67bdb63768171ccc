#pragma once

#include <optional>

#include "core/resource_path.h"
#include "core/write.h"
#include "core/schema.h"

namespace oravel::backend {

// Keeps each counted document's totals equal to the sum of its counter
// shards (`{document}/_counter_shards_/{id}`): every change of a number in a
// shard is added to the same field of the counted document.
class CounterTotals {
 public:
  // The counted document when `path` names a shard.
  static std::optional<core::ResourcePath> countedDocument(const core::ResourcePath& path);

  // Increments that carry a shard's change of numbers (integer or double
  // leaves, nested maps walked) from `before` to `after`.
  static QList<core::FieldTransform> deltas(const std::optional<core::ValueMap>& before,
                                            const std::optional<core::ValueMap>& after);
};

}  // namespace oravel::backend
