#include "backend/functions/member_lookup.h"

#include <QJsonObject>
#include <QRegularExpression>

#include "backend/document_store.h"
#include "core/error.h"

namespace oravel::backend {

namespace {

std::optional<QString> textField(const core::ValueMap& fields, const QString& key) {
  const auto it = fields.constFind(key);
  if (it == fields.cend() || it->kind() != core::Value::Kind::String) return std::nullopt;
  return it->toString();
}

}  // namespace

QJsonValue MemberLookup::call(const FunctionCall& call) const {
  QString name = call.text(QStringLiteral("username")).trimmed();
  if (name.startsWith(u'@')) name.remove(0, 1);
  static const QRegularExpression username(QStringLiteral("^[A-Za-z0-9_.-]{1,30}$"));
  if (!username.match(name).hasMatch()) return QJsonValue::Null;
  std::optional<core::Document> claim;
  try {
    claim = store_.get(core::ResourcePath::fromSegments({QStringLiteral("usernames"), name.toLower()}));
  } catch (const core::Error&) {
    return QJsonValue::Null;  // a reserved id such as "__x__" or ".." names nobody
  }
  if (!claim) return QJsonValue::Null;
  const auto uid = textField(claim->fields, QStringLiteral("userid"));
  if (!uid || uid->isEmpty()) return QJsonValue::Null;
  const auto profile = store_.get(core::ResourcePath::fromSegments({QStringLiteral("userProfiles"), *uid}));
  if (!profile || textField(profile->fields, QStringLiteral("status")) == QStringLiteral("deleted")) return QJsonValue::Null;
  QJsonObject snippet{{"id", *uid}, {"username", textField(profile->fields, QStringLiteral("username")).value_or(name)}};
  if (const auto displayName = textField(profile->fields, QStringLiteral("displayName"))) snippet.insert("displayName", *displayName);
  return snippet;
}

}  // namespace oravel::backend
