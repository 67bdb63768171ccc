#pragma once

#include "content/models/ordered_fields.h"
#include "core/value.h"

#include <QString>

#include <optional>

namespace oravel {

// The structured place of a story, filled outside the app.
struct Place {
    std::optional<QString> country;
    std::optional<QString> locality;
    std::optional<QString> sublocality;
    std::optional<QString> timezone;

    // Non-text values are taken as their text form; absent or null is none.
    static Place fromJson(const core::ValueMap& map);
    OrderedFields toJson() const;

    friend bool operator==(const Place&, const Place&) = default;
};

}  // namespace oravel
