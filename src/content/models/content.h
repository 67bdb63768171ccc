#pragma once

#include "content/models/ordered_fields.h"
#include "content/models/translated.h"
#include "content/models/user_profile_snippet.h"
#include "core/value.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace oravel {

// What every post, response and reply shares: author, text, translations,
// dates, moderation status and attribution. A plain value; subtypes append
// their own fields to the document form.
struct Content {
    UserProfileSnippet author;
    QString body;
    std::optional<Translated> bodyTranslated;  // never written by the app
    QDateTime datePublished;
    std::optional<QDateTime> dateModified;
    QString status;
    QString statusContext;
    std::optional<QString> attribution;  // not read back from documents

    Content() = default;
    Content(const Content&) = default;
    Content(Content&&) = default;
    Content& operator=(const Content&) = default;
    Content& operator=(Content&&) = default;
    virtual ~Content() = default;

    // Reads the shared fields of a content document. Missing optional fields
    // take their defaults; a missing or non-text body throws RecordFormatError.
    static Content fromJson(const core::ValueMap& map);

    // The document form, keys in order; subtypes append theirs.
    virtual OrderedFields toJson() const;
    core::ValueMap toFields() const { return toJson().toValueMap(); }
    // The text form used in log lines.
    QString toString() const { return toJson().toText(); }

    // What datePublished reads as when the document holds no timestamp:
    // 0000-01-01 00:00 local time (1 BC; Qt numbers that year -1).
    static QDateTime yearZero();

    // The attribution lines new content carries.
    static QString postAttribution(const QString& title, const QString& username);
    static QString commentAttribution(const QString& username);

    friend bool operator==(const Content&, const Content&) = default;

protected:
    // Fills the shared fields from a document; subtypes call it first.
    void readContent(const core::ValueMap& map);
};

}  // namespace oravel
