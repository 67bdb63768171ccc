/*
 * Converts between a stored map and the shared content fields. Reading goes through FieldReader,
 * so a missing or wrongly typed date or status takes a default, while a body that is absent or not
 * text throws. The two directions are not mirror images: translations are read but not written,
 * and attribution is written but not read.
 */
#include "content/models/content.h"

#include "content/models/field_reader.h"
#include "content/models/record_format_error.h"
#include "core/schema.h"

namespace oravel {

Content Content::fromJson(const core::ValueMap& map)
{
    Content content;
    content.readContent(map);
    return content;
}

void Content::readContent(const core::ValueMap& map)
{
    const FieldReader in(map);
    const core::ValueMap* authorMap = in.map(schema::content::kAuthor);
    author = authorMap ? UserProfileSnippet::fromJson(*authorMap) : UserProfileSnippet::missing();

    const std::optional<QString> text = in.optionalText(schema::content::kBody);
    if (!text) {
        // optionalText gives none both for an absent body and for one of another kind, so a second
        // lookup tells them apart for the message. A stored null counts as present here and is
        // reported by its kind.
        const core::Value* stored = in.find(schema::content::kBody);
        throw RecordFormatError(schema::content::kBody,
                                stored ? QStringLiteral("Content body is not text but ") + core::kindName(stored->kind())
                                       : QStringLiteral("Content has no body"));
    }
    body = *text;

    const core::ValueMap* translated = in.map(schema::content::kBodyTranslated);
    bodyTranslated = translated ? std::optional(Translated::fromJson(*translated)) : std::nullopt;
    datePublished = in.localDateTime(schema::content::kDatePublished).value_or(yearZero());
    dateModified = in.localDateTime(schema::content::kDateModified);
    status = in.text(schema::content::kStatus, QStringLiteral("--"));
    statusContext = in.text(schema::content::kStatusContext, QStringLiteral("--"));
    // Cleared explicitly so that an object filled a second time does not keep the attribution it
    // had before.
    attribution.reset();
}

OrderedFields Content::toJson() const
{
    OrderedFields fields;
    // The order of these calls is the key order of the document form. An unset dateModified or
    // attribution is still written, as null.
    fields.add(schema::content::kAuthor, author.toJson())
        .add(schema::content::kBody, body)
        .add(schema::content::kDatePublished, datePublished)
        .add(schema::content::kDateModified, dateModified)
        .add(schema::content::kStatus, status)
        .add(schema::content::kStatusContext, statusContext)
        .add(schema::content::kAttribution, attribution);
    return fields;
}

QDateTime Content::yearZero()
{
    return QDateTime(QDate(-1, 1, 1), QTime(0, 0), Qt::LocalTime);
}

QString Content::postAttribution(const QString& title, const QString& username)
{
    return title + QStringLiteral(" by @") + username + QStringLiteral(" released under CC BY 4.0.");
}

QString Content::commentAttribution(const QString& username)
{
    return QStringLiteral("This comment by @") + username + QStringLiteral(" released under CC BY 4.0.");
}

}  // namespace oravel
