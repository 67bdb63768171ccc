#include "backend/rules/security_rules.h"

#include <QDateTime>

#include "backend/accounts/authenticated_user.h"
#include "backend/rules/content_rules.h"
#include "backend/rules/counter_shard_rules.h"
#include "backend/rules/profile_rules.h"
#include "core/schema.h"

namespace oravel::backend {

namespace {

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

SecurityRules::SecurityRules(const IdTokenVerifier& verifier, RuleContext::DocumentReader reader, bool honourOwnerBearer,
                             Clock clock, int shardWritesPerMinute)
    : verifier_(verifier),
      reader_(std::move(reader)),
      honourOwner_(honourOwnerBearer),
      clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); })),
      shardWrites_(std::make_unique<RateLimiter>(shardWritesPerMinute, 60 * 1000)) {}

std::optional<QString> SecurityRules::callerUid(const Caller& caller) const {
  if (caller.bearerToken.isEmpty()) return std::nullopt;
  return verifier_.verify(caller.bearerToken).uid;  // throws UNAUTHENTICATED
}

void SecurityRules::check(const AccessRequest& request) const {
  if (request.caller.server) return;
  if (honourOwner_ && request.caller.bearerToken == QLatin1String(kOwnerBearer)) return;
  const RuleContext context{request, callerUid(request.caller), request.commit, reader_, clock_()};
  dispatch(context);
}

void SecurityRules::dispatch(const RuleContext& c) const {
  using namespace schema::collection;
  const QStringList& s = c.segments();
  const bool document = c.request.path.isDocument();
  if (s.contains(kCounterShards)) {
    const bool postShard = s.size() == 4 && s[0] == kPosts && s[2] == kCounterShards;
    const bool responseShard = s.size() == 6 && collectionsAre(s.mid(0, 4), {kPosts, kResponses}) && s[4] == kCounterShards;
    const bool replyShard = s.size() == 8 && collectionsAre(s.mid(0, 6), {kPosts, kResponses, kReplies}) && s[6] == kCounterShards;
    RuleContext::require(postShard || responseShard || replyShard, QStringLiteral("no counter here"));
    return CounterShardRules::check(c, *shardWrites_);
  }
  if (collectionsAre(s, {kPosts, kResponses, kReplies}) && s.size() >= 5)
    return ContentRules::check(c, ContentRules::Kind::Reply);
  if (collectionsAre(s, {kPosts, kResponses}) && s.size() >= 3)
    return ContentRules::check(c, ContentRules::Kind::Response);
  if (collectionsAre(s, {kPosts})) return ContentRules::check(c, ContentRules::Kind::Post);
  if (collectionsAre(s, {kUsernames})) return ProfileRules::checkUsername(c);
  if (collectionsAre(s, {kUserProfiles}) && document) return ProfileRules::checkProfile(c);
  RuleContext::deny();
}

}  // namespace oravel::backend
