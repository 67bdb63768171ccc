/*
 * Reads and writes the part of a record that all kinds of post share, on top of what Content
 * handles.
 */
#include "content/posts/models/post.h"

#include "content/models/field_reader.h"
#include "core/schema.h"

namespace oravel {

Post Post::fromJson(const QString& id, const core::ValueMap& map)
{
    Post post;
    post.readPost(id, map);
    return post;
}

// Fills this object in place so that derived kinds can reuse it on their own type. The id comes
// from the caller, not from the map. A missing title or category reads as "--".
void Post::readPost(const QString& id, const core::ValueMap& map)
{
    readContent(map);
    const FieldReader in(map);
    category = in.text(schema::post::kCategory, QStringLiteral("--"));
    title = in.text(schema::post::kTitle, QStringLiteral("--"));
    const core::ValueMap* translated = in.map(schema::post::kTitleTranslated);
    titleTranslated = translated ? std::optional(Translated::fromJson(*translated)) : std::nullopt;
    views = in.integer(schema::post::kViews);
    responses = in.integer(schema::post::kResponses);
    postId = id;
}

OrderedFields Post::toJson() const
{
    // Calls the base version by name to put the Content keys first; titleTranslated, the counters
    // and the id are left out of what is written.
    OrderedFields fields = Content::toJson();
    fields.add(schema::post::kCategory, category).add(schema::post::kTitle, title);
    return fields;
}

}  // namespace oravel
