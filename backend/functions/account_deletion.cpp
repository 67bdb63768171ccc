#include "backend/functions/account_deletion.h"

#include <QJsonObject>

#include "backend/accounts/identity_service.h"
#include "backend/document_store.h"
#include "core/error.h"

namespace oravel::backend {

namespace {

using core::ResourcePath;
using core::Value;

const QString kDeleted = QStringLiteral("deleted");

ResourcePath profilePath(const QString& uid) { return ResourcePath::fromSegments({QStringLiteral("userProfiles"), uid}); }
ResourcePath backupPath(const QString& uid) {
  return ResourcePath::fromSegments({QLatin1String(AccountDeletion::kBackupCollection), uid});
}

QString statusOf(const core::Document& profile) {
  const Value status = profile.fields.value(QStringLiteral("status"));
  return status.kind() == Value::Kind::String ? status.toString() : QString();
}

}  // namespace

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
  if (statusOf(*profile) == kDeleted) return message;
  const Value now = Value::timestamp(core::Timestamp::fromMicros(identity_.nowMs() * 1000));
  // The state before deletion is kept where no client can read or change it.
  core::ValueMap backup{{QStringLiteral("status"), Value::string(statusOf(*profile))}, {QStringLiteral("dateDeleted"), now}};
  store_.commit({core::Write::set(backupPath(uid), backup),
                 core::Write::update(profilePath(uid), {{core::FieldPath::parse(QStringLiteral("status")), Value::string(kDeleted)},
                                                        {core::FieldPath::parse(QStringLiteral("dateDeleted")), now}})});
  return message;
}

QJsonValue AccountDeletion::restore(const FunctionCall& call) {
  const QString uid = call.text(QStringLiteral("uid"));
  call.requireSelf(uid);
  const auto profile = store_.get(profilePath(uid));
  if (!profile || statusOf(*profile) != kDeleted)
    throw core::Error(core::StatusCode::FailedPrecondition, QStringLiteral("The account is not deleted"));
  if (wholeDaysSince(profile->fields.value(QStringLiteral("dateDeleted"))) > settings_.retentionDays)
    throw core::Error(core::StatusCode::FailedPrecondition,
                      QStringLiteral("The account was deleted more than %1 days ago").arg(settings_.retentionDays));
  const auto backup = store_.get(backupPath(uid));
  QString previous = backup ? statusOf(*backup) : QString();
  if (previous.isEmpty() || previous == kDeleted) previous = QStringLiteral("active");
  core::Write revert;
  revert.document = profilePath(uid);
  revert.fields = {{QStringLiteral("status"), Value::string(previous)}};
  revert.updateMask = QList<core::FieldPath>{core::FieldPath::parse(QStringLiteral("status")),
                                             core::FieldPath::parse(QStringLiteral("dateDeleted"))};
  revert.precondition.exists = true;
  store_.commit({revert, core::Write::remove(backupPath(uid))});
  return QStringLiteral("Your account has been restored.");
}

void AccountDeletion::purge(const QString& uid) {
  core::Query names;
  names.collectionId = QStringLiteral("usernames");
  names.filters.append({core::FieldPath::parse(QStringLiteral("userid")), core::Query::Operator::Equal, Value::string(uid)});
  QList<core::Write> writes{core::Write::remove(profilePath(uid)), core::Write::remove(backupPath(uid))};
  for (const auto& claim : store_.runQuery(names)) writes.append(core::Write::remove(claim.path));
  store_.commit(writes);
  identity_.deleteAccount(uid);
}

int AccountDeletion::purgeExpired() {
  core::Query deleted;
  deleted.collectionId = QStringLiteral("userProfiles");
  deleted.filters.append({core::FieldPath::parse(QStringLiteral("status")), core::Query::Operator::Equal, Value::string(kDeleted)});
  int purged = 0;
  for (const auto& profile : store_.runQuery(deleted)) {
    const Value date = profile.fields.value(QStringLiteral("dateDeleted"));
    if (date.kind() != Value::Kind::Timestamp || wholeDaysSince(date) <= settings_.retentionDays) continue;
    purge(profile.id());
    ++purged;
  }
  return purged;
}

}  // namespace oravel::backend
