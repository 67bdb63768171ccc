#pragma once

#include "content/posts/views/action_button.h"

namespace oravel {

// Sharing a post: the share icon, labelled `buttons.share`. Pressing it does
// nothing yet.
class ShareButton : public ActionButton {
    Q_OBJECT
public:
    explicit ShareButton(QWidget* parent = nullptr);
};

}  // namespace oravel
