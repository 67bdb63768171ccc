/*
 * Picks the record type for a post document from its category and gives uniform access to the Post
 * part of the result.
 */
#include "content/posts/models/any_post.h"

#include "content/models/field_reader.h"
#include "core/schema.h"

namespace oravel {

AnyPost readAnyPost(const QString& id, const core::ValueMap& map)
{
    // A missing category is nullopt, which equals neither constant, so the document falls through
    // to a plain Post.
    const std::optional<QString> category = FieldReader(map).optionalText(schema::post::kCategory);
    if (category == Post::storyCategory)
        return Story::fromJson(id, map);
    if (category == Post::newsCategory)
        return News::fromJson(id, map);
    return Post::fromJson(id, map);
}

const Post& asPost(const AnyPost& post)
{
    // The explicit return type matters: a deduced one would return a copy. The reference is valid
    // only as long as the variant lives and keeps its alternative.
    return std::visit([](const auto& kind) -> const Post& { return kind; }, post);
}

}  // namespace oravel
