#include "content/posts/models/description_date_time.h"

#include "content/models/field_reader.h"

namespace oravel {

DescriptionDateTime DescriptionDateTime::fromJson(const core::ValueMap& map)
{
    const FieldReader in(map);
    DescriptionDateTime when;
    when.description = in.text(QStringLiteral("description"), QString());
    when.phrases = in.textList(QStringLiteral("phrases"));
    when.date = in.optionalText(QStringLiteral("date"));
    if (const core::ValueMap* time = in.map(QStringLiteral("time")))
        when.time = Time::fromJson(*time);
    when.timestamp = in.timestamp(QStringLiteral("timestamp"));
    when.duration = in.optionalText(QStringLiteral("duration"));
    when.dayPart = in.optionalText(QStringLiteral("dayPart"));
    when.season = in.optionalText(QStringLiteral("season"));
    return when;
}

OrderedFields DescriptionDateTime::toJson() const
{
    OrderedFields fields;
    fields.add(QStringLiteral("description"), description)
        .add(QStringLiteral("phrases"), phrases)
        .add(QStringLiteral("date"), date)
        .add(QStringLiteral("time"), time ? std::optional(time->toJson()) : std::nullopt)
        .add(QStringLiteral("timestamp"), timestamp)
        .add(QStringLiteral("duration"), duration)
        .add(QStringLiteral("dayPart"), dayPart)
        .add(QStringLiteral("season"), season);
    return fields;
}

}  // namespace oravel
