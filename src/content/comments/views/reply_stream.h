#pragma once

#include "content/comments/models/comment_list.h"
#include "content/comments/models/response.h"

#include <QWidget>

namespace oravel {

class CommentStream;
class ExpandablePanel;
class StreamViews;

// The live replies of a response, newest first and paged, under a header
// that opens and closes them: "View 1 reply", "View replies (n)" or "Hide
// replies". A response without replies shows nothing at all. The open list
// is as high as its replies, up to the list height.
class ReplyStream : public QWidget {
    Q_OBJECT
public:
    static constexpr int listHeight = 600;

    ReplyStream(const Response& response, bool postAuthor, bool translate, QWidget* parent = nullptr);

    void setTranslate(bool translate);
    // A newer version of the same response: its reply count.
    void setResponse(const Response& response);

    CommentList& list() const { return *list_; }
    // Null until the first reply arrived.
    ExpandablePanel* panel() const { return panel_; }
    CommentStream* stream() const { return stream_; }
    QWidget* shownView() const;
    bool isPostAuthor() const { return postAuthor_; }

    // The header text for a stored count (none when the response has none).
    static QString headerText(std::optional<qint64> count, bool open);
    static inline const QString listId = QStringLiteral("ReplyStream");

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    void showView(QWidget* view, bool kept);
    void retranslate();

    Response response_;
    std::optional<qint64> count_;
    bool postAuthor_;
    bool translate_;
    CommentList* list_;
    StreamViews* views_;
    QWidget* nothing_;
    ExpandablePanel* panel_ = nullptr;
    CommentStream* stream_ = nullptr;
};

}  // namespace oravel
