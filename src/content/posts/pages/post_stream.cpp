#include "content/posts/pages/post_stream.h"

#include "content/models/record_format_error.h"
#include "content/posts/models/news.h"
#include "content/posts/models/story.h"
#include "platform/backend/paged_query.h"
#include "platform/log/named_logger.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravel {

namespace {

// Cards keep a readable line length on wide windows.
constexpr int maxColumnWidth = 760;
constexpr int itemSpacing = 12;

}  // namespace

PostStream::PostStream(QString listId, PagedQuery& query, PostCardOptions cardOptions, QWidget* parent)
    : QScrollArea(parent)
    , listId_(std::move(listId))
    , query_(query)
    , cardOptions_(std::move(cardOptions))
    , column_(new QWidget)
    , columnLayout_(new QVBoxLayout(column_))
{
    setObjectName(listId_);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column_->setObjectName(QStringLiteral("postStreamColumn"));
    column_->setMaximumWidth(maxColumnWidth);
    columnLayout_->setContentsMargins(12, 12, 12, 12);
    columnLayout_->setSpacing(itemSpacing);
    columnLayout_->addStretch(1);

    // The column stays centred when the window is wider than it.
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(column_);
    setWidget(holder);
    refresh();
}

void PostStream::refresh()
{
    const QList<core::Document> documents = query_.documents();
    QStringList order;
    order.reserve(documents.size());
    QHash<QString, Item> kept;
    for (const core::Document& document : documents) {
        const QString id = document.id();
        if (kept.contains(id))
            continue;  // a document is listed once
        Item item = items_.take(id);
        if (item.widget && item.updateTime != document.updateTime) {
            item.widget->deleteLater();
            item.widget = nullptr;
        }
        if (!item.widget) {
            item.widget = buildItem(document);
            item.updateTime = document.updateTime;
        }
        kept.insert(id, item);
        order.append(id);
    }
    for (const Item& gone : std::as_const(items_))
        gone.widget->deleteLater();
    items_ = std::move(kept);
    place(order);
    fetchMoreIfDue();
}

QWidget* PostStream::buildItem(const core::Document& document) const
{
    const QString id = document.id();
    try {
        const Post post = Post::fromJson(id, document.fields);
        if (post.category == Post::newsCategory)
            return new PostCard(News::fromJson(id, document.fields), cardOptions_);
        if (post.category == Post::storyCategory)
            return new PostCard(Story::fromJson(id, document.fields), cardOptions_);
        NamedLogger::get(QStringLiteral("Post"))
            .error(QStringLiteral("Unknown post category '") + post.category + QStringLiteral("' in post ") + id +
                   QStringLiteral(". [Clean DB]."));
        auto* unknown = new QLabel(unknownPostType);
        unknown->setObjectName(QStringLiteral("unknownPostType"));
        return unknown;
    } catch (const RecordFormatError&) {
        // An unreadable document keeps its place, empty; the others are unaffected.
        auto* placeholder = new QWidget;
        placeholder->setObjectName(QStringLiteral("unreadablePost"));
        return placeholder;
    }
}

// Moves only what changed place, so appending a page touches only the new
// items.
void PostStream::place(const QStringList& order)
{
    for (int index = 0; index < order.size(); ++index) {
        QWidget* widget = items_.value(order[index]).widget;
        if (index < order_.size() && order_[index] == order[index] && columnLayout_->indexOf(widget) == index)
            continue;
        columnLayout_->removeWidget(widget);
        columnLayout_->insertWidget(index, widget);
    }
    order_ = order;
}

void PostStream::setTranslate(bool translate)
{
    cardOptions_.translate = translate;
    for (PostCard* card : cards())
        card->setTranslate(translate);
}

void PostStream::setProgressLookup(QSharedPointer<ProgressLookup> lookup)
{
    cardOptions_.progressLookup = lookup;
    for (PostCard* card : cards())
        card->setProgressLookup(lookup);
}

void PostStream::setFetchMoreArmed(bool armed)
{
    fetchMoreArmed_ = armed;
    fetchMoreIfDue();
}

// Every card is built as soon as its document loads, so the last loaded item
// is always built: the next page is due whenever the page armed it and more
// remain.
void PostStream::fetchMoreIfDue()
{
    if (!fetchMoreArmed_ || !query_.hasMore() || order_.isEmpty())
        return;
    query_.fetchNextPage();
    fetchMoreArmed_ = false;
    if (onFetchMore_)
        onFetchMore_();
}

QWidget* PostStream::itemAt(int index) const
{
    if (index < 0 || index >= order_.size())
        return nullptr;
    return items_.value(order_[index]).widget;
}

QList<PostCard*> PostStream::cards() const
{
    QList<PostCard*> result;
    for (const QString& id : order_)
        if (auto* card = qobject_cast<PostCard*>(items_.value(id).widget))
            result.append(card);
    return result;
}

}  // namespace oravel
