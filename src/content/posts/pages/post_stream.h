#pragma once

#include "content/posts/models/post_list_item.h"
#include "content/posts/views/post_card.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>

#include <functional>

class QVBoxLayout;

namespace oravel {

class PostList;

// The cards of a post list, shared by the home list, the member's own posts
// and a public profile. It follows the list: cards already shown are kept when
// a page loads, and only new or changed posts get a new card, built at its
// final height before it is shown. The reading position (the item at the top
// of the view and how far it is scrolled into) is kept when items are added or
// removed above or below it, when the window is resized and when the theme or
// language changes the cards' heights. The next page is asked for when the
// owning page has armed it.
class PostStream : public QScrollArea {
    Q_OBJECT
public:
    // cardOptions go to every card unchanged (the list's progress lookup
    // replaces theirs).
    PostStream(QString listId, PostList& list, PostCardOptions cardOptions, QWidget* parent = nullptr);

    void setTranslate(bool translate);
    void setFetchMoreArmed(bool armed);
    // The list's cards follow this widget's controls in the Tab order.
    void setFocusAfter(QWidget* widget);
    // Called after the next page was asked for.
    void setOnFetchMore(std::function<void()> onFetchMore) { onFetchMore_ = std::move(onFetchMore); }

    const QString& listId() const { return listId_; }
    int count() const { return int(order_.size()); }
    QWidget* itemAt(int index) const;
    QList<PostCard*> cards() const;

    // The item at the top of the view, and how many pixels of it lie above
    // the view's top edge.
    struct ReadingPosition {
        QString id;
        int into = 0;
        friend bool operator==(const ReadingPosition&, const ReadingPosition&) = default;
    };
    ReadingPosition readingPosition() const;

    static inline const QString unknownPostType = QStringLiteral("Unknown post type");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Item {
        QWidget* widget = nullptr;
        core::Timestamp updateTime;
    };

    void refresh();
    void applyProgress();
    QWidget* buildItem(const PostListItem& item) const;
    void fitToColumn(QWidget* item) const;
    int columnContentWidth() const;
    void place(const QStringList& order);
    void chainFocus();
    void fetchMoreIfDue();
    void rememberPosition();
    void restorePosition();

    QString listId_;
    PostList& list_;
    PostCardOptions cardOptions_;
    QWidget* column_;
    QVBoxLayout* columnLayout_;
    QHash<QString, Item> items_;
    QStringList order_;
    ReadingPosition position_;
    QPointer<QWidget> focusAfter_;
    bool restoring_ = false;
    bool fetchMoreArmed_ = false;
    std::function<void()> onFetchMore_;
};

}  // namespace oravel
