#pragma once

#include <QJsonValue>

#include "backend/functions/function_call.h"
#include "backend/functions/function_settings.h"
#include "core/value.h"

namespace oravel::backend {

class DocumentStore;
class IdentityService;

// Soft deletion of an account and its undoing: marking the profile
// deleted (the username stays reserved), restoring it within the
// retention period, and purging accounts deleted longer ago.
class AccountDeletion {
 public:
  AccountDeletion(DocumentStore& store, IdentityService& identity, FunctionSettings settings)
      : store_(store), identity_(identity), settings_(std::move(settings)) {}

  // markProfileAndUsernameAndMediaAsDeleted
  QJsonValue markDeleted(const FunctionCall& call);
  // restoreProfileAndUsernameAndMediaToPreDeletedState
  QJsonValue restore(const FunctionCall& call);
  // Removes accounts deleted more than the retention period ago: the
  // profile, the usernames, the account itself. Returns how many.
  int purgeExpired();
  // Whether the member's profile is marked deleted.
  bool isDeleted(const QString& uid) const;

 private:
  qint64 wholeDaysSince(const core::Value& dateDeleted) const;
  void purge(const QString& uid);

  DocumentStore& store_;
  IdentityService& identity_;
  FunctionSettings settings_;
};

}  // namespace oravel::backend
