/*
 * Converts the time description of a story between its stored map and the struct. Reading is
 * tolerant: a field that is not there leaves its optional empty instead of failing. The nested
 * time goes through Time's own conversion in both directions.
 */
#include "content/posts/models/description_date_time.h"

#include "content/models/field_reader.h"
#include "core/schema.h"

namespace oravel {

DescriptionDateTime DescriptionDateTime::fromJson(const core::ValueMap& map)
{
    const FieldReader in(map);
    DescriptionDateTime when;
    when.description = in.text(schema::dateTime::kDescription, QString());
    when.phrases = in.textList(schema::dateTime::kPhrases);
    when.date = in.optionalText(schema::dateTime::kDate);
    // The pointer is null when there is no map under the key, and time then stays empty.
    if (const core::ValueMap* time = in.map(schema::dateTime::kTime))
        when.time = Time::fromJson(*time);
    when.timestamp = in.timestamp(schema::dateTime::kTimestamp);
    when.duration = in.optionalText(schema::dateTime::kDuration);
    when.dayPart = in.optionalText(schema::dateTime::kDayPart);
    when.season = in.optionalText(schema::dateTime::kSeason);
    return when;
}

OrderedFields DescriptionDateTime::toJson() const
{
    OrderedFields fields;
    // Fields are added in a fixed order, description first; a new field needs a line both here and
    // in fromJson(), or it is lost on a round trip.
    fields.add(schema::dateTime::kDescription, description)
        .add(schema::dateTime::kPhrases, phrases)
        .add(schema::dateTime::kDate, date)
        .add(schema::dateTime::kTime, time ? std::optional(time->toJson()) : std::nullopt)
        .add(schema::dateTime::kTimestamp, timestamp)
        .add(schema::dateTime::kDuration, duration)
        .add(schema::dateTime::kDayPart, dayPart)
        .add(schema::dateTime::kSeason, season);
    return fields;
}

}  // namespace oravel
