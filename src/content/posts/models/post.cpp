#include "content/posts/models/post.h"

#include "content/models/field_reader.h"

namespace oravel {

Post Post::fromJson(const QString& id, const core::ValueMap& map)
{
    Post post;
    post.readPost(id, map);
    return post;
}

void Post::readPost(const QString& id, const core::ValueMap& map)
{
    readContent(map);
    const FieldReader in(map);
    category = in.text(QStringLiteral("category"), QStringLiteral("--"));
    title = in.text(QStringLiteral("title"), QStringLiteral("--"));
    const core::ValueMap* translated = in.map(QStringLiteral("titleTranslated"));
    titleTranslated = translated ? std::optional(Translated::fromJson(*translated)) : std::nullopt;
    views = in.integer(QStringLiteral("views"));
    responses = in.integer(QStringLiteral("responses"));
    postId = id;
}

OrderedFields Post::toJson() const
{
    OrderedFields fields = Content::toJson();
    fields.add(QStringLiteral("category"), category).add(QStringLiteral("title"), title);
    return fields;
}

}  // namespace oravel
