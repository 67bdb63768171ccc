#pragma once

#include "content/models/ordered_fields.h"
#include "core/value.h"

#include <QString>

#include <optional>

namespace oravel {

// The structured time of a story in two text forms, filled outside the app.
struct Time {
    std::optional<QString> utc;
    std::optional<QString> swatch;

    // Non-text values are taken as their text form; absent or null is none.
    static Time fromJson(const core::ValueMap& map);
    OrderedFields toJson() const;
    // "utc | swatch"; a missing part shows as nothing.
    QString toString() const;

    friend bool operator==(const Time&, const Time&) = default;
};

}  // namespace oravel
