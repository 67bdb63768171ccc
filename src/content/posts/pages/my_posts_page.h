#pragma once

#include <QWidget>

namespace oravel {

class TopBar;

// The member's own posts, the home screen's second tab: the top bar with the
// product's name line and the drawer, above the page's body.
class MyPostsPage : public QWidget {
    Q_OBJECT
public:
    explicit MyPostsPage(QWidget* parent = nullptr);

    TopBar* topBar() const { return topBar_; }

private:
    TopBar* topBar_;
};

}  // namespace oravel
