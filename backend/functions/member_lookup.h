#pragma once

#include <QJsonValue>

#include "backend/functions/function_call.h"

namespace oravel::backend {

class DocumentStore;

// getIDAndDisplayName: the id, username and display name of the member
// holding a username (any letter case), or null. Nothing else of the member.
class MemberLookup {
 public:
  explicit MemberLookup(DocumentStore& store) : store_(store) {}
  QJsonValue call(const FunctionCall& call) const;

 private:
  DocumentStore& store_;
};

}  // namespace oravel::backend
