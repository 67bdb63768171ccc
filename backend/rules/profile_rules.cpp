/*
 * Holds profiles and username claims in step. A profile write that changes the name needs a commit
 * that also writes the claim, and a claim needs a commit that also writes the name into the
 * profile; each side searches the commit's raw writes for the other, so neither passes alone.
 * `releaseFor` then supplies the delete of the claim that the old name leaves behind. Claim ids
 * are lower-cased, while the profile keeps the member's own spelling.
 */
#include "backend/rules/profile_rules.h"

#include "core/error.h"
#include "core/schema.h"
#include "core/username_rule.h"

namespace oravel::backend {

namespace {

using Op = AccessRequest::Operation;
namespace profileField = schema::profile;

const QSet<QString> kProfileFields{profileField::kUsername, profileField::kDisplayName, profileField::kStatus,
                                   profileField::kReceiveProductUpdates, profileField::kProgress};
// Status is left out: `SecurityRules::requireActiveWriter` reads it to turn away deleted members,
// so a member must not be able to edit it.
const QSet<QString> kProfileEdits{profileField::kUsername, profileField::kDisplayName, profileField::kReceiveProductUpdates,
                                  profileField::kProgress};

// An absent key passes, so this tests types without making a field mandatory. Null passes only
// where the caller lists it.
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
  // An unset uid equals no owner, so signed-out callers stop here, and `requireClaim` may later
  // dereference the uid.
  RuleContext::require(c.uid == owner, QStringLiteral("a profile belongs to its member"));
  const Op op = c.request.operation;
  if (op == Op::Get) return;
  RuleContext::require(op == Op::Create || op == Op::Update, QStringLiteral("profiles are not listed or deleted by clients"));
  const core::ValueMap& doc = c.after();
  QSet<QString> changed = c.changedFields();
  // A create is judged by all the fields it brings, not by how they differ from a stored state.
  if (op == Op::Create) changed = QSet<QString>(doc.keyBegin(), doc.keyEnd());
  const QSet<QString>& allowed = op == Op::Create ? kProfileFields : kProfileEdits;
  for (const QString& field : changed)
    RuleContext::require(allowed.contains(field), QStringLiteral("field %1 may not be set here").arg(field));
  if (op == Op::Create)
    RuleContext::require(RuleContext::text(doc, profileField::kStatus) == schema::status::kActive,
                         QStringLiteral("a new profile is active"));
  using K = core::Value::Kind;
  RuleContext::require(isKind(doc, profileField::kDisplayName, {K::Null, K::String}) &&
                           isKind(doc, profileField::kReceiveProductUpdates, {K::Boolean}) &&
                           isKind(doc, profileField::kProgress, {K::Null, K::Map}) &&
                           isKind(doc, profileField::kUsername, {K::Null, K::String}),
                       QStringLiteral("a profile field has the wrong type"));
  // Null and absent names give no text and skip the limit. The size counts UTF-16 units, so 30
  // emoji of two units each already reach 60.
  const auto displayName = RuleContext::text(doc, profileField::kDisplayName);
  RuleContext::require(!displayName || displayName->size() <= kMaxDisplayName,
                       QStringLiteral("the display name is longer than %1 characters").arg(kMaxDisplayName));
  // An absent username and a null one are the same: none chosen yet.
  if (c.before().value(profileField::kUsername) != doc.value(profileField::kUsername)) {
    const auto username = RuleContext::text(doc, profileField::kUsername);
    RuleContext::require(username.has_value(), QStringLiteral("a username is not removed"));
    // ASCII only: "\u212Aate" lower-cases to "kate" and would pass as its claim.
    RuleContext::require(core::UsernameRule::accepts(*username), QStringLiteral("not a valid username"));
    requireClaim(c, *username);
  }
}

std::optional<core::Write> ProfileRules::releaseFor(const AccessRequest& request, const QString& uid,
                                                    const RuleContext::DocumentReader& reader) {
  if (!request.existing || !request.incoming) return std::nullopt;
  const auto before = RuleContext::text(request.existing->fields, profileField::kUsername);
  const auto after = RuleContext::text(*request.incoming, profileField::kUsername);
  // "Ann" and "ann" share the claim "ann", so a change of case must not release it. A new state
  // without a username text does go on to the release.
  if (!before || before->isEmpty() || (after && after->toLower() == before->toLower())) return std::nullopt;
  const core::ResourcePath claim = core::ResourcePath::fromSegments({schema::collection::kUsernames, before->toLower()});
  std::optional<core::Document> held;
  try {
    held = reader(claim);
  } catch (const core::Error&) {
    return std::nullopt;  // a name that is no document id was never claimed
  }
  // The claim goes only if it names this member; one with no readable userid yields no text, which
  // differs from the uid as well.
  if (!held || RuleContext::text(held->fields, schema::usernameClaim::kUserId) != uid) return std::nullopt;
  return core::Write::remove(claim);
}

// The same commit must create usernames/{lower-cased name} for this member.
void ProfileRules::requireClaim(const RuleContext& c, const QString& username) {
  RuleContext::require(c.commit != nullptr, QStringLiteral("a username is set in one commit with its claim"));
  const core::ResourcePath claim = core::ResourcePath::fromSegments({schema::collection::kUsernames, username.toLower()});
  for (const core::Write& w : *c.commit) {
    if (!(w.document == claim)) continue;
    // A delete of the claim yields none here and a removed field yields null. Neither equals the
    // uid, so only a write that stores this member's id will do.
    if (RuleContext::writtenField(w, schema::usernameClaim::kUserId) == core::Value::string(*c.uid)) return;
  }
  RuleContext::deny(QStringLiteral("the username must be claimed in the same commit"));
}

// The counterpart of `requireClaim`, called with a name already in lower case: a claim on "kate"
// is met by a profile that stores "Kate". It dereferences the uid, so the caller must have refused
// signed-out requests.
void ProfileRules::requireProfileNaming(const RuleContext& c, const QString& name) {
  RuleContext::require(c.commit != nullptr, QStringLiteral("a username is claimed in one commit with the profile"));
  const core::ResourcePath profile = core::ResourcePath::fromSegments({schema::collection::kUserProfiles, *c.uid});
  for (const core::Write& w : *c.commit) {
    if (!(w.document == profile)) continue;
    const auto written = RuleContext::writtenField(w, profileField::kUsername);
    // The written spelling is tested before it is lower-cased, for the same reason as in
    // `checkProfile`.
    if (written && written->kind() == core::Value::Kind::String && core::UsernameRule::accepts(written->toString()) &&
        written->toString().toLower() == name)
      return;
  }
  RuleContext::deny(QStringLiteral("the claim must write the name into the claimant's profile"));
}

void ProfileRules::checkUsername(const RuleContext& c) {
  const Op op = c.request.operation;
  // Returning before the signed-in test leaves single lookups open to signed-out callers.
  if (op == Op::Get) return;
  // Listing would hand out every member's id at once; a name is looked up by itself.
  RuleContext::require(op != Op::List, QStringLiteral("usernames are read one at a time"));
  RuleContext::require(op == Op::Create, QStringLiteral("usernames are never changed or released by clients"));
  RuleContext::require(c.signedIn(), QStringLiteral("sign in to claim a username"));
  if (c.commit) {
    int claims = 0;
    // Every write under usernames counts, deletes included, so a commit cannot claim one name and
    // touch another.
    for (const core::Write& w : *c.commit) claims += w.document.segments().first() == schema::collection::kUsernames;
    RuleContext::require(claims == 1, QStringLiteral("one username per commit"));
  }
  const QString name = c.segments()[1];
  // The id must arrive in lower case; otherwise "Kate" and "kate" could be claimed as two names.
  RuleContext::require(name == name.toLower() && core::UsernameRule::accepts(name), QStringLiteral("not a valid username"));
  const core::ValueMap& doc = c.after();
  // A missing userid gives no text, which would equal an unset uid; the signed-in test above has
  // to come first.
  RuleContext::require(doc.size() == 1 && RuleContext::text(doc, schema::usernameClaim::kUserId) == c.uid,
                       QStringLiteral("a claim holds only the claimant's userid"));
  requireProfileNaming(c, name);
}

}  // namespace oravel::backend
