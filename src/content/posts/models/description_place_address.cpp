#include "content/posts/models/description_place_address.h"

#include "content/models/field_reader.h"

namespace oravel {

DescriptionPlaceAddress DescriptionPlaceAddress::fromJson(const core::ValueMap& map)
{
    const FieldReader in(map);
    DescriptionPlaceAddress where;
    where.description = in.text(QStringLiteral("description"), QString());
    where.phrases = in.textList(QStringLiteral("phrases"));
    if (const core::ValueMap* place = in.map(QStringLiteral("place")))
        where.place = Place::fromJson(*place);
    where.address = in.optionalText(QStringLiteral("address"));
    where.referencePoint = in.optionalText(QStringLiteral("referencePoint"));
    return where;
}

OrderedFields DescriptionPlaceAddress::toJson() const
{
    OrderedFields fields;
    fields.add(QStringLiteral("description"), description)
        .add(QStringLiteral("phrases"), phrases)
        .add(QStringLiteral("place"), place ? std::optional(place->toJson()) : std::nullopt)
        .add(QStringLiteral("address"), address)
        .add(QStringLiteral("referencePoint"), referencePoint);
    return fields;
}

}  // namespace oravel
