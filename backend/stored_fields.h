#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

#include "core/value.h"

namespace oravel::backend {

// The compact binary form in which a document's fields are stored. Maps and
// arrays carry their byte length, so one field can be found and read
// without decoding the rest of the document (what the SQL key functions do
// for every indexed row).
class StoredFields {
 public:
  static QByteArray encode(const core::ValueMap& fields);
  // Throws Error(DATA_LOSS) on a corrupt blob.
  static core::ValueMap decode(const QByteArray& blob);

  // The stored value at a path given as UTF-8 segments, without decoding
  // anything else; nullopt when a step is missing or not a map.
  static std::optional<core::Value> find(const char* data, qsizetype size, const QList<QByteArray>& segments);
};

}  // namespace oravel::backend
