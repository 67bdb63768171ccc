/*
 * Converts an author snippet to and from its stored map, with dashes standing in for what is not
 * there.
 */
#include "content/models/user_profile_snippet.h"

#include "content/models/field_reader.h"
#include "core/schema.h"

namespace oravel {

UserProfileSnippet UserProfileSnippet::fromJson(const core::ValueMap& map)
{
    const FieldReader in(map);
    const QString absent = QStringLiteral("---");
    // The values fill the struct by position, so their order must follow the declaration:
    // username, displayName, id.
    return {in.textForm(schema::snippet::kUsername).value_or(absent),
            in.textForm(schema::snippet::kDisplayName).value_or(absent),
            in.textForm(schema::snippet::kId).value_or(absent)};
}

UserProfileSnippet UserProfileSnippet::missing()
{
    // Two dashes here against three in fromJson keep the two cases distinguishable.
    const QString missing = QStringLiteral("--");
    return {missing, missing, missing};
}

OrderedFields UserProfileSnippet::toJson() const
{
    OrderedFields fields;
    fields.add(schema::snippet::kUsername, username)
        .add(schema::snippet::kDisplayName, displayName)
        .add(schema::snippet::kId, id);
    return fields;
}

}  // namespace oravel
