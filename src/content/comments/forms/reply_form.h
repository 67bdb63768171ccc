#pragma once

#include "content/comments/forms/comment_form.h"
#include "content/comments/models/reply.h"

#include <optional>

namespace oravel {

// Writes a new reply to a response or edits one of the member's own, in a
// sheet. A new reply starts from the response's reply draft; an edit from its
// own draft, else from the reply's current text. Sending or a confirmed
// discard closes the sheet.
class ReplyForm : public CommentForm {
    Q_OBJECT
public:
    static inline const QString closeValue = QStringLiteral("ReplyForm");
    static inline const QString sentValue = QStringLiteral("WriteReplyForm");

    ReplyForm(QString postId, QString responseId, UserProfileSnippet responseAuthor,
              std::optional<Reply> editing = std::nullopt, QWidget* parent = nullptr);

    // Opens the form in a sheet over the window of `context`.
    static OverlayLayer* openSheet(QWidget* context, const QString& postId, const QString& responseId,
                                   const UserProfileSnippet& responseAuthor, std::optional<Reply> editing = std::nullopt);

    bool isEditing() const { return editing_.has_value(); }

protected:
    QCoro::Task<> store(QString text, UserProfileSnippet author) override;
    void afterDiscard() override;
    void afterSent() override;

private:
    QString postId_;
    QString responseId_;
    std::optional<Reply> editing_;
};

}  // namespace oravel
