#pragma once

#include "content/models/ordered_fields.h"
#include "content/posts/models/description_date_time.h"
#include "content/posts/models/description_place_address.h"
#include "core/value.h"

namespace oravel {

// Where and when a story happened.
struct Experience {
    DescriptionPlaceAddress placeaddress;
    DescriptionDateTime datetime;

    // A part that is not a map reads with description "--" and nothing else.
    static Experience fromJson(const core::ValueMap& map);
    // What a story document without an experience map reads as.
    static Experience missing();
    OrderedFields toJson() const;

    friend bool operator==(const Experience&, const Experience&) = default;
};

}  // namespace oravel
