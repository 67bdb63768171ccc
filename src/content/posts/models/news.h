#pragma once

#include "content/posts/models/post.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace oravel {

// A post about a news item; it carries nothing beyond a Post.
struct News : Post {
    News() { category = newsCategory.toString(); }

    static News fromJson(const QString& id, const core::ValueMap& map);

    // The fields an update of a news post writes; author, datePublished,
    // counters and translations stay as stored.
    static QStringList updatedFields();
    QList<QPair<core::FieldPath, core::Value>> updateChanges() const { return toJson().changes(updatedFields()); }

    friend bool operator==(const News&, const News&) = default;
};

}  // namespace oravel
