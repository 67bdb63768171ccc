#include "content/models/user_profile_snippet.h"

#include "content/models/field_reader.h"

namespace oravel {

UserProfileSnippet UserProfileSnippet::fromJson(const core::ValueMap& map)
{
    const FieldReader in(map);
    const QString absent = QStringLiteral("---");
    return {in.textForm(QStringLiteral("username")).value_or(absent),
            in.textForm(QStringLiteral("displayName")).value_or(absent),
            in.textForm(QStringLiteral("id")).value_or(absent)};
}

UserProfileSnippet UserProfileSnippet::missing()
{
    const QString missing = QStringLiteral("--");
    return {missing, missing, missing};
}

OrderedFields UserProfileSnippet::toJson() const
{
    OrderedFields fields;
    fields.add(QStringLiteral("username"), username)
        .add(QStringLiteral("displayName"), displayName)
        .add(QStringLiteral("id"), id);
    return fields;
}

}  // namespace oravel
