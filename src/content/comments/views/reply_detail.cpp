/*
 * Gives the shared detail view the texts for replies, then starts it once the base is built.
 */
#include "content/comments/views/reply_detail.h"

namespace oravel {

ReplyDetail::ReplyDetail(const Reply& reply, bool published, bool translate, QWidget* parent)
    : CommentDetail(reply, published, translate, CommentTexts::reply(), parent)
{
    setObjectName(QStringLiteral("ReplyDetail"));
    start();
}

}  // namespace oravel
