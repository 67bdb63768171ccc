#include "content/models/content.h"

#include "content/models/field_reader.h"
#include "content/models/record_format_error.h"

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
    const core::ValueMap* authorMap = in.map(QStringLiteral("author"));
    author = authorMap ? UserProfileSnippet::fromJson(*authorMap) : UserProfileSnippet::missing();

    const std::optional<QString> text = in.optionalText(QStringLiteral("body"));
    if (!text) {
        const core::Value* stored = in.find(QStringLiteral("body"));
        throw RecordFormatError(QStringLiteral("body"),
                                stored ? QStringLiteral("Content body is not text but ") + core::kindName(stored->kind())
                                       : QStringLiteral("Content has no body"));
    }
    body = *text;

    const core::ValueMap* translated = in.map(QStringLiteral("bodyTranslated"));
    bodyTranslated = translated ? std::optional(Translated::fromJson(*translated)) : std::nullopt;
    datePublished = in.localDateTime(QStringLiteral("datePublished")).value_or(yearZero());
    dateModified = in.localDateTime(QStringLiteral("dateModified"));
    status = in.text(QStringLiteral("status"), QStringLiteral("--"));
    statusContext = in.text(QStringLiteral("statusContext"), QStringLiteral("--"));
    attribution.reset();
}

OrderedFields Content::toJson() const
{
    OrderedFields fields;
    fields.add(QStringLiteral("author"), author.toJson())
        .add(QStringLiteral("body"), body)
        .add(QStringLiteral("datePublished"), datePublished)
        .add(QStringLiteral("dateModified"), dateModified)
        .add(QStringLiteral("status"), status)
        .add(QStringLiteral("statusContext"), statusContext)
        .add(QStringLiteral("attribution"), attribution);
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
