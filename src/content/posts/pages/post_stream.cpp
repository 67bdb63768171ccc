#include "content/posts/pages/post_stream.h"

#include "content/posts/models/post_list.h"

#include <QLabel>

namespace oravel {

namespace {

QWidget* unknownTypeItem()
{
    auto* unknown = new QLabel(PostStream::unknownPostType);
    unknown->setObjectName(QStringLiteral("unknownPostType"));
    unknown->setTextFormat(Qt::PlainText);
    return unknown;
}

// An unreadable document keeps its place, empty; the others are unaffected.
QWidget* unreadableItem()
{
    auto* placeholder = new QWidget;
    placeholder->setObjectName(QStringLiteral("unreadablePost"));
    return placeholder;
}

}  // namespace

PostStream::PostStream(QString listId, PostList& list, PostCardOptions cardOptions, QWidget* parent)
    : PagedStream(std::move(listId), parent)
    , list_(list)
    , cardOptions_(std::move(cardOptions))
{
    connect(&list_, &PostList::itemsChanged, this, [this] {
        cardOptions_.progressLookup = list_.progress();
        refresh();
    });
    connect(&list_, &PostList::progressChanged, this, &PostStream::applyProgress);
    cardOptions_.progressLookup = list_.progress();
    refresh();
}

QList<PagedStream::Entry> PostStream::entries() const
{
    QList<Entry> entries;
    entries.reserve(list_.items().size());
    for (const PostListItem& item : list_.items())
        entries.append({item.id, item.updateTime});
    return entries;
}

QWidget* PostStream::buildItem(int index) const
{
    const PostListItem& item = list_.items().at(index);
    switch (item.kind) {
    case PostListItem::Kind::Post:
        return new PostCard(*item.post, cardOptions_);
    case PostListItem::Kind::UnknownCategory:
        return unknownTypeItem();
    case PostListItem::Kind::Unreadable:
        break;
    }
    return unreadableItem();
}

bool PostStream::hasMore() const
{
    return list_.hasMore();
}

void PostStream::fetchNextPage()
{
    list_.fetchNextPage();
}

void PostStream::applyProgress()
{
    cardOptions_.progressLookup = list_.progress();
    for (PostCard* card : cards())
        card->setProgressLookup(cardOptions_.progressLookup);
}

void PostStream::setTranslate(bool translate)
{
    cardOptions_.translate = translate;
    for (PostCard* card : cards())
        card->setTranslate(translate);
}

QList<PostCard*> PostStream::cards() const
{
    QList<PostCard*> result;
    for (QWidget* item : items())
        if (auto* card = qobject_cast<PostCard*>(item))
            result.append(card);
    return result;
}

}  // namespace oravel
