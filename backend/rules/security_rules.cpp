/*
 * Routes each request on the document store to the rule for its path, and refuses paths that match
 * none. `check` verifies the caller's token, then `dispatch` tests the writer's account, matches
 * the path and applies the rule; content and username writes are charged to their rate limits only
 * once the rule has allowed them. `effects` judges nothing: it returns the extra writes that
 * belong with an allowed request. Server callers and the administrative bearer bypass both.
 */
#include "backend/rules/security_rules.h"

#include <QDateTime>

#include "backend/accounts/authenticated_user.h"
#include "backend/counter_totals.h"
#include "backend/rules/content_rules.h"
#include "backend/rules/counter_shard_rules.h"
#include "backend/rules/profile_rules.h"
#include "core/schema.h"

namespace oravel::backend {

namespace {

// With n names, a path of 2n segments is a document and one of 2n - 1 a collection: two names
// accept 4 or 3 segments. Names are compared at indexes 0, 2 and so on; the ids between them are
// ignored.
bool collectionsAre(const QStringList& s, std::initializer_list<schema::Name> names) {
  if (s.size() != qsizetype(names.size()) * 2 && s.size() != qsizetype(names.size()) * 2 - 1) return false;
  qsizetype i = 0;
  for (const schema::Name name : names) {
    if (s[i] != name) return false;
    i += 2;
  }
  return true;
}

}  // namespace

// The verifier is kept by reference and must outlive this object. The limiters sit behind
// pointers, so the const methods can still charge them.
SecurityRules::SecurityRules(const IdTokenVerifier& verifier, RuleContext::DocumentReader reader, bool honourOwnerBearer,
                             Clock clock, RuleSettings settings)
    : verifier_(verifier),
      reader_(std::move(reader)),
      honourOwner_(honourOwnerBearer),
      clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); })),
      shardWrites_(std::make_unique<RateLimiter>(settings.shardWritesPerMinute, 60 * 1000)),
      contentByMember_(std::make_unique<RateLimiter>(settings.contentWritesPerMemberPerMinute, 60 * 1000)),
      contentByOrigin_(std::make_unique<RateLimiter>(settings.contentWritesPerOriginPerMinute, 60 * 1000)),
      usernameChanges_(std::make_unique<RateLimiter>(settings.usernameChangesPerHour)) {}

std::optional<QString> SecurityRules::callerUid(const Caller& caller) const {
  if (caller.bearerToken.isEmpty()) return std::nullopt;
  return verifier_.verify(caller.bearerToken).uid;  // throws UNAUTHENTICATED
}

bool SecurityRules::administers(const Caller& caller) const {
  return honourOwner_ && caller.bearerToken == QLatin1String(kOwnerBearer);
}

void SecurityRules::check(const AccessRequest& request) const {
  // This has to come before `callerUid`, which would hand the administrative bearer to the
  // verifier as an ID token.
  if (request.caller.server || administers(request.caller)) return;
  const RuleContext context{request, callerUid(request.caller), request.commit, reader_, clock_()};
  dispatch(context);
}

void SecurityRules::requireActiveWriter(const RuleContext& c) const {
  const auto profile = reader_(core::ResourcePath::fromSegments({schema::collection::kUserProfiles, *c.uid}));
  if (!profile) return;  // a new member writes their profile first
  // A stored profile without a status text is refused too, since no text differs from active.
  RuleContext::require(RuleContext::text(profile->fields, schema::profile::kStatus) == schema::status::kActive,
                       QStringLiteral("the account is deleted"));
}

// Each member, and each client origin, has a share of content writes; a
// write one of them refuses costs the other nothing.
void SecurityRules::countContentWrite(const RuleContext& c) const {
  const QString& origin = c.request.caller.origin;
  // Both limits are asked before either is charged: if the origin has used its 120 writes, a
  // member at 10 of 30 stays at 10. The uid is dereferenced, so the rule that ran before must have
  // refused signed-out writers.
  contentByMember_->require(*c.uid, c.nowMs);
  if (!origin.isEmpty()) contentByOrigin_->require(origin, c.nowMs);
  contentByMember_->add(*c.uid, c.nowMs, 1);
  if (!origin.isEmpty()) contentByOrigin_->add(origin, c.nowMs, 1);
}

void SecurityRules::dispatch(const RuleContext& c) const {
  using namespace schema::collection;
  using Op = AccessRequest::Operation;
  const QStringList& s = c.segments();
  const bool document = c.request.path.isDocument();
  const bool writes = c.request.operation != Op::Get && c.request.operation != Op::List;
  // Runs before the path is looked at, so a deleted member cannot even count a view while signed
  // in. Signed-out writers go on, and the rule for the path decides.
  if (writes && c.signedIn()) requireActiveWriter(c);
  const auto content = [&](ContentRules::Kind kind) {
    ContentRules::check(c, kind);
    if (writes) countContentWrite(c);
  };
  // Ids are searched as well as collection names, so a path that has this name anywhere but in a
  // shard position is refused here.
  if (s.contains(kCounterShards)) {
    const bool postShard = s.size() == 4 && s[0] == kPosts && s[2] == kCounterShards;
    const bool responseShard = s.size() == 6 && collectionsAre(s.mid(0, 4), {kPosts, kResponses}) && s[4] == kCounterShards;
    const bool replyShard = s.size() == 8 && collectionsAre(s.mid(0, 6), {kPosts, kResponses, kReplies}) && s[6] == kCounterShards;
    RuleContext::require(postShard || responseShard || replyShard, QStringLiteral("no counter here"));
    return CounterShardRules::check(c, *shardWrites_);
  }
  if (collectionsAre(s, {kPosts, kResponses, kReplies}) && s.size() >= 5) return content(ContentRules::Kind::Reply);
  if (collectionsAre(s, {kPosts, kResponses}) && s.size() >= 3) return content(ContentRules::Kind::Response);
  if (collectionsAre(s, {kPosts})) return content(ContentRules::Kind::Post);
  if (collectionsAre(s, {kUsernames})) {
    ProfileRules::checkUsername(c);
    // The writes that get past `checkUsername` are creates by signed-in members, so the uid is
    // set.
    if (writes) usernameChanges_->take(*c.uid, c.nowMs);
    return;
  }
  // Listing the profiles is not a document path and falls through to the refusal below.
  if (collectionsAre(s, {kUserProfiles}) && document) return ProfileRules::checkProfile(c);
  RuleContext::deny();
}

QList<core::Write> SecurityRules::effects(const AccessRequest& request) const {
  if (request.caller.server || administers(request.caller)) return {};
  using Op = AccessRequest::Operation;
  QList<core::Write> writes;
  // Deleting something that is not stored must not lower a count, hence the test for an existing
  // document.
  if (request.operation == Op::Delete && request.existing) {
    if (const auto decrement = CounterShardRules::decrementFor(request.path)) {
      // Totals live on documents that exist; a shard under a deleted parent would only fill the disk.
      const auto parent = CounterTotals::countedDocument(decrement->document);
      if (parent && reader_(*parent)) writes.append(*decrement);
    }
  }
  const QStringList& s = request.path.segments();
  if (request.operation == Op::Update && s.size() == 2 && s[0] == schema::collection::kUserProfiles) {
    // The uid is taken from the path; `checkProfile` allows the write only when it equals the
    // caller's.
    if (const auto release = ProfileRules::releaseFor(request, s[1], reader_)) writes.append(*release);
  }
  return writes;
}

}  // namespace oravel::backend
