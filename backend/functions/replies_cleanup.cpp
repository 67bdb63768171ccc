/*
 * Deletes what is left beneath a response whose own document is gone. The store's index offers
 * candidate collections for the id, their path shape filters them, and a lookup of the parent
 * guards each one before removeAll empties it. Batches are committed one by one, so an interrupted
 * run keeps the deletions it has made.
 */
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
    // No cursor is needed: the commit removes this batch, so the same query then finds the next.
    // Twice the limit in documents takes three queries, the last one empty.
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
  // Replies live under their post, which the call does not name: the
  // store finds the collections under a document of that id by index.
  int removed = 0;
  using namespace schema::collection;
  for (const auto& collection : store_.collectionsUnder(responseId)) {
    const QStringList segments = collection.segments();
    // The size is tested first, so no index runs past a shorter path; the next line reads
    // segments[4] only when this holds.
    const bool underAResponse = segments.size() == 5 && segments[0] == kPosts && segments[2] == kResponses;
    if (!underAResponse || (segments[4] != kReplies && segments[4] != kCounterShards)) continue;
    // Checked per collection, because the id may occur under more than one post.
    if (store_.get(collection.parent()))
      throw core::Error(core::StatusCode::FailedPrecondition, QStringLiteral("The response still exists"));
    const int count = removeAll(collection);
    // Counter shards are removed too, but the caller is told only of replies.
    if (segments[4] == kReplies) removed += count;
  }
  return QJsonObject{{"deletedReplies", removed}};
}

}  // namespace oravel::backend
