/*
 * Converts between a stored reply document and a Reply.
 */
#include "content/comments/models/reply.h"

#include "content/models/field_reader.h"
#include "core/schema.h"

namespace oravel {

Reply Reply::fromJson(const QString& id, const core::ValueMap& map)
{
    Reply reply;
    reply.readContent(map);
    const FieldReader in(map);
    reply.postId = in.text(schema::comment::kPostId, QStringLiteral("--"));
    reply.responseId = in.text(schema::comment::kResponseId, QStringLiteral("--"));
    reply.replyId = id;
    return reply;
}

// The reply's own id is left out, since fromJson takes it from the document's id and not from the
// fields.
OrderedFields Reply::toJson() const
{
    OrderedFields fields = Content::toJson();
    fields.add(schema::comment::kPostId, postId).add(schema::comment::kResponseId, responseId);
    return fields;
}

}  // namespace oravel
