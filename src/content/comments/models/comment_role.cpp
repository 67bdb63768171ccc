/*
 * Compares the signed-in user with the comment's author first, so a post author's comment under
 * their own post is Own, not PostAuthor.
 */
#include "content/comments/models/comment_role.h"

#include "app/platform_services.h"
#include "platform/backend/account_service.h"

namespace oravel {

CommentRole commentRoleOf(const QString& authorId, bool postAuthor)
{
    const auto& user = accountService().currentUser();
    if (user && user->uid == authorId)
        return CommentRole::Own;
    return postAuthor ? CommentRole::PostAuthor : CommentRole::Reader;
}

}  // namespace oravel
