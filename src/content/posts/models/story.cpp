/*
 * Converts a story from and to its stored fields, leaving the shared keys to Post and adding the
 * experience.
 */
#include "content/posts/models/story.h"

#include "content/models/field_reader.h"
#include "core/schema.h"

namespace oravel {

Story Story::fromJson(const QString& id, const core::ValueMap& map)
{
    Story story;
    story.readPost(id, map);
    const core::ValueMap* experience = FieldReader(map).map(schema::post::kExperience);
    story.experience = experience ? Experience::fromJson(*experience) : Experience::missing();
    return story;
}

OrderedFields Story::toJson() const
{
    OrderedFields fields = Post::toJson();
    fields.add(schema::post::kExperience, experience.toJson());
    return fields;
}

QStringList Story::updatedFields()
{
    // updateChanges() picks these keys out of toJson(), so a new field that edits should save must
    // be added in both places.
    return {schema::post::kCategory, schema::post::kExperience, schema::post::kTitle,
            schema::content::kBody, schema::content::kDateModified, schema::content::kStatus,
            schema::content::kStatusContext, schema::content::kAttribution};
}

}  // namespace oravel
