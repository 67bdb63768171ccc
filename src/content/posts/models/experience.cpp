#include "content/posts/models/experience.h"

#include "content/models/field_reader.h"

namespace oravel {

Experience Experience::fromJson(const core::ValueMap& map)
{
    const FieldReader in(map);
    Experience experience = missing();
    if (const core::ValueMap* where = in.map(QStringLiteral("placeaddress")))
        experience.placeaddress = DescriptionPlaceAddress::fromJson(*where);
    if (const core::ValueMap* when = in.map(QStringLiteral("datetime")))
        experience.datetime = DescriptionDateTime::fromJson(*when);
    return experience;
}

Experience Experience::missing()
{
    Experience experience;
    experience.placeaddress.description = QStringLiteral("--");
    experience.datetime.description = QStringLiteral("--");
    return experience;
}

OrderedFields Experience::toJson() const
{
    OrderedFields fields;
    fields.add(QStringLiteral("placeaddress"), placeaddress.toJson())
        .add(QStringLiteral("datetime"), datetime.toJson());
    return fields;
}

}  // namespace oravel
