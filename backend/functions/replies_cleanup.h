#pragma once

#include <QJsonValue>

#include "backend/functions/function_call.h"
#include "core/resource_path.h"

namespace oravel::backend {

class DocumentStore;

// deleteRepliesOfDeletedResponse: removes the replies (and the reply
// counter shards) left under a response that no longer exists. Refused
// while the response exists.
class RepliesCleanup {
 public:
  explicit RepliesCleanup(DocumentStore& store) : store_(store) {}
  QJsonValue call(const FunctionCall& call) const;

 private:
  int removeAll(const core::ResourcePath& collection) const;

  DocumentStore& store_;
};

}  // namespace oravel::backend
