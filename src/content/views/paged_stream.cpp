#include "content/views/paged_stream.h"

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace oravel {

namespace {

// Cards keep a readable line length on wide windows.
constexpr int maxColumnWidth = 760;
constexpr int columnMargin = 12;
constexpr int itemSpacing = 12;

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

}  // namespace

PagedStream::PagedStream(QString listId, QWidget* parent)
    : QScrollArea(parent)
    , listId_(std::move(listId))
    , column_(new QWidget)
    , columnLayout_(new QVBoxLayout(column_))
{
    setObjectName(listId_);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area draws no focus of its own: Tab goes from card to card.
    setFocusPolicy(Qt::NoFocus);
    column_->setObjectName(QStringLiteral("postStreamColumn"));
    column_->setMaximumWidth(maxColumnWidth);
    columnLayout_->setContentsMargins(columnMargin, columnMargin, columnMargin, columnMargin);
    columnLayout_->setSpacing(itemSpacing);
    columnLayout_->addStretch(1);

    // The column stays centred when the window is wider than it.
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(column_);
    setWidget(holder);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PagedStream::armNearEnd);
}

void PagedStream::refresh()
{
    const QList<Entry> entries = this->entries();
    QStringList order;
    order.reserve(entries.size());
    QHash<QString, Item> kept;
    bool added = false;
    for (int index = 0; index < entries.size(); ++index) {
        const Entry& entry = entries[index];
        Item item = items_.take(entry.id);
        if (item.widget && item.updateTime != entry.updateTime) {
            item.widget->deleteLater();
            item.widget = nullptr;
        }
        if (!item.widget) {
            item.widget = buildItem(index);
            item.updateTime = entry.updateTime;
            added = true;
        }
        kept.insert(entry.id, item);
        order.append(entry.id);
    }
    for (const Item& gone : std::as_const(items_))
        gone.widget->deleteLater();
    const bool moved = added || order != order_ || !items_.isEmpty();
    items_ = std::move(kept);
    place(order);
    if (moved)
        chainFocus();
    fetchMoreIfDue();
}

// Styled in its place and laid out at the column's width before it is
// shown, so an item's first frame has its final height.
void PagedStream::fitToColumn(QWidget* item) const
{
    item->ensurePolished();
    const int width = columnContentWidth();
    item->resize(width, item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height());
}

int PagedStream::columnContentWidth() const
{
    return qMin(viewport()->width(), maxColumnWidth) - 2 * columnMargin;
}

// Moves only what changed place, so appending a page touches only the new
// items. New items count in the column's height before they are shown (a
// layout leaves hidden widgets out), the column is laid out at once at its
// full height, and only then are they shown: shown first, they would be
// squeezed into the old height and grow a pass later.
void PagedStream::place(const QStringList& order)
{
    QList<QWidget*> added;
    for (int index = 0; index < order.size(); ++index) {
        QWidget* widget = items_.value(order[index]).widget;
        if (index < order_.size() && order_[index] == order[index] && columnLayout_->indexOf(widget) == index)
            continue;
        if (!widget->parent()) {
            QSizePolicy policy = widget->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            widget->setSizePolicy(policy);
            added.append(widget);
        }
        columnLayout_->removeWidget(widget);
        columnLayout_->insertWidget(index, widget);
        widget->installEventFilter(this);
    }
    order_ = order;
    for (QWidget* widget : std::as_const(added))
        fitToColumn(widget);

    // The holder's layout still has the column's old height in its cache.
    column_->updateGeometry();
    QWidget* holder = widget();
    const int width = viewport()->width();
    restoring_ = true;
    holder->resize(width, qMax(viewport()->height(), holder->heightForWidth(width)));
    restoring_ = false;
    restorePosition();
    if (holder->isVisible()) {
        for (QWidget* widget : std::as_const(added))
            widget->show();
    }
}

// Tab goes through the list card by card, in the order the cards are shown,
// whatever order they were built in.
void PagedStream::setFocusAfter(QWidget* widget)
{
    focusAfter_ = widget;
    chainFocus();
}

void PagedStream::chainFocus()
{
    QWidget* previous = nullptr;
    if (focusAfter_) {
        const QList<QWidget*> before = focusStops(focusAfter_);
        previous = before.isEmpty() ? nullptr : before.last();
    }
    for (const QString& id : std::as_const(order_)) {
        for (QWidget* stop : focusStops(items_.value(id).widget)) {
            if (previous)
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

// Every item is built as soon as its document loads, so the last loaded item
// is always built: the next page is due whenever it is armed and more remain.
void PagedStream::fetchMoreIfDue()
{
    if (!fetchMoreArmed_ || !hasMore() || order_.isEmpty())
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

// The layout moves items when heights change (a page above, a resize, a
// theme or language); each time the view follows the item being read.
bool PagedStream::eventFilter(QObject* watched, QEvent* event)
{
    const bool holder = watched == widget();
    const bool item = watched->parent() == column_;
    const bool layoutEvent = (holder && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) ||
                             (item && (event->type() == QEvent::Resize || event->type() == QEvent::Move));
    if (!layoutEvent)
        return QScrollArea::eventFilter(watched, event);
    const bool wasRestoring = restoring_;
    restoring_ = true;
    const bool handled = QScrollArea::eventFilter(watched, event);
    restoring_ = wasRestoring;
    if (!wasRestoring)
        restorePosition();
    return handled;
}

void PagedStream::resizeEvent(QResizeEvent* event)
{
    restoring_ = true;
    QScrollArea::resizeEvent(event);
    restoring_ = false;
    restorePosition();
}

}  // namespace oravel
