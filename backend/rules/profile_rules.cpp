#include "backend/rules/profile_rules.h"

#include <QRegularExpression>

namespace oravel::backend {

namespace {

using Op = AccessRequest::Operation;

const QSet<QString> kProfileFields{"username", "displayName", "status", "receiveProductUpdates", "progress"};
const QSet<QString> kProfileEdits{"username", "displayName", "receiveProductUpdates", "progress"};

bool isUsername(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.-]{3,30}$"));
  return pattern.match(name).hasMatch() && !name.contains(QLatin1String("...")) &&
         !name.contains(QLatin1String("---")) && !name.contains(QLatin1String("___"));
}

bool isKind(const core::ValueMap& fields, const QString& key, std::initializer_list<core::Value::Kind> kinds) {
  if (!fields.contains(key)) return true;
  const auto kind = fields.value(key).kind();
  for (const auto k : kinds) {
    if (k == kind) return true;
  }
  return false;
}

}  // namespace

void ProfileRules::checkProfile(const RuleContext& c) {
  const QString owner = c.segments()[1];
  RuleContext::require(c.uid == owner, QStringLiteral("a profile belongs to its member"));
  const Op op = c.request.operation;
  if (op == Op::Get) return;
  RuleContext::require(op == Op::Create || op == Op::Update, QStringLiteral("profiles are not listed or deleted by clients"));
  const core::ValueMap& doc = c.after();
  QSet<QString> changed = c.changedFields();
  if (op == Op::Create) changed = QSet<QString>(doc.keyBegin(), doc.keyEnd());
  const QSet<QString>& allowed = op == Op::Create ? kProfileFields : kProfileEdits;
  for (const QString& field : changed)
    RuleContext::require(allowed.contains(field), QStringLiteral("field %1 may not be set here").arg(field));
  if (op == Op::Create)
    RuleContext::require(RuleContext::text(doc, QStringLiteral("status")) == QStringLiteral("active"),
                         QStringLiteral("a new profile is active"));
  using K = core::Value::Kind;
  RuleContext::require(isKind(doc, QStringLiteral("displayName"), {K::Null, K::String}) &&
                           isKind(doc, QStringLiteral("receiveProductUpdates"), {K::Boolean}) &&
                           isKind(doc, QStringLiteral("progress"), {K::Null, K::Map}) &&
                           isKind(doc, QStringLiteral("username"), {K::Null, K::String}),
                       QStringLiteral("a profile field has the wrong type"));
  // An absent username and a null one are the same: none chosen yet.
  if (c.before().value(QStringLiteral("username")) != doc.value(QStringLiteral("username"))) {
    const auto username = RuleContext::text(doc, QStringLiteral("username"));
    RuleContext::require(username.has_value(), QStringLiteral("a username is not removed"));
    requireClaim(c, *username);
  }
}

// The same commit must create usernames/{lower-cased name} for this member.
void ProfileRules::requireClaim(const RuleContext& c, const QString& username) {
  RuleContext::require(c.commit != nullptr, QStringLiteral("a username is set in one commit with its claim"));
  const core::ResourcePath claim = core::ResourcePath::fromSegments({QStringLiteral("usernames"), username.toLower()});
  for (const core::Write& w : *c.commit) {
    if (!(w.document == claim)) continue;
    if (RuleContext::writtenField(w, QStringLiteral("userid")) == core::Value::string(*c.uid)) return;
  }
  RuleContext::deny(QStringLiteral("the username must be claimed in the same commit"));
}

void ProfileRules::requireProfileNaming(const RuleContext& c, const QString& name) {
  RuleContext::require(c.commit != nullptr, QStringLiteral("a username is claimed in one commit with the profile"));
  const core::ResourcePath profile = core::ResourcePath::fromSegments({QStringLiteral("userProfiles"), *c.uid});
  for (const core::Write& w : *c.commit) {
    if (!(w.document == profile)) continue;
    const auto written = RuleContext::writtenField(w, QStringLiteral("username"));
    if (written && written->kind() == core::Value::Kind::String && written->toString().toLower() == name) return;
  }
  RuleContext::deny(QStringLiteral("the claim must write the name into the claimant's profile"));
}

void ProfileRules::checkUsername(const RuleContext& c) {
  const Op op = c.request.operation;
  if (op == Op::Get || op == Op::List) return;
  RuleContext::require(op == Op::Create, QStringLiteral("usernames are never changed or released by clients"));
  RuleContext::require(c.signedIn(), QStringLiteral("sign in to claim a username"));
  const QString name = c.segments()[1];
  RuleContext::require(name == name.toLower() && isUsername(name), QStringLiteral("not a valid username"));
  const core::ValueMap& doc = c.after();
  RuleContext::require(doc.size() == 1 && RuleContext::text(doc, QStringLiteral("userid")) == c.uid,
                       QStringLiteral("a claim holds only the claimant's userid"));
  requireProfileNaming(c, name);
}

}  // namespace oravel::backend
