#include "backend/functions/replies_cleanup.h"

#include <QJsonObject>

#include "backend/document_store.h"
#include "core/error.h"
#include "core/schema.h"

namespace oravel::backend {

namespace {

core::Query collectionQuery(const core::ResourcePath& collection, std::optional<qint64> limit = std::nullopt) {
  core::Query q;
  q.parent = collection.parent();
  q.collectionId = collection.lastSegment();
  q.select = QList<core::FieldPath>{};  // names only
  q.limit = limit;
  return q;
}

}  // namespace

int RepliesCleanup::removeAll(const core::ResourcePath& collection) const {
  int removed = 0;
  for (;;) {
    const auto batch = store_.runQuery(collectionQuery(collection, DocumentStore::kMaxWritesPerCommit));
    if (batch.isEmpty()) return removed;
    QList<core::Write> writes;
    for (const auto& doc : batch) writes.append(core::Write::remove(doc.path));
    store_.commit(writes);
    removed += int(batch.size());
  }
}

QJsonValue RepliesCleanup::call(const FunctionCall& call) const {
  call.requireCaller();
  const QString responseId = call.text(QStringLiteral("responseId"));
  core::ResourcePath::validateId(responseId);
  // Replies live under their post, which the call does not name: look
  // through the posts for a response of that id with replies or counts.
  int removed = 0;
  using namespace schema::collection;
  for (const auto& post : store_.runQuery(collectionQuery(core::ResourcePath::fromSegments({kPosts})))) {
    const core::ResourcePath response = post.path.child(kResponses).child(responseId);
    const auto replies = response.child(kReplies);
    const auto shards = response.child(kCounterShards);
    const bool hasReplies = !store_.runQuery(collectionQuery(replies, 1)).isEmpty();
    const bool hasShards = !store_.runQuery(collectionQuery(shards, 1)).isEmpty();
    if (!hasReplies && !hasShards) continue;
    if (store_.get(response))
      throw core::Error(core::StatusCode::FailedPrecondition, QStringLiteral("The response still exists"));
    removed += removeAll(replies);
    removeAll(shards);
  }
  return QJsonObject{{"deletedReplies", removed}};
}

}  // namespace oravel::backend
