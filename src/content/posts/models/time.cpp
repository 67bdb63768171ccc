#include "content/posts/models/time.h"

#include "content/models/field_reader.h"

namespace oravel {

Time Time::fromJson(const core::ValueMap& map)
{
    const FieldReader in(map);
    return {in.textForm(QStringLiteral("utc")), in.textForm(QStringLiteral("swatch"))};
}

OrderedFields Time::toJson() const
{
    OrderedFields fields;
    fields.add(QStringLiteral("utc"), utc).add(QStringLiteral("swatch"), swatch);
    return fields;
}

QString Time::toString() const
{
    return utc.value_or(QString()) + QStringLiteral(" | ") + swatch.value_or(QString());
}

}  // namespace oravel
