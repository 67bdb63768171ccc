/*
 * Converts a time's two texts from stored fields, back to them, and into one line.
 */
#include "content/posts/models/time.h"

#include "content/models/field_reader.h"
#include "core/schema.h"

namespace oravel {

Time Time::fromJson(const core::ValueMap& map)
{
    const FieldReader in(map);
    return {in.textForm(schema::time::kUtc), in.textForm(schema::time::kSwatch)};
}

OrderedFields Time::toJson() const
{
    OrderedFields fields;
    fields.add(schema::time::kUtc, utc).add(schema::time::kSwatch, swatch);
    return fields;
}

QString Time::toString() const
{
    // The separator stays when a part is missing: with neither part the result is " | ".
    return utc.value_or(QString()) + QStringLiteral(" | ") + swatch.value_or(QString());
}

}  // namespace oravel
