/*
 * Joins the place and time descriptions into the one experience value of a story, and supplies the
 * "--" placeholders for parts that were not stored.
 */
#include "content/posts/models/experience.h"

#include "content/models/field_reader.h"
#include "core/schema.h"

namespace oravel {

Experience Experience::fromJson(const core::ValueMap& map)
{
    const FieldReader in(map);
    // Starting from the placeholders lets each part fail alone: with a place map but no time map,
    // the place is read and the time keeps "--". A map that is present replaces its placeholder
    // entirely, so one without a description reads as "".
    Experience experience = missing();
    if (const core::ValueMap* where = in.map(schema::experience::kPlaceAddress))
        experience.placeaddress = DescriptionPlaceAddress::fromJson(*where);
    if (const core::ValueMap* when = in.map(schema::experience::kDateTime))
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
    fields.add(schema::experience::kPlaceAddress, placeaddress.toJson())
        .add(schema::experience::kDateTime, datetime.toJson());
    return fields;
}

}  // namespace oravel
