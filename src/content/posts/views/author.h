#pragma once

#include "content/models/user_profile_snippet.h"

#include <QWidget>

class QLabel;

namespace oravel {

class Clickable;

// A post's author: the display name as a Clickable and "@username" below it.
// A tap anywhere on the block opens the author's public profile.
class Author : public QWidget {
    Q_OBJECT
public:
    explicit Author(const UserProfileSnippet& author, QWidget* parent = nullptr);

    const UserProfileSnippet& author() const { return author_; }
    Clickable* displayName() const { return displayName_; }
    QLabel* username() const { return username_; }
    // Assistive technology's press: opens the profile as a tap does.
    Q_INVOKABLE void activate() { openProfile(); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openProfile();

    UserProfileSnippet author_;
    Clickable* displayName_;
    QLabel* username_;
};

}  // namespace oravel
