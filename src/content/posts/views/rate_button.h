#pragma once

#include "content/posts/views/action_button.h"

namespace oravel {

// Rating a post: a set of sliders turned a quarter turn, labelled
// `buttons.rate`. Pressing it does nothing yet.
class RateButton : public ActionButton {
    Q_OBJECT
public:
    explicit RateButton(QWidget* parent = nullptr);
};

}  // namespace oravel
