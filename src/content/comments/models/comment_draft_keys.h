#pragma once

#include <QString>

namespace oravel {

// The preference keys comment drafts are kept under. A new response is kept
// per post and a new reply per response; an edit is kept per comment under a
// key of its own, so editing never reads, overwrites or removes the draft of
// a new comment.
class CommentDraftKeys {
public:
    static QString newResponse(const QString& postId);
    static QString newReply(const QString& responseId);
    static QString editedResponse(const QString& responseId);
    static QString editedReply(const QString& replyId);
};

}  // namespace oravel
