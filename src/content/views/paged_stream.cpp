#include "content/views/paged_stream.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace oravel {

namespace {

// Cards keep a readable line length on wide windows.
constexpr int maxColumnWidth = 760;
constexpr int columnMargin = 12;
constexpr int itemSpacing = 12;
// New items below a list being read are built for at most this long per
// frame, the rest in the frames after, so scrolling never waits for a page.
constexpr qint64 buildBudgetMs = 6;
constexpr int frameMs = 16;

// The widgets of an item that Tab stops at, in the order they were made
// (top to bottom, as they are shown). The focus chain itself is no guide once
// it has been reordered.
QList<QWidget*> focusStops(QWidget* item)
{
    QList<QWidget*> stops;
    for (QWidget* child : item->findChildren<QWidget*>())
        if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(item))
            stops.append(child);
    return stops;
}

// Whether Tab already goes from one stop to the other: the next widget
// that takes Tab in the focus chain, looked for over an item's worth of
// widgets. Items built and added in order mostly are chained so already, and
// asking the window to reorder costs a walk of its whole chain per stop.
bool followsInChain(QWidget* previous, QWidget* stop)
{
    constexpr int lookAhead = 64;
    QWidget* next = previous->nextInFocusChain();
    for (int step = 0; step < lookAhead && next && next != previous; ++step, next = next->nextInFocusChain()) {
        if (next->focusPolicy() & Qt::TabFocus)
            return next == stop;
    }
    return false;
}

}  // namespace

PagedStream::PagedStream(QString listId, QWidget* parent)
    : QScrollArea(parent)
    , listId_(std::move(listId))
    , column_(new QWidget)
{
    setObjectName(listId_);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area draws no focus of its own: Tab goes from card to card.
    setFocusPolicy(Qt::NoFocus);
    column_->setObjectName(QStringLiteral("postStreamColumn"));
    column_->installEventFilter(this);

    // The holder spans the view and the column stays centred in it when the
    // window is wider than a card. Both are sized by layOut, not by the scroll
    // area: a resizable one asks the whole column for its height at a width
    // each time anything in it changes.
    auto* holder = new QWidget;
    column_->setParent(holder);
    setWidget(holder);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PagedStream::armNearEnd);
    buildMore_.setSingleShot(true);
    buildMore_.setInterval(frameMs);
    connect(&buildMore_, &QTimer::timeout, this, &PagedStream::buildMore);
}

// Where the entries no item was built for yet begin, when they are all at the
// end (a page that just arrived); the count of entries when there are none
// or they are mixed with built ones.
int PagedStream::unbuiltTail(const QList<Entry>& entries) const
{
    int from = int(entries.size());
    while (from > 0 && !items_.contains(entries[from - 1].id))
        --from;
    for (int index = 0; index < from; ++index)
        if (!items_.contains(entries[index].id))
            return int(entries.size());
    return from;
}

void PagedStream::refresh()
{
    const QList<Entry> entries = this->entries();
    QStringList order;
    order.reserve(entries.size());
    QHash<QString, Item> kept;
    kept.reserve(entries.size());
    QList<QWidget*> added;
    // Tab order and places change from the first item that is new or moved.
    int changedFrom = -1;
    // A list already on show builds a new page's items a few per frame,
    // from the frame after the page arrived: reading the answer was that
    // frame's work.
    const int spreadFrom = column_->isVisible() && !order_.isEmpty() ? unbuiltTail(entries) : int(entries.size());
    const bool continuing = continuing_;
    continuing_ = false;
    QElapsedTimer building;
    building.start();
    buildMore_.stop();
    for (int index = 0; index < entries.size(); ++index) {
        const bool due = index == spreadFrom ? !continuing : index > spreadFrom && building.elapsed() >= buildBudgetMs;
        if (due) {
            buildMore_.start();
            break;
        }
        const Entry& entry = entries[index];
        Item item = items_.take(entry.id);
        if (item.widget && item.updateTime != entry.updateTime && updateItem(index, item.widget)) {
            item.updateTime = entry.updateTime;
            item.measuredWidth = -1;
        } else if (item.widget && item.updateTime != entry.updateTime) {
            ids_.remove(item.widget);
            item.widget->hide();  // out of the column at once; deleted once its events are through
            item.widget->deleteLater();
            item = {};
        }
        const bool built = !item.widget;
        if (built) {
            item.widget = buildItem(index, column_);
            item.updateTime = entry.updateTime;
            ids_.insert(item.widget, entry.id);
            added.append(item.widget);
        }
        if (changedFrom < 0 && (built || index >= order_.size() || order_[index] != entry.id))
            changedFrom = index;
        kept.insert(entry.id, item);
        order.append(entry.id);
    }
    for (const Item& gone : std::as_const(items_)) {
        ids_.remove(gone.widget);
        gone.widget->hide();
        gone.widget->deleteLater();
    }
    if (changedFrom < 0 && order.size() != order_.size())
        changedFrom = int(order.size());  // only the end went
    items_ = std::move(kept);
    order_ = std::move(order);

    // New items are measured and placed while hidden, so their first frame
    // has their final height; shown at once when the column already is
    // (a hidden column shows them with itself).
    const bool columnShown = column_->isVisible();
    for (QWidget* widget : std::as_const(added)) {
        if (widget->parentWidget() != column_)
            widget->setParent(column_);
        widget->installEventFilter(this);
    }
    layOut();
    if (columnShown) {
        for (QWidget* widget : std::as_const(added))
            widget->show();
    }
    if (changedFrom >= 0)
        chainFocus(changedFrom);
    fetchMoreIfDue();
}

void PagedStream::buildMore()
{
    continuing_ = true;
    refresh();
}

int PagedStream::itemWidth() const
{
    return qMax(0, qMin(viewport()->width(), maxColumnWidth) - 2 * columnMargin);
}

// Styled in its place and measured at the column's width: its height then
// holds until the width changes or the item asks for a new layout.
void PagedStream::measure(Item& item, int width)
{
    QWidget* widget = item.widget;
    widget->ensurePolished();
    const int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    item.height = qBound(widget->minimumHeight(), height, widget->maximumHeight());
    item.measuredWidth = width;
}

// Stacks the items top to bottom, measuring only those not measured at this
// width, then sizes the column and its holder and scrolls back to the item
// being read. Until the stream has a size of its own there is no width to
// measure at, so nothing is done before.
void PagedStream::layOut()
{
    layOutRequested_ = false;
    if (!laidOutOnce_ && !isVisible() && !testAttribute(Qt::WA_Resized))
        return;
    if (layingOut_) {
        layOutAgain_ = true;  // the view's width changed while placing (a scroll bar came or went)
        return;
    }
    laidOutOnce_ = true;
    layingOut_ = true;
    const bool wasRestoring = restoring_;
    restoring_ = true;
    for (int pass = 0; pass < 3; ++pass) {
        layOutAgain_ = false;
        const int width = itemWidth();
        int y = columnMargin;
        for (const QString& id : std::as_const(order_)) {
            Item& item = items_[id];
            if (item.measuredWidth != width)
                measure(item, width);
            const QRect geometry(columnMargin, y, width, item.height);
            if (item.widget->geometry() != geometry)
                item.widget->setGeometry(geometry);
            y += item.height + itemSpacing;
        }
        const int columnHeight = order_.isEmpty() ? 2 * columnMargin : y - itemSpacing + columnMargin;
        const int viewWidth = viewport()->width();
        const int columnWidth = width + 2 * columnMargin;
        column_->setGeometry((viewWidth - columnWidth) / 2, 0, columnWidth, columnHeight);
        widget()->resize(viewWidth, qMax(viewport()->height(), columnHeight));
        if (!layOutAgain_)
            break;
    }
    restoring_ = wasRestoring;
    layingOut_ = false;
    fitHeight(column_->height());
    if (!restoring_)
        restorePosition();
}

void PagedStream::setHeightFollowsContent(int maxHeight)
{
    contentMaxHeight_ = maxHeight;
    fitHeight(column_->height());
}

void PagedStream::fitHeight(int columnHeight)
{
    if (contentMaxHeight_ < 0)
        return;
    const int frame = 2 * frameWidth();
    const int height = qMin(columnHeight + frame, contentMaxHeight_);
    if (height != minimumHeight() || height != maximumHeight())
        setFixedHeight(height);
}

void PagedStream::requestLayOut()
{
    if (layOutRequested_)
        return;
    layOutRequested_ = true;
    QCoreApplication::postEvent(column_, new QEvent(QEvent::LayoutRequest));
}

// An item whose content changed is measured again at the next layout.
void PagedStream::markForMeasuring(QObject* widget)
{
    const auto id = ids_.constFind(widget);
    if (id == ids_.cend())
        return;
    auto item = items_.find(*id);
    if (item == items_.end() || item->widget != widget)
        return;
    item->measuredWidth = -1;
    requestLayOut();
}

// Tab goes through the list card by card, in the order the cards are shown,
// whatever order they were built in. Items before `from` keep their chain;
// it goes on from the last stop before it.
void PagedStream::setFocusAfter(QWidget* widget)
{
    focusAfter_ = widget;
    chainFocus(0);
}

void PagedStream::chainFocus(int from)
{
    QWidget* previous = nullptr;
    for (int index = qMin(from, int(order_.size())) - 1; index >= 0 && !previous; --index) {
        const QList<QWidget*> stops = focusStops(items_.value(order_[index]).widget);
        previous = stops.isEmpty() ? nullptr : stops.last();
    }
    if (!previous && focusAfter_) {
        const QList<QWidget*> before = focusStops(focusAfter_);
        previous = before.isEmpty() ? nullptr : before.last();
    }
    for (int index = from; index < order_.size(); ++index) {
        for (QWidget* stop : focusStops(items_.value(order_[index]).widget)) {
            if (previous && !followsInChain(previous, stop))
                QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

void PagedStream::setFetchMoreArmed(bool armed)
{
    fetchMoreArmed_ = armed;
    fetchMoreIfDue();
}

// Once every loaded item is built, the next page is due whenever it is armed
// and more remain.
void PagedStream::fetchMoreIfDue()
{
    if (!fetchMoreArmed_ || !hasMore() || order_.isEmpty() || buildMore_.isActive())
        return;
    fetchNextPage();
    fetchMoreArmed_ = false;
    if (onFetchMore_)
        onFetchMore_();
}

QWidget* PagedStream::itemAt(int index) const
{
    if (index < 0 || index >= order_.size())
        return nullptr;
    return items_.value(order_[index]).widget;
}

QList<QWidget*> PagedStream::items() const
{
    QList<QWidget*> result;
    result.reserve(order_.size());
    for (const QString& id : order_)
        result.append(items_.value(id).widget);
    return result;
}

// Near the end (within a fifth of the window's height) the next page is armed.
void PagedStream::armNearEnd()
{
    const QScrollBar* bar = verticalScrollBar();
    const double remaining = bar->maximum() - bar->value();
    if (remaining > 0.2 * window()->height())
        return;
    setFetchMoreArmed(true);
}

PagedStream::ReadingPosition PagedStream::readingPosition() const
{
    const int top = verticalScrollBar()->value() - column_->y();
    // Items are stacked top to bottom: the first one reaching below the top.
    auto first = std::partition_point(order_.cbegin(), order_.cend(), [&](const QString& id) {
        return items_.value(id).widget->geometry().bottom() < top;
    });
    if (first == order_.cend())
        return {};
    return {*first, top - items_.value(*first).widget->y()};
}

void PagedStream::holdInPlace(QWidget* item)
{
    const auto id = ids_.constFind(item);
    if (id == ids_.cend())
        return;
    const int top = verticalScrollBar()->value() - column_->y();
    position_ = {*id, top - item->y()};
}

void PagedStream::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    if (!restoring_)
        rememberPosition();
}

void PagedStream::rememberPosition()
{
    position_ = readingPosition();
}

// Scrolls so that the remembered item is as far into the view as it was.
void PagedStream::restorePosition()
{
    if (position_.id.isEmpty())
        return;
    const QWidget* anchor = items_.value(position_.id).widget;
    if (!anchor) {
        rememberPosition();  // the item went: read on from where the view is
        return;
    }
    restoring_ = true;
    verticalScrollBar()->setValue(column_->y() + anchor->y() + position_.into);
    restoring_ = false;
}

// Items ask for a new layout when their content changes (a translation, the
// theme, the language) and are measured again then, and when shown: one
// built while the column was hidden may have changed unnoticed. The holder
// is resized only here, but a hidden one gets its size when shown; the view
// then follows the item being read.
bool PagedStream::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == column_) {
        if (type == QEvent::LayoutRequest)
            layOut();
        return false;
    }
    if (watched == widget() && type == QEvent::Resize) {
        const bool wasRestoring = restoring_;
        restoring_ = true;
        const bool handled = QScrollArea::eventFilter(watched, event);
        restoring_ = wasRestoring;
        if (!wasRestoring)
            restorePosition();
        return handled;
    }
    if (type == QEvent::LayoutRequest || type == QEvent::Show)
        markForMeasuring(watched);
    return QScrollArea::eventFilter(watched, event);
}

// A new width measures every item again; a new height only moves the view.
void PagedStream::resizeEvent(QResizeEvent* event)
{
    const bool wasRestoring = restoring_;
    restoring_ = true;
    QScrollArea::resizeEvent(event);
    restoring_ = wasRestoring;
    laidOutOnce_ = true;
    layOut();
}

}  // namespace oravel
