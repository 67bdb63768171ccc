#include "content/posts/models/story.h"

#include "content/models/field_reader.h"

namespace oravel {

Story Story::fromJson(const QString& id, const core::ValueMap& map)
{
    Story story;
    story.readPost(id, map);
    const core::ValueMap* experience = FieldReader(map).map(QStringLiteral("experience"));
    story.experience = experience ? Experience::fromJson(*experience) : Experience::missing();
    return story;
}

OrderedFields Story::toJson() const
{
    OrderedFields fields = Post::toJson();
    fields.add(QStringLiteral("experience"), experience.toJson());
    return fields;
}

QStringList Story::updatedFields()
{
    return {QStringLiteral("category"), QStringLiteral("experience"), QStringLiteral("title"),
            QStringLiteral("body"), QStringLiteral("dateModified"), QStringLiteral("status"),
            QStringLiteral("statusContext"), QStringLiteral("attribution")};
}

}  // namespace oravel
