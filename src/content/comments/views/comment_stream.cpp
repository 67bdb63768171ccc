#include "content/comments/views/comment_stream.h"

#include "content/comments/models/comment_list.h"
#include "content/comments/views/comment_item.h"

namespace oravel {

CommentStream::CommentStream(QString listId, CommentList& list, bool translate, QWidget* parent)
    : PagedStream(std::move(listId), parent)
    , list_(list)
    , translate_(translate)
{
    connect(&list_, &CommentList::itemsChanged, this, &CommentStream::refresh);
    refresh();
}

QList<PagedStream::Entry> CommentStream::entries() const
{
    QList<Entry> entries;
    entries.reserve(list_.items().size());
    for (const CommentListItem& item : list_.items())
        entries.append({item.id, item.updateTime});
    return entries;
}

QWidget* CommentStream::buildItem(int index) const
{
    const CommentListItem& item = list_.items().at(index);
    if (const Content* comment = item.content())
        return new CommentItem(*comment, translate_);
    auto* placeholder = new QWidget;
    placeholder->setObjectName(placeholderName);
    return placeholder;
}

bool CommentStream::hasMore() const
{
    return list_.hasMore();
}

void CommentStream::fetchNextPage()
{
    list_.fetchNextPage();
}

void CommentStream::setTranslate(bool translate)
{
    translate_ = translate;
    for (CommentItem* item : commentItems())
        item->setTranslate(translate);
}

QList<CommentItem*> CommentStream::commentItems() const
{
    QList<CommentItem*> result;
    for (QWidget* item : items())
        if (auto* comment = qobject_cast<CommentItem*>(item))
            result.append(comment);
    return result;
}

}  // namespace oravel
