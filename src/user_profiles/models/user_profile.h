#pragma once

#include "content/models/ordered_fields.h"
#include "core/value.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace oravel {

// A member's profile: the record behind userProfiles/{account id}, and the
// copy of it kept locally under "profile".
struct UserProfile {
    QString id;
    std::optional<QString> username;
    std::optional<QString> displayName;
    QString status;
    bool receiveProductUpdates = false;
    std::optional<core::ValueMap> progress;  // post id -> how far the member has read it
    std::optional<QDateTime> dateDeleted;

    // Lenient: reads documents and the locally stored copy; never fails.
    static UserProfile fromJson(const QString& id, const core::ValueMap& map);
    // Lenient, from the JSON text kept locally; throws RecordFormatError when
    // the text is not a JSON object.
    static UserProfile fromJsonText(const QString& id, const QString& jsonText);
    // Strict: the map carries "id"; a value of the wrong kind throws
    // RecordFormatError. dateDeleted is not read.
    static UserProfile fromMap(const core::ValueMap& map);

    // username, displayName, status, receiveProductUpdates, progress; no id
    // and no dateDeleted. What sign-up writes and what is kept locally.
    OrderedFields toJson() const;
    core::ValueMap toFields() const { return toJson().toValueMap(); }
    QString toJsonText() const { return toJson().toJsonText(); }
    QString toString() const { return toJson().toText(); }

    // A copy with the given values replaced (those left out are kept);
    // dateDeleted is never carried over.
    UserProfile copyWith(const std::optional<QString>& displayName,
                         const std::optional<QString>& username = std::nullopt) const;

    friend bool operator==(const UserProfile&, const UserProfile&) = default;
};

}  // namespace oravel
