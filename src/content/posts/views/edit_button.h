#pragma once

#include "content/posts/models/any_post.h"
#include "content/posts/views/action_button.h"

namespace oravel {

class OverlayLayer;

// Editing one's own post: opens the post's form (the story form for a story,
// the news form otherwise) in a bottom sheet as tall as the window less 80.
class EditButton : public ActionButton {
    Q_OBJECT
public:
    explicit EditButton(AnyPost post, QWidget* parent = nullptr);

    // A button for the post's author, or nullptr when someone else (or
    // nobody) is signed in.
    static EditButton* forAuthor(const AnyPost& post, QWidget* parent = nullptr);

    // Opens the form (what a press does).
    OverlayLayer* openForm();

private:
    AnyPost post_;
};

}  // namespace oravel
