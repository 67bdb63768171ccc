#pragma once

#include "content/comments/models/reply.h"

#include <qcoro/qcorotask.h>

namespace oravel {

// The store operations on replies, logged on "Reply"; they fail as the
// response operations do. The parent response's `replies` count follows
// adds and deletes through counter shards.
class ReplyStore {
public:
    static QCoro::Task<> add(Reply reply);
    // Changes body and dateModified only.
    static QCoro::Task<> update(Reply reply);
    static QCoro::Task<> remove(QString postId, QString responseId, QString replyId);
    static QCoro::Task<> collapse(Reply reply, QString reasons);
    static QCoro::Task<> uncollapse(Reply reply);
};

}  // namespace oravel
