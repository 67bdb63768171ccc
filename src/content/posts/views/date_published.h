#pragma once

#include "content/models/content.h"
#include "content/posts/views/post_date.h"

namespace oravel {

// When a post or comment was published, labelled `general.published`.
class DatePublished : public PostDate {
    Q_OBJECT
public:
    DatePublished(const Content& content, bool showTime, QWidget* parent = nullptr);
};

}  // namespace oravel
