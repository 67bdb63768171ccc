#pragma once

#include "content/models/ordered_fields.h"
#include "content/posts/models/place.h"
#include "core/value.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace oravel {

// Where a story happened: the author's description and, filled outside the
// app, key phrases, a structured place, an address and a reference point.
struct DescriptionPlaceAddress {
    QString description;
    std::optional<QStringList> phrases;
    std::optional<Place> place;
    std::optional<QString> address;
    std::optional<QString> referencePoint;

    // A missing description reads as "" (the "--" default belongs to a missing map).
    static DescriptionPlaceAddress fromJson(const core::ValueMap& map);
    OrderedFields toJson() const;

    friend bool operator==(const DescriptionPlaceAddress&, const DescriptionPlaceAddress&) = default;
};

}  // namespace oravel
