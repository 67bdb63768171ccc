/*
 * Converts a structured place between its stored map and four optional texts, one field at a time
 * with no dependence between them.
 */
#include "content/posts/models/place.h"

#include "content/models/field_reader.h"
#include "core/schema.h"

namespace oravel {

Place Place::fromJson(const core::ValueMap& map)
{
    const FieldReader in(map);
    // The values fill Place by position, so this order must match the order in which the struct
    // declares its members; swapped texts would still compile.
    return {in.textForm(schema::place::kCountry), in.textForm(schema::place::kLocality),
            in.textForm(schema::place::kSublocality), in.textForm(schema::place::kTimezone)};
}

OrderedFields Place::toJson() const
{
    OrderedFields fields;
    fields.add(schema::place::kCountry, country)
        .add(schema::place::kLocality, locality)
        .add(schema::place::kSublocality, sublocality)
        .add(schema::place::kTimezone, timezone);
    return fields;
}

}  // namespace oravel
