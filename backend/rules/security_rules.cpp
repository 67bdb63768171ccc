#include "backend/rules/security_rules.h"

#include "backend/accounts/authenticated_user.h"
#include "backend/rules/content_rules.h"
#include "backend/rules/counter_shard_rules.h"
#include "backend/rules/profile_rules.h"

namespace oravel::backend {

namespace {

bool collectionsAre(const QStringList& s, std::initializer_list<const char*> names) {
  if (s.size() != qsizetype(names.size()) * 2 && s.size() != qsizetype(names.size()) * 2 - 1) return false;
  qsizetype i = 0;
  for (const char* name : names) {
    if (s[i] != QLatin1String(name)) return false;
    i += 2;
  }
  return true;
}

}  // namespace

SecurityRules::SecurityRules(const IdTokenVerifier& verifier, RuleContext::DocumentReader reader, bool honourOwnerBearer)
    : verifier_(verifier), reader_(std::move(reader)), honourOwner_(honourOwnerBearer) {}

std::optional<QString> SecurityRules::callerUid(const Caller& caller) const {
  if (caller.bearerToken.isEmpty()) return std::nullopt;
  return verifier_.verify(caller.bearerToken).uid;  // throws UNAUTHENTICATED
}

void SecurityRules::check(const AccessRequest& request) const {
  if (request.caller.server) return;
  if (honourOwner_ && request.caller.bearerToken == QLatin1String(kOwnerBearer)) return;
  const RuleContext context{request, callerUid(request.caller), request.commit, reader_};
  dispatch(context);
}

void SecurityRules::dispatch(const RuleContext& c) const {
  const QStringList& s = c.segments();
  const bool document = c.request.path.isDocument();
  if (s.contains(QStringLiteral("_counter_shards_"))) {
    const bool postShard = s.size() == 4 && s[0] == QLatin1String("posts") && s[2] == QLatin1String("_counter_shards_");
    const bool responseShard = s.size() == 6 && collectionsAre(s.mid(0, 4), {"posts", "responses"}) &&
                               s[4] == QLatin1String("_counter_shards_");
    RuleContext::require(postShard || responseShard, QStringLiteral("no counter here"));
    return CounterShardRules::check(c);
  }
  if (collectionsAre(s, {"posts", "responses", "replies"}) && s.size() >= 5)
    return ContentRules::check(c, ContentRules::Kind::Reply);
  if (collectionsAre(s, {"posts", "responses"}) && s.size() >= 3)
    return ContentRules::check(c, ContentRules::Kind::Response);
  if (collectionsAre(s, {"posts"})) return ContentRules::check(c, ContentRules::Kind::Post);
  if (collectionsAre(s, {"usernames"})) return ProfileRules::checkUsername(c);
  if (collectionsAre(s, {"userProfiles"}) && document) return ProfileRules::checkProfile(c);
  RuleContext::deny();
}

}  // namespace oravel::backend
