#pragma once

#include "content/posts/views/action_button.h"

namespace oravel {

// Sharing a post: the share icon, labelled `buttons.share`. Pressing it
// copies the post's address on the community site to the clipboard and says
// so in a message bar.
class ShareButton : public ActionButton {
    Q_OBJECT
public:
    explicit ShareButton(QString postId, QWidget* parent = nullptr);

private:
    void share();

    QString postId_;
};

}  // namespace oravel
