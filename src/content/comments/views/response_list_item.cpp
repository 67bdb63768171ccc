/*
 * Binds the general comment item to a response: it installs a ResponseDetail as the body and
 * directs reports, collapsing, removal and editing to the response's own form and store. These
 * operations work on response_, so setResponse has to replace that copy as well as refresh what is
 * shown.
 */
#include "content/comments/views/response_list_item.h"

#include "content/comments/forms/response_form.h"
#include "content/comments/models/comment_reports.h"
#include "content/comments/models/response_store.h"
#include "content/comments/views/response_detail.h"
#include "core/schema.h"

namespace oravel {

ResponseListItem::ResponseListItem(const Response& response, bool postAuthor, bool translate, QWidget* parent)
    : CommentItem(response, postAuthor, CommentTexts::response(), &ThemeTokens::primary, parent)
    , response_(response)
{
    setObjectName(QStringLiteral("ResponseListItem"));
    setDetail(new ResponseDetail(response, response.status == QString(schema::status::kPublished), postAuthor,
                                 translate));
}

void ResponseListItem::setResponse(const Response& response)
{
    response_ = response;
    responseDetail()->setResponse(response);
    updateComment(response);
}

ResponseDetail* ResponseListItem::responseDetail() const
{
    // The cast is unchecked and relies on the constructor having installed a ResponseDetail; with
    // another detail type it would be undefined behaviour.
    return static_cast<ResponseDetail*>(detail());
}

OverlayLayer* ResponseListItem::openEditSheet()
{
    return ResponseForm::openEditSheet(this, response_);
}

void ResponseListItem::countReport()
{
    CommentReports::count(response_);
}

QCoro::Task<> ResponseListItem::collapse(QString reasons)
{
    return ResponseStore::collapse(response_, std::move(reasons));
}

QCoro::Task<> ResponseListItem::uncollapse()
{
    return ResponseStore::uncollapse(response_);
}

QCoro::Task<> ResponseListItem::remove()
{
    // A response without an id passes an empty string here.
    return ResponseStore::remove(response_.postId, response_.responseId.value_or(QString()));
}

}  // namespace oravel
