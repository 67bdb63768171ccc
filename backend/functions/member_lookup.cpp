/*
 * Resolves a username in two reads: the lower-cased name selects a claim document, and the user id
 * in it selects the profile. A malformed name, an unclaimed one and a deleted member all give the
 * same null, so the caller cannot tell them apart. The limiter is charged before the name is
 * checked, so fruitless lookups use up the share too.
 */
#include "backend/functions/member_lookup.h"

#include <QDateTime>
#include <QJsonObject>
#include <QRegularExpression>

#include "backend/document_store.h"
#include "core/error.h"
#include "core/schema.h"

namespace oravel::backend {

namespace {

// A missing field and one of another type both come back as nullopt, so callers handle a single
// case.
std::optional<QString> textField(const core::ValueMap& fields, const QString& key) {
  const auto it = fields.constFind(key);
  if (it == fields.cend() || it->kind() != core::Value::Kind::String) return std::nullopt;
  return it->toString();
}

}  // namespace

QJsonValue MemberLookup::call(const FunctionCall& call) const {
  QString name = call.text(QStringLiteral("username")).trimmed();
  // The "member:" prefix keeps user ids apart from origins in the limiter's table. Calls with
  // neither share one key.
  const QString client = !call.origin.isEmpty() ? call.origin : call.caller ? QStringLiteral("member:") + call.caller->uid : QString();
  limiter_->take(client, QDateTime::currentMSecsSinceEpoch());
  if (name.startsWith(u'@')) name.remove(0, 1);
  static const QRegularExpression username(QStringLiteral("^[A-Za-z0-9_.-]{1,30}$"));
  // "@Ann" arrives here as "Ann" and is looked up as "ann".
  if (!username.match(name).hasMatch()) return QJsonValue::Null;
  std::optional<core::Document> claim;
  try {
    claim = store_.get(core::ResourcePath::fromSegments({schema::collection::kUsernames, name.toLower()}));
  } catch (const core::Error&) {
    return QJsonValue::Null;  // a reserved id such as "__x__" or ".." names nobody
  }
  if (!claim) return QJsonValue::Null;
  const auto uid = textField(claim->fields, schema::usernameClaim::kUserId);
  if (!uid || uid->isEmpty()) return QJsonValue::Null;
  const auto profile = store_.get(core::ResourcePath::fromSegments({schema::collection::kUserProfiles, *uid}));
  // An empty optional never equals a value, so a profile without a status counts as present.
  if (!profile || textField(profile->fields, schema::profile::kStatus) == schema::status::kDeleted) return QJsonValue::Null;
  // The answer is an author snippet.
  QJsonObject snippet{{schema::snippet::kId, *uid},
                      {schema::snippet::kUsername, textField(profile->fields, schema::profile::kUsername).value_or(name)}};
  if (const auto displayName = textField(profile->fields, schema::profile::kDisplayName))
    snippet.insert(schema::snippet::kDisplayName, *displayName);
  return snippet;
}

}  // namespace oravel::backend
