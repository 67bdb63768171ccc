#pragma once

#include "content/comments/forms/comment_form.h"
#include "content/comments/models/response.h"

#include <optional>

namespace oravel {

// Writes a new response to a post (at the foot of the post's response panel)
// or edits one of the member's own (in a sheet). A new response starts from
// the post's draft; an edit from its own draft, else from the response's
// current text, and never touches the new-response draft. After sending, a
// new-response form stays open, empty; an edit sheet closes.
class ResponseForm : public CommentForm {
    Q_OBJECT
public:
    static inline const QString closeValue = QStringLiteral("ResponseForm");
    static inline const QString sentValue = QStringLiteral("EditResponseForm");

    ResponseForm(QString postId, std::optional<Response> editing = std::nullopt, QWidget* parent = nullptr);

    // Opens the edit form of a response in a sheet over the window of `context`.
    static OverlayLayer* openEditSheet(QWidget* context, const Response& response);

    bool isEditing() const { return editing_.has_value(); }

protected:
    QCoro::Task<> store(QString text, UserProfileSnippet author) override;
    void afterSent() override;

private:
    QString postId_;
    std::optional<Response> editing_;
};

}  // namespace oravel
