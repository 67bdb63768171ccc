/*
 * Decides whether a client's write to a counter shard may pass, and builds the opposite write for
 * a deleted comment. The check goes from the shape of the request, through the size of the step
 * and the rest of the commit, to a read of the counted document. The client's share of writes is
 * charged last, so an increment refused earlier uses none of it. The decrement steps by minus one,
 * which the check refuses from clients.
 */
#include "backend/rules/counter_shard_rules.h"

#include <QRegularExpression>
#include <QUuid>

#include "backend/functions/rate_limiter.h"
#include "core/schema.h"

namespace oravel::backend {

namespace {

using Op = AccessRequest::Operation;

// `countedSegments` is the length of the counted document's own path: a response has 4 segments,
// so its shards have 6, with the shard collection at index 4.
bool isShardPath(const QStringList& s, int countedSegments) {
  return s.size() == countedSegments + 2 && s[countedSegments] == schema::collection::kCounterShards;
}

// Who a share of shard writes belongs to: the client's origin, else the member.
QString clientKey(const RuleContext& c) {
  // The "member:" prefix keeps a uid from sharing a key with an origin of the same text. A
  // signed-out caller without an origin gets the empty key.
  if (!c.request.caller.origin.isEmpty()) return c.request.caller.origin;
  return c.uid ? QStringLiteral("member:") + *c.uid : QString();
}

}  // namespace

bool CounterShardRules::isShardId(const QString& id) {
  // Upper-case digits do not match; `decrementFor` makes its ids in the same lower-case form
  // without braces.
  static const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
  return uuid.match(id).hasMatch();
}

void CounterShardRules::check(const RuleContext& c, RateLimiter& writes) {
  const Op op = c.request.operation;
  RuleContext::require(op == Op::Create || op == Op::Update, QStringLiteral("counter shards are only incremented"));
  const QStringList& s = c.segments();
  RuleContext::require(isShardId(s.last()), QStringLiteral("a shard id is a random UUID"));
  // Posts count views, reports and responses; a response its replies and
  // reports; a reply only its reports.
  QSet<QString> counted{schema::post::kViews, schema::post::kReports, schema::post::kResponses};
  // A post's shard has 4 segments and matches neither test, so it keeps the set above.
  if (isShardPath(s, 4))
    counted = {schema::comment::kReplies, schema::post::kReports};
  else if (isShardPath(s, 6))
    counted = {schema::post::kReports};
  const QSet<QString> changed = c.changedFields();
  RuleContext::require(changed.size() == 1, QStringLiteral("one counted field per increment"));
  const QString field = *changed.cbegin();
  RuleContext::require(counted.contains(field), QStringLiteral("%1 is not counted here").arg(field));
  RuleContext::require(c.signedIn() || field == schema::post::kViews, QStringLiteral("sign in to count this"));
  const core::Value after = c.after().value(field);
  // A missing field counts as 0, so the first increment of a new shard must leave exactly 1.
  const core::Value before = c.before().value(field, core::Value::integer(0));
  RuleContext::require(after.kind() == core::Value::Kind::Integer && before.kind() == core::Value::Kind::Integer,
                       QStringLiteral("counts are whole numbers"));
  // Counts only go up from clients: a comment's count goes down in the
  // commit that deletes the comment, written by the server.
  RuleContext::require(after.toInteger() - before.toInteger() == 1,
                       QStringLiteral("a count goes up by one; comment counts go down when the comment is deleted"));
  if (c.commit) {
    int shardWrites = 0;
    // Each comparison adds 0 or 1 and looks at the whole path, so a post's shard and a reply's
    // shard in one commit make 2 and are refused.
    for (const core::Write& w : *c.commit) shardWrites += w.document.segments().contains(schema::collection::kCounterShards);
    RuleContext::require(shardWrites == 1, QStringLiteral("one increment per commit"));
  }
  // Totals live on documents that exist; shards anywhere else would only fill the disk.
  RuleContext::require(c.reader(core::ResourcePath::fromSegments(s.mid(0, s.size() - 2))).has_value(),
                       QStringLiteral("no such document to count"));
  writes.take(clientKey(c), c.nowMs);
}

std::optional<core::Write> CounterShardRules::decrementFor(const core::ResourcePath& deleted) {
  using namespace schema::collection;
  const QStringList& s = deleted.segments();
  QString field;
  if (s.size() == 4 && s[0] == kPosts && s[2] == kResponses) field = schema::post::kResponses;
  else if (s.size() == 6 && s[0] == kPosts && s[2] == kResponses && s[4] == kReplies) field = schema::comment::kReplies;
  else return std::nullopt;
  // Dropping the last two segments leaves the parent: deleting response R of post P writes to a
  // new shard under P, and no existing shard is touched.
  const core::ResourcePath shard = core::ResourcePath::fromSegments(
      s.mid(0, s.size() - 2) + QStringList{kCounterShards, QUuid::createUuid().toString(QUuid::WithoutBraces)});
  return core::Write::merge(shard, {{field, core::Value::increment(core::Value::integer(-1))}});
}

}  // namespace oravel::backend
