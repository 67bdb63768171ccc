#pragma once

#include "core/timestamp.h"

#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include <functional>

namespace oravel {

// The scrolling column of a live, paged list (posts, responses, replies).
// It follows its list: items already shown are kept when a page loads, and
// only new or changed entries get a new item, built at its final height
// before it is shown. The reading position (the item at the top of the view
// and how far it is scrolled into) is kept when items are added or removed
// above or below it, when the view is resized and when the theme or language
// changes the items' heights. Scrolled to within a fifth of the window's
// height of the end, the next page is armed; it is asked for once the last
// loaded item is built and more remain. A page that arrives under a list
// already on show is built a few items per frame, from the frame after it
// arrived, so scrolling never waits for a whole page.
//
// The column stacks its items itself, each at the height it has for the
// column's width. That height is kept: an item is measured again only when
// the width changes or something in it asks for a new layout, so a page
// that arrives costs its own items, not the whole list.
class PagedStream : public QScrollArea {
    Q_OBJECT
public:
    void setFetchMoreArmed(bool armed);
    bool fetchMoreArmed() const { return fetchMoreArmed_; }
    // The view is as high as its items need, up to `maxHeight`, and scrolls
    // only beyond it: a short list leaves no empty space below it.
    void setHeightFollowsContent(int maxHeight);
    // The list's items follow this widget's controls in the Tab order.
    void setFocusAfter(QWidget* widget);
    // Called after the next page was asked for.
    void setOnFetchMore(std::function<void()> onFetchMore) { onFetchMore_ = std::move(onFetchMore); }

    const QString& listId() const { return listId_; }
    int count() const { return int(order_.size()); }
    QWidget* itemAt(int index) const;

    // The item at the top of the view, and how many pixels of it lie above
    // the view's top edge.
    struct ReadingPosition {
        QString id;
        int into = 0;
        friend bool operator==(const ReadingPosition&, const ReadingPosition&) = default;
    };
    ReadingPosition readingPosition() const;
    // Keeps the item where it is in the view through the changes that follow,
    // until the reader scrolls: the card the reader acted on stays put while
    // the items around it change height.
    void holdInPlace(QWidget* item);

protected:
    // One entry of the list as the stream tells versions apart.
    struct Entry {
        QString id;
        core::Timestamp updateTime;  // a change of it means the entry changed
    };

    PagedStream(QString listId, QWidget* parent);

    virtual QList<Entry> entries() const = 0;
    // The item of the entry at this index, made in `parent` (the column): one
    // made elsewhere and moved in is styled twice. It keeps its place there.
    virtual QWidget* buildItem(int index, QWidget* parent) const = 0;
    // Brings the item of a changed entry up to date where it stands, keeping
    // what the reader did with it (an open panel, a shown text); false when it
    // has to be built anew.
    virtual bool updateItem(int index, QWidget* item) const
    {
        Q_UNUSED(index);
        Q_UNUSED(item);
        return false;
    }
    virtual bool hasMore() const = 0;
    virtual void fetchNextPage() = 0;

    // Follows the list after it changed; subclasses call it then (and once
    // when they are built).
    void refresh();
    // The items in the order they are shown.
    QList<QWidget*> items() const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Item {
        QWidget* widget = nullptr;
        core::Timestamp updateTime;
        int measuredWidth = -1;  // the width `height` is for; -1 until measured
        int height = 0;
    };

    int unbuiltTail(const QList<Entry>& entries) const;
    // Builds the next few items of a page under way.
    void buildMore();
    int itemWidth() const;
    void measure(Item& item, int width);
    void layOut();
    void fitHeight(int columnHeight);
    void requestLayOut();
    void markForMeasuring(QObject* widget);
    void chainFocus(int from);
    void armNearEnd();
    void fetchMoreIfDue();
    void rememberPosition();
    void restorePosition();

    QString listId_;
    QWidget* column_;
    QHash<QString, Item> items_;
    QHash<QObject*, QString> ids_;  // an item's widget to its entry
    QStringList order_;
    ReadingPosition position_;
    QPointer<QWidget> focusAfter_;
    bool restoring_ = false;
    bool layOutRequested_ = false;
    bool laidOutOnce_ = false;  // sized at least once: there is a width to measure at
    bool layingOut_ = false;
    bool layOutAgain_ = false;
    bool fetchMoreArmed_ = false;
    int contentMaxHeight_ = -1;  // -1: the view's height is set from outside
    std::function<void()> onFetchMore_;
    QTimer buildMore_;  // builds the rest of a page in the next frame
    bool continuing_ = false;  // this refresh goes on with a page under way
};

}  // namespace oravel
