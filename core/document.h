#pragma once

#include "core/resource_path.h"
#include "core/timestamp.h"
#include "core/value.h"

namespace oravel::core {

// A stored document: its path, its fields and when it was created and last changed.
struct Document {
  ResourcePath path;
  ValueMap fields;
  Timestamp createTime;
  Timestamp updateTime;

  QString id() const { return path.lastSegment(); }
};

}  // namespace oravel::core
