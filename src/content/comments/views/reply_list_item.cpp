/*
 * Ties the shared comment row to replies: edits go to the reply form, reports to the report
 * counter and the other operations to the reply store. The parent response is kept because editing
 * and removing need its ids.
 */
#include "content/comments/views/reply_list_item.h"

#include "content/comments/forms/reply_form.h"
#include "content/comments/models/comment_reports.h"
#include "content/comments/models/reply_store.h"
#include "content/comments/views/reply_detail.h"
#include "core/schema.h"

namespace oravel {

ReplyListItem::ReplyListItem(const Reply& reply, bool postAuthor, bool translate, const Response& parent,
                             QWidget* parentWidget)
    : CommentItem(reply, postAuthor, CommentTexts::reply(), &ThemeTokens::outline, parentWidget)
    , reply_(reply)
    , parent_(parent)
{
    setObjectName(QStringLiteral("ReplyListItem"));
    // The detail is made without a parent; setDetail() puts it into the row, which then owns it.
    setDetail(new ReplyDetail(reply, reply.status == QString(schema::status::kPublished), translate));
}

void ReplyListItem::setReply(const Reply& reply)
{
    // The row keeps the full Reply beside the base's Content copy. Both must change together, or
    // the operations would act on an older reply than the one shown.
    reply_ = reply;
    updateComment(reply);
}

OverlayLayer* ReplyListItem::openEditSheet()
{
    return ReplyForm::openSheet(this, parent_.postId, parent_.responseId.value_or(QString()), parent_.author, reply_);
}

void ReplyListItem::countReport()
{
    CommentReports::count(reply_);
}

QCoro::Task<> ReplyListItem::collapse(QString reasons)
{
    // Returns the store's task without awaiting it, so this method has no coroutine frame of its
    // own that would depend on the row.
    return ReplyStore::collapse(reply_, std::move(reasons));
}

QCoro::Task<> ReplyListItem::uncollapse()
{
    return ReplyStore::uncollapse(reply_);
}

QCoro::Task<> ReplyListItem::remove()
{
    return ReplyStore::remove(parent_.postId, parent_.responseId.value_or(QString()),
                              reply_.replyId.value_or(QString()));
}

}  // namespace oravel
