#pragma once

#include "content/comments/models/comment_list.h"
#include "content/posts/models/post.h"

#include <QWidget>

class QLabel;

namespace oravel {

class CommentStream;
class StoredCount;
class StreamViews;

// The live responses of a post, newest first and paged: a loading view while
// the first page loads, the failure, an invitation when there are none, or
// the count header above the stream of responses, which fills the height
// under the header up to the given list height. The header counts the post's
// stored response count, not the loaded items, and follows it as the store
// changes. Kept for as long as it shows the same post, so redraws keep
// its pages and scroll position.
class ResponseStream : public QWidget {
    Q_OBJECT
public:
    ResponseStream(const Post& post, int listHeight, bool translate, QWidget* parent = nullptr);

    void setTranslate(bool translate);
    void setListHeight(int height);

    CommentList& list() const { return *list_; }
    // Null until the first comment arrived.
    CommentStream* stream() const { return stream_; }
    // The view shown now (loading, failure, invitation, or the list).
    QWidget* shownView() const;
    QLabel* header() const { return header_; }
    // Whether the signed-in member wrote the post; false when signed out.
    bool isPostAuthor() const { return postAuthor_; }

    // It fills the height it is given and asks none for its width, whatever
    // it shows: a wrapped invitation would otherwise claim its lines from the
    // response form below it in a collapsed panel.
    bool hasHeightForWidth() const override { return false; }

    // The header text for a stored count (none when the post has none).
    static QString headerText(std::optional<qint64> count);
    static inline const QString listId = QStringLiteral("ResponseStream");

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    void retranslate();

    std::optional<qint64> count_;
    StoredCount* storedCount_ = nullptr;
    int listHeight_;
    bool translate_;
    bool postAuthor_;
    CommentList* list_;
    StreamViews* views_;
    QWidget* listView_ = nullptr;
    QLabel* header_ = nullptr;
    CommentStream* stream_ = nullptr;
    QLabel* none_ = nullptr;
};

}  // namespace oravel
