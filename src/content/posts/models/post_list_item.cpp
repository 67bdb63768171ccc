/*
 * Sorts one stored document into a list entry whose kind tells how far the reading got, so a
 * RecordFormatError ends as an entry of its own and not as an exception for the caller.
 */
#include "content/posts/models/post_list_item.h"

#include "content/models/record_format_error.h"
#include "platform/log/named_logger.h"

namespace oravel {

PostListItem PostListItem::read(const core::Document& document)
{
    PostListItem item;
    item.id = document.id();
    item.updateTime = document.updateTime;
    try {
        AnyPost post = readAnyPost(item.id, document.fields);
        if (std::holds_alternative<Post>(post)) {
            // Neither a story nor news: shown as such, and the data is left as it is.
            NamedLogger::get(QStringLiteral("Post"))
                .error(QStringLiteral("Unknown post category '") + asPost(post).category +
                       QStringLiteral("' in post ") + item.id + QStringLiteral(". [Clean DB]."));
            item.kind = Kind::UnknownCategory;
            return item;
        }
        item.kind = Kind::Post;
        item.post = std::move(post);
    } catch (const RecordFormatError&) {
        // The id and update time were set before the try, so even this entry names its document
        // and works with sameVersion().
        item.kind = Kind::Unreadable;
    }
    return item;
}

}  // namespace oravel
