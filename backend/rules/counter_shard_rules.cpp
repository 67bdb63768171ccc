#include "backend/rules/counter_shard_rules.h"

#include "core/schema.h"

namespace oravel::backend {

namespace {

using Op = AccessRequest::Operation;

bool isShardPath(const QStringList& s, int countedSegments) {
  return s.size() == countedSegments + 2 && s[countedSegments] == schema::collection::kCounterShards;
}

}  // namespace

void CounterShardRules::check(const RuleContext& c) {
  const Op op = c.request.operation;
  RuleContext::require(op == Op::Create || op == Op::Update, QStringLiteral("counter shards are only incremented"));
  const QStringList& s = c.segments();
  const bool ofResponse = isShardPath(s, 4);
  const QSet<QString> counted = ofResponse ? QSet<QString>{schema::comment::kReplies}
                                          : QSet<QString>{schema::post::kViews, schema::post::kReports, schema::post::kResponses};
  const QSet<QString> changed = c.changedFields();
  RuleContext::require(changed.size() == 1, QStringLiteral("one counted field per increment"));
  const QString field = *changed.cbegin();
  RuleContext::require(counted.contains(field), QStringLiteral("%1 is not counted here").arg(field));
  RuleContext::require(c.signedIn() || field == schema::post::kViews, QStringLiteral("sign in to count this"));
  const core::Value after = c.after().value(field);
  const core::Value before = c.before().value(field, core::Value::integer(0));
  RuleContext::require(after.kind() == core::Value::Kind::Integer && before.kind() == core::Value::Kind::Integer,
                       QStringLiteral("counts are whole numbers"));
  const qint64 step = after.toInteger() - before.toInteger();
  RuleContext::require(step == 1 || step == -1, QStringLiteral("a count moves by one"));
  if (!c.commit) return;
  int shardWrites = 0;
  for (const core::Write& w : *c.commit) shardWrites += w.document.segments().contains(schema::collection::kCounterShards);
  RuleContext::require(shardWrites == 1, QStringLiteral("one increment per commit"));
}

}  // namespace oravel::backend
