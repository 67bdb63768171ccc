/*
 * Reads a news post through the shared Post reader and names the fields that an edit writes.
 */
#include "content/posts/models/news.h"

#include "core/schema.h"

namespace oravel {

News News::fromJson(const QString& id, const core::ValueMap& map)
{
    News news;
    // This replaces the category set by the constructor with the one in the document.
    news.readPost(id, map);
    return news;
}

QStringList News::updatedFields()
{
    return {schema::post::kCategory, schema::post::kTitle, schema::content::kBody,
            schema::content::kDateModified, schema::content::kStatus, schema::content::kStatusContext,
            schema::content::kAttribution};
}

}  // namespace oravel
