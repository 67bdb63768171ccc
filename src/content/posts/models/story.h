#pragma once

#include "content/posts/models/experience.h"
#include "content/posts/models/post.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace oravel {

// A first-hand account of something the author witnessed, with where and
// when it happened.
struct Story : Post {
    Experience experience;

    Story() { category = storyCategory.toString(); }

    // A document without an experience map reads with descriptions "--".
    static Story fromJson(const QString& id, const core::ValueMap& map);

    // The Post keys, then experience.
    OrderedFields toJson() const override;

    // The fields an update of a story writes, the whole experience included,
    // so structured parts the record lacks become null.
    static QStringList updatedFields();
    QList<QPair<core::FieldPath, core::Value>> updateChanges() const { return toJson().changes(updatedFields()); }

    friend bool operator==(const Story&, const Story&) = default;
};

}  // namespace oravel
