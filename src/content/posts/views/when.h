#pragma once

#include "content/posts/models/any_post.h"
#include "views/subtitle.h"

#include <optional>

namespace oravel {

// When a story happened, as a subtitle; hidden for posts that are not stories.
class When : public Subtitle {
    Q_OBJECT
public:
    explicit When(const AnyPost& post, QWidget* parent = nullptr);

    // None for posts that are not stories.
    static std::optional<QString> textFor(const AnyPost& post);
    // The description without a date; the date alone without a time; else
    // the date, " | " and the time's text form.
    static QString textFor(const DescriptionDateTime& datetime);
};

}  // namespace oravel
