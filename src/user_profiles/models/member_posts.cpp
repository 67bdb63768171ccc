#include "user_profiles/models/member_posts.h"

#include "app/platform_services.h"
#include "content/posts/models/post_list.h"
#include "platform/backend/document_store_service.h"

namespace oravel {

QCoro::Task<qint64> MemberPosts::publishedCount(QString authorId)
{
    co_return co_await documentStore().count(PostList::publishedBy(authorId));
}

}  // namespace oravel
