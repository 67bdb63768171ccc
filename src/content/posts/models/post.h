#pragma once

#include "content/models/content.h"
#include "content/models/ordered_fields.h"
#include "content/models/translated.h"
#include "core/value.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace oravel {

// A member's top-level contribution: a Content record with a title and a
// category ("story" or "news"). The counters are maintained outside the app
// and only read.
struct Post : Content {
    static constexpr QStringView storyCategory = u"story";
    static constexpr QStringView newsCategory = u"news";

    std::optional<QString> postId;  // absent until read from the store
    QString title;
    std::optional<Translated> titleTranslated;  // never written by the app
    QString category;
    std::optional<qint64> views;      // none unless stored as an integer
    std::optional<qint64> responses;  // none unless stored as an integer

    // Reads a post document with its id; throws RecordFormatError when its
    // body is not text.
    static Post fromJson(const QString& id, const core::ValueMap& map);

    // The Content keys, then category and title.
    OrderedFields toJson() const override;

    friend bool operator==(const Post&, const Post&) = default;

protected:
    void readPost(const QString& id, const core::ValueMap& map);
};

}  // namespace oravel
