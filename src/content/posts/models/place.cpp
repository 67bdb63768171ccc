#include "content/posts/models/place.h"

#include "content/models/field_reader.h"

namespace oravel {

Place Place::fromJson(const core::ValueMap& map)
{
    const FieldReader in(map);
    return {in.textForm(QStringLiteral("country")), in.textForm(QStringLiteral("locality")),
            in.textForm(QStringLiteral("sublocality")), in.textForm(QStringLiteral("timezone"))};
}

OrderedFields Place::toJson() const
{
    OrderedFields fields;
    fields.add(QStringLiteral("country"), country)
        .add(QStringLiteral("locality"), locality)
        .add(QStringLiteral("sublocality"), sublocality)
        .add(QStringLiteral("timezone"), timezone);
    return fields;
}

}  // namespace oravel
