#pragma once

#include "content/models/ordered_fields.h"
#include "content/posts/models/time.h"
#include "core/timestamp.h"
#include "core/value.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace oravel {

// When a story happened: the author's description and, filled outside the
// app, key phrases, the date as written, a structured time, the moment as a
// store timestamp, duration, part of the day and season.
struct DescriptionDateTime {
    QString description;
    std::optional<QStringList> phrases;
    std::optional<QString> date;
    std::optional<Time> time;
    std::optional<core::Timestamp> timestamp;  // kept as stored, to the microsecond
    std::optional<QString> duration;
    std::optional<QString> dayPart;
    std::optional<QString> season;

    // A missing description reads as "" (the "--" default belongs to a missing map).
    static DescriptionDateTime fromJson(const core::ValueMap& map);
    OrderedFields toJson() const;

    friend bool operator==(const DescriptionDateTime&, const DescriptionDateTime&) = default;
};

}  // namespace oravel
