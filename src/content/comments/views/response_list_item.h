#pragma once

#include "content/comments/models/response.h"
#include "content/comments/views/comment_item.h"

namespace oravel {

class ResponseDetail;

// A response in the response stream of a post: a blue rule, the author and
// date lines, the menu for the reader's role and the response's detail.
class ResponseListItem : public CommentItem {
    Q_OBJECT
public:
    ResponseListItem(const Response& response, bool postAuthor, bool translate, QWidget* parent = nullptr);

    const Response& response() const { return response_; }
    // A newer version of the same response, shown in place.
    void setResponse(const Response& response);
    ResponseDetail* responseDetail() const;
    OverlayLayer* openEditSheet() override;

protected:
    void countReport() override;
    QCoro::Task<> collapse(QString reasons) override;
    QCoro::Task<> uncollapse() override;
    QCoro::Task<> remove() override;

private:
    Response response_;
};

}  // namespace oravel
