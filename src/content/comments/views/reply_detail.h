#pragma once

#include "content/comments/models/reply.h"
#include "content/comments/views/comment_detail.h"

namespace oravel {

// The body of a reply: its text with links, or while collapsed why it was
// hidden and a link to show it.
class ReplyDetail : public CommentDetail {
    Q_OBJECT
public:
    ReplyDetail(const Reply& reply, bool published, bool translate, QWidget* parent = nullptr);
};

}  // namespace oravel
