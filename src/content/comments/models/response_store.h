#pragma once

#include "content/comments/models/response.h"

#include <qcoro/qcorotask.h>

namespace oravel {

// The store operations on responses, logged on "Response". Add, update and
// delete raise StoreOperationError with a translated message; collapse and
// show-again only log their failures. Every operation needs a signed-in
// member. The post's `responses` count follows adds and deletes through
// counter shards, written only after the response itself was.
class ResponseStore {
public:
    static QCoro::Task<> add(QString postId, Response response);
    // Changes body and dateModified only.
    static QCoro::Task<> update(Response response);
    // Deletes the response, then asks the server to remove its replies.
    static QCoro::Task<> remove(QString postId, QString responseId);
    static QCoro::Task<> collapse(Response response, QString reasons);
    static QCoro::Task<> uncollapse(Response response);

    static inline const QString repliesCleanupFunction = QStringLiteral("deleteRepliesOfDeletedResponse");
};

}  // namespace oravel
