/*
 * Converts the place description of a story between its stored map and the struct. The description
 * falls back to an empty text, while the other fields stay empty optionals when absent. The nested
 * place goes through Place's own conversion in both directions.
 */
#include "content/posts/models/description_place_address.h"

#include "content/models/field_reader.h"
#include "core/schema.h"

namespace oravel {

DescriptionPlaceAddress DescriptionPlaceAddress::fromJson(const core::ValueMap& map)
{
    const FieldReader in(map);
    DescriptionPlaceAddress where;
    where.description = in.text(schema::placeAddress::kDescription, QString());
    where.phrases = in.textList(schema::placeAddress::kPhrases);
    // A null pointer means there is no map under the key; place then stays empty, which differs
    // from a Place whose fields are all empty.
    if (const core::ValueMap* place = in.map(schema::placeAddress::kPlace))
        where.place = Place::fromJson(*place);
    where.address = in.optionalText(schema::placeAddress::kAddress);
    where.referencePoint = in.optionalText(schema::placeAddress::kReferencePoint);
    return where;
}

OrderedFields DescriptionPlaceAddress::toJson() const
{
    OrderedFields fields;
    // The keys mirror those read in fromJson(), so a field must be added in both places to survive
    // a round trip.
    fields.add(schema::placeAddress::kDescription, description)
        .add(schema::placeAddress::kPhrases, phrases)
        .add(schema::placeAddress::kPlace, place ? std::optional(place->toJson()) : std::nullopt)
        .add(schema::placeAddress::kAddress, address)
        .add(schema::placeAddress::kReferencePoint, referencePoint);
    return fields;
}

}  // namespace oravel
