/*
 * Converts between a stored response document and a Response.
 */
#include "content/comments/models/response.h"

#include "content/models/field_reader.h"
#include "core/schema.h"

namespace oravel {

Response Response::fromJson(const QString& id, const core::ValueMap& map)
{
    Response response;
    response.readContent(map);
    const FieldReader in(map);
    response.postId = in.text(schema::comment::kPostId, QStringLiteral("--"));
    response.replies = in.integer(schema::comment::kReplies);
    response.responseId = id;
    return response;
}

// The replies count is read by fromJson but left out here, so an old number is never written back
// over counts made since.
OrderedFields Response::toJson() const
{
    OrderedFields fields = Content::toJson();
    fields.add(schema::comment::kPostId, postId);
    return fields;
}

}  // namespace oravel
