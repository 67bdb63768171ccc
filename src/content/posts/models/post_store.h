#pragma once

#include "content/posts/models/any_post.h"
#include "core/query.h"
#include "core/schema.h"

#include <optional>

#include <qcoro/qcorotask.h>

namespace oravel {

// The store operations on posts: read one, add, update, delete, the base
// query of every post list, and the count of the signed-in member's
// published posts. Writes need a signed-in member and raise
// StoreOperationError with a translated message.
class PostStore {
public:
    static QCoro::Task<std::optional<AnyPost>> get(QString postId);
    static QCoro::Task<> add(const Post& post);
    static QCoro::Task<> update(News news);
    static QCoro::Task<> update(Story story);
    // Failures are only logged: nobody waits for a delete.
    static QCoro::Task<> remove(QString postId);
    // The posts collection, before the lists add their filters and orders.
    static core::Query postsQuery();
    // None when nobody is signed in.
    static QCoro::Task<std::optional<qint64>> getPostCount();

    static inline const QString collection = schema::collection::kPosts;
};

}  // namespace oravel
