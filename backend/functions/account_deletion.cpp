/*
 * Marks a member's profile as deleted, restores it within the retention period, and afterwards
 * removes it for good. The store holds the state: the profile carries the deleted status and date,
 * while a backup document under the same uid keeps the earlier status. Marking and restoring
 * require the caller to be that member, whereas purgeExpired runs without a caller and picks
 * accounts by query. Restore and purge measure age with the same day count, so an account is never
 * open to both at once.
 */
#include "backend/functions/account_deletion.h"

#include <QJsonObject>

#include "backend/accounts/identity_service.h"
#include "backend/document_store.h"
#include "core/error.h"
#include "core/schema.h"

namespace oravel::backend {

namespace {

using core::ResourcePath;
using core::Value;
namespace profileField = schema::profile;

const QString kDeleted = schema::status::kDeleted;

ResourcePath profilePath(const QString& uid) { return ResourcePath::fromSegments({schema::collection::kUserProfiles, uid}); }
ResourcePath backupPath(const QString& uid) {
  return ResourcePath::fromSegments({schema::collection::kDeletedAccounts, uid});
}

// A status that is not a string reads as empty; restore then falls back to the active status.
QString statusOf(const core::Document& profile) {
  const Value status = profile.fields.value(profileField::kStatus);
  return status.kind() == Value::Kind::String ? status.toString() : QString();
}

}  // namespace

// The identity service's clock gives milliseconds, timestamps hold microseconds. The division
// drops part days: 30 days and 23 hours count as 30. A date that is not a timestamp counts as 0
// days, so such an account can still be restored.
qint64 AccountDeletion::wholeDaysSince(const Value& dateDeleted) const {
  if (dateDeleted.kind() != Value::Kind::Timestamp) return 0;
  return (identity_.nowMs() * 1000 - dateDeleted.toTimestamp().micros()) / (qint64(86400) * 1000000);
}

QJsonValue AccountDeletion::markDeleted(const FunctionCall& call) {
  const QString uid = call.text(QStringLiteral("uid"));
  call.requireSelf(uid);
  const auto profile = store_.get(profilePath(uid));
  if (!profile) throw core::Error(core::StatusCode::NotFound, QStringLiteral("There is no profile to delete"));
  const QString message = QStringLiteral(
      "Your account has been marked as deleted. Sign in again within %1 days to restore it.").arg(settings_.retentionDays);
  // A repeated call must not write again: it would replace the backed-up status with the deleted
  // one and restart the retention period.
  if (statusOf(*profile) == kDeleted) return message;
  const Value now = Value::timestamp(core::Timestamp::fromMicros(identity_.nowMs() * 1000));
  // The state before deletion is kept where no client can read or change it.
  core::ValueMap backup{{profileField::kStatus, Value::string(statusOf(*profile))}, {profileField::kDateDeleted, now}};
  store_.commit({core::Write::set(backupPath(uid), backup),
                 core::Write::update(profilePath(uid), {{core::FieldPath::parse(profileField::kStatus), Value::string(kDeleted)},
                                                        {core::FieldPath::parse(profileField::kDateDeleted), now}})});
  // No session of the account lasts past its current ID token, which
  // writes nothing from here on and mails only the member (the app sends
  // the deletion notice with it); restoring takes a new sign-in.
  identity_.revokeRefreshTokens(uid);
  return message;
}

QJsonValue AccountDeletion::restore(const FunctionCall& call) {
  const QString uid = call.text(QStringLiteral("uid"));
  call.requireSelf(uid);
  const auto profile = store_.get(profilePath(uid));
  if (!profile || statusOf(*profile) != kDeleted)
    throw core::Error(core::StatusCode::FailedPrecondition, QStringLiteral("The account is not deleted"));
  if (wholeDaysSince(profile->fields.value(profileField::kDateDeleted)) > settings_.retentionDays)
    throw core::Error(core::StatusCode::FailedPrecondition,
                      QStringLiteral("The account was deleted more than %1 days ago").arg(settings_.retentionDays));
  const auto backup = store_.get(backupPath(uid));
  QString previous = backup ? statusOf(*backup) : QString();
  // Without a usable backup the profile must still leave the deleted state, so it becomes active.
  if (previous.isEmpty() || previous == kDeleted) previous = schema::status::kActive;
  core::Write revert;
  revert.document = profilePath(uid);
  revert.fields = {{profileField::kStatus, Value::string(previous)}};
  // The mask names the deletion date but the fields carry no value for it, which removes the date
  // from the profile. Fields outside the mask stay as they are.
  revert.updateMask = QList<core::FieldPath>{core::FieldPath::parse(profileField::kStatus),
                                             core::FieldPath::parse(profileField::kDateDeleted)};
  // Keeps the write from creating a bare profile if the document has gone since it was read above.
  revert.precondition.exists = true;
  store_.commit({revert, core::Write::remove(backupPath(uid))});
  return QStringLiteral("Your account has been restored.");
}

void AccountDeletion::purge(const QString& uid) {
  core::Query names;
  names.collectionId = schema::collection::kUsernames;
  names.filters.append({core::FieldPath::parse(schema::usernameClaim::kUserId), core::Query::Operator::Equal, Value::string(uid)});
  // Usernames are found by their owner's uid and go in the same commit as the profile and backup.
  // The sign-in account goes last, so a commit that throws leaves it in place.
  QList<core::Write> writes{core::Write::remove(profilePath(uid)), core::Write::remove(backupPath(uid))};
  for (const auto& claim : store_.runQuery(names)) writes.append(core::Write::remove(claim.path));
  store_.commit(writes);
  identity_.deleteAccount(uid);
}

bool AccountDeletion::isDeleted(const QString& uid) const {
  const auto profile = store_.get(profilePath(uid));
  return profile && statusOf(*profile) == kDeleted;
}

int AccountDeletion::purgeExpired() {
  core::Query deleted;
  deleted.collectionId = schema::collection::kUserProfiles;
  deleted.filters.append({core::FieldPath::parse(profileField::kStatus), core::Query::Operator::Equal, Value::string(kDeleted)});
  int purged = 0;
  for (const auto& profile : store_.runQuery(deleted)) {
    const Value date = profile.fields.value(profileField::kDateDeleted);
    // The exact complement of the check in restore: with 30 days of retention, day 30 can still be
    // restored and day 31 is purged. A profile without a proper date is skipped, since its age is
    // unknown.
    if (date.kind() != Value::Kind::Timestamp || wholeDaysSince(date) <= settings_.retentionDays) continue;
    purge(profile.id());
    ++purged;
  }
  return purged;
}

}  // namespace oravel::backend
