/*
 * Turns the items of a comment list into rows of a paged stream. A change in the list triggers
 * refresh(), and the overrides here supply what the base class needs: the entries, a new widget
 * for an index, an update of an existing one, and paging, which goes straight to the list. The
 * index refers to the list's items, so entries() must keep their order and number.
 */
#include "content/comments/views/comment_stream.h"

#include "content/comments/models/comment_list.h"
#include "content/comments/views/reply_list_item.h"
#include "content/comments/views/response_list_item.h"

namespace oravel {

// The list is held by reference and must outlive the stream.
CommentStream::CommentStream(QString listId, CommentList& list, bool translate, bool postAuthor,
                             std::optional<Response> parentResponse, QWidget* parent)
    : PagedStream(std::move(listId), parent)
    , list_(list)
    , translate_(translate)
    , postAuthor_(postAuthor)
    , parentResponse_(std::move(parentResponse))
{
    connect(&list_, &CommentList::itemsChanged, this, &CommentStream::refresh);
    // The first refresh comes last, when the members that the overrides read are set; the base
    // constructor could not reach those overrides.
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

QWidget* CommentStream::buildItem(int index, QWidget* parent) const
{
    const CommentListItem& item = list_.items().at(index);
    if (const auto* response = std::get_if<Response>(&item.comment))
        return new ResponseListItem(*response, postAuthor_, translate_, parent);
    if (const auto* reply = std::get_if<Reply>(&item.comment))
        return new ReplyListItem(*reply, postAuthor_, translate_, parentResponse_.value_or(Response{}), parent);
    // An unreadable comment still gets a widget, so that its index has a row like the others.
    auto* placeholder = new QWidget(parent);
    placeholder->setObjectName(placeholderName);
    return placeholder;
}

// A changed comment keeps its row: an open reply list stays open and a text
// the reader chose to show stays shown.
bool CommentStream::updateItem(int index, QWidget* item) const
{
    const CommentListItem& entry = list_.items().at(index);
    if (const auto* response = std::get_if<Response>(&entry.comment)) {
        // The cast fails if the row was built for another kind, such as a placeholder whose
        // comment has since become readable. The method then returns false and leaves the widget
        // untouched.
        auto* row = qobject_cast<ResponseListItem*>(item);
        if (row)
            row->setResponse(*response);
        return row != nullptr;
    }
    if (const auto* reply = std::get_if<Reply>(&entry.comment)) {
        auto* row = qobject_cast<ReplyListItem*>(item);
        if (row)
            row->setReply(*reply);
        return row != nullptr;
    }
    return false;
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
    // Stored as well as applied, so that rows built later, for instance from the next page, start
    // in the same mode.
    translate_ = translate;
    for (CommentItem* item : commentItems())
        item->setTranslate(translate);
}

QList<CommentItem*> CommentStream::commentItems() const
{
    QList<CommentItem*> result;
    // Placeholders are not CommentItems and drop out here, so the result can be shorter than
    // items() and its indexes need not match.
    for (QWidget* item : items())
        if (auto* comment = qobject_cast<CommentItem*>(item))
            result.append(comment);
    return result;
}

}  // namespace oravel
