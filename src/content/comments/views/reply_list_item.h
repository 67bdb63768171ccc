#pragma once

#include "content/comments/models/reply.h"
#include "content/comments/models/response.h"
#include "content/comments/views/comment_item.h"

namespace oravel {

// A reply in the reply stream of a response: a grey rule, the author and
// date lines, the menu for the reader's role and the reply's detail. The
// parent response gives the post and response the reply's operations and
// edit form work on.
class ReplyListItem : public CommentItem {
    Q_OBJECT
public:
    ReplyListItem(const Reply& reply, bool postAuthor, bool translate, const Response& parent,
                  QWidget* parentWidget = nullptr);

    const Reply& reply() const { return reply_; }
    // A newer version of the same reply, shown in place.
    void setReply(const Reply& reply);
    OverlayLayer* openEditSheet() override;

protected:
    void countReport() override;
    QCoro::Task<> collapse(QString reasons) override;
    QCoro::Task<> uncollapse() override;
    QCoro::Task<> remove() override;

private:
    Reply reply_;
    Response parent_;
};

}  // namespace oravel
