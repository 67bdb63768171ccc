#pragma once

#include "content/models/content.h"
#include "content/posts/views/post_date.h"

namespace oravel {

// When a post or comment was last changed, labelled `general.lastUpdated`.
// Only placed for content that has a dateModified (see appliesTo).
class DateModified : public PostDate {
    Q_OBJECT
public:
    DateModified(const Content& content, bool showTime, QWidget* parent = nullptr);

    static bool appliesTo(const Content& content) { return content.dateModified.has_value(); }
};

}  // namespace oravel
