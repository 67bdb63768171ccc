/*
 * Builds each key from a fixed prefix and an id: newResponse("p1") gives "draftBodyOfResponse_p1".
 * The four prefixes differ before their underscore, so one id never yields the same key from two
 * methods.
 */
#include "content/comments/models/comment_draft_keys.h"

namespace oravel {

QString CommentDraftKeys::newResponse(const QString& postId)
{
    return QStringLiteral("draftBodyOfResponse_") + postId;
}

QString CommentDraftKeys::newReply(const QString& responseId)
{
    return QStringLiteral("draftBodyOfReply_") + responseId;
}

QString CommentDraftKeys::editedResponse(const QString& responseId)
{
    return QStringLiteral("draftBodyOfResponseEdit_") + responseId;
}

QString CommentDraftKeys::editedReply(const QString& replyId)
{
    return QStringLiteral("draftBodyOfReplyEdit_") + replyId;
}

}  // namespace oravel
