#pragma once

#include "views/page_scaffold.h"

class QLabel;

namespace oravel {

// The member's own posts, the home screen's second tab: the top bar with the
// product's name line and the drawer, above the page's body. Whether someone
// is signed in is read when the page is built; signed out, the body asks
// them to sign in.
class MyPostsPage : public PageScaffold {
    Q_OBJECT
public:
    explicit MyPostsPage(QWidget* parent = nullptr);

    bool signedIn() const { return signedIn_; }
    // The centred sign-in prompt, or nullptr when someone is signed in.
    QLabel* signInPrompt() const { return signInPrompt_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildSignInPrompt();

    bool signedIn_;
    QLabel* signInPrompt_ = nullptr;
};

}  // namespace oravel
