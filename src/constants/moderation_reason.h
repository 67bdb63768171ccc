#pragma once

#include "content/models/ordered_fields.h"

#include <QString>

namespace oravel {

// One reason a member can tick when reporting a post or collapsing a
// comment: its title and explanation (already translated), the fixed key
// stored when reasons are stored, and whether it is ticked in the open dialog.
struct ModerationReason {
    QString label;
    QString value;
    bool selected = false;
    QString explanation;

    // {label, value, selected, explanation}, in that order.
    OrderedFields toJson() const;
};

// A reason for reporting a post.
struct ReportReason : ModerationReason {};

// A reason for collapsing a comment under one's own post.
struct CollapseReason : ModerationReason {};

}  // namespace oravel
