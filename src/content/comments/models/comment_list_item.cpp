/*
 * Reads a document into an entry through one template for both kinds of comment. A record that
 * cannot be read still yields an entry with its id and update time, so the list can keep its place
 * and compare it on the next run.
 */
#include "content/comments/models/comment_list_item.h"

#include "content/models/record_format_error.h"

namespace oravel {

namespace {

template <class Comment>
CommentListItem read(const core::Document& document)
{
    CommentListItem item{document.id(), document.updateTime, {}};
    try {
        // When fromJson throws, the assignment never happens and the variant keeps its initial
        // std::monostate.
        item.comment = Comment::fromJson(document.id(), document.fields);
    } catch (const RecordFormatError&) {
        // Shown as an empty placeholder in its place.
    }
    return item;
}

}  // namespace

CommentListItem CommentListItem::readResponse(const core::Document& document)
{
    return read<Response>(document);
}

CommentListItem CommentListItem::readReply(const core::Document& document)
{
    return read<Reply>(document);
}

const Content* CommentListItem::content() const
{
    if (const auto* response = std::get_if<Response>(&comment))
        return response;
    return std::get_if<Reply>(&comment);
}

}  // namespace oravel
