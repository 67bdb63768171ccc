#pragma once

#include "content/comments/models/response.h"
#include "content/comments/views/comment_detail.h"

class QPushButton;

namespace oravel {

class ReplyStream;

// The body of a response: its text with links, the link that opens a new
// reply in a sheet, and the response's replies; or while collapsed why it
// was hidden and a link to show it (no reply link, no replies until then).
class ResponseDetail : public CommentDetail {
    Q_OBJECT
public:
    ResponseDetail(const Response& response, bool published, bool postAuthor, bool translate,
                   QWidget* parent = nullptr);

    void setTranslate(bool translate) override;
    // The newer version's reply count; its text and status follow through setComment.
    void setResponse(const Response& response);
    // Null while collapsed.
    QPushButton* replyLink() const { return isShown() ? replyLink_ : nullptr; }
    ReplyStream* replies() const { return isShown() ? replies_ : nullptr; }

protected:
    void addExtras(QVBoxLayout* column) override;
    void changeEvent(QEvent* event) override;

private:
    void openReplyForm();
    void retextLink();

    Response response_;
    bool postAuthor_;
    QPushButton* replyLink_ = nullptr;
    ReplyStream* replies_ = nullptr;
};

}  // namespace oravel
