#include "user_profiles/models/member_posts.h"

#include "app/platform_services.h"
#include "content/posts/models/post_list.h"
#include "platform/backend/document_store_service.h"

namespace oravel {

QCoro::Task<qint64> MemberPosts::publishedCount(QString authorId)
{
    // Passed as a named copy: this compiler destroys an argument twice when a
    // coroutine's by-value parameter is initialised from a temporary.
    const core::Query query = PostList::publishedBy(authorId);
    const qint64 count = co_await documentStore().count(query);
    co_return count;
}

}  // namespace oravel
