#pragma once

#include "content/posts/views/action_button.h"

#include <QString>

namespace oravel {

class OverlayLayer;

// Deleting one's own post: asks in a dialog that a tap outside does not
// close; `buttons.cancel` closes it with "Cancel", `buttons.delete` starts
// the delete without waiting for it and goes to the member's own posts,
// which also closes the dialog. A failed delete is only logged.
class DeleteButton : public ActionButton {
    Q_OBJECT
public:
    explicit DeleteButton(QString postId, QWidget* parent = nullptr);

    // Opens the confirmation dialog (what a press does).
    OverlayLayer* confirm();

    static inline const QString cancelled = QStringLiteral("Cancel");

private:
    QString postId_;
};

}  // namespace oravel
