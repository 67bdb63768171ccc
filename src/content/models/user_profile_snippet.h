#pragma once

#include "content/models/ordered_fields.h"
#include "core/value.h"

#include <QString>

namespace oravel {

// The small copy of an author's profile stored inside every content document,
// so lists show who wrote something without a second read. Also the value the
// public profile route takes under "user".
struct UserProfileSnippet {
    QString username;
    QString displayName;
    QString id;

    // Absent or null fields read as "---"; other non-text values as their text form.
    static UserProfileSnippet fromJson(const core::ValueMap& map);
    // The snippet of a content document that has no author map: all "--".
    static UserProfileSnippet missing();

    OrderedFields toJson() const;
    core::ValueMap toFields() const { return toJson().toValueMap(); }
    QString toString() const { return toJson().toText(); }

    friend bool operator==(const UserProfileSnippet&, const UserProfileSnippet&) = default;
};

}  // namespace oravel
