#pragma once

#include "auth_fixture.h"

#include "core/document.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace oravel {
class PostCard;
class PostStreamPage;
}  // namespace oravel

namespace oravel::testing {

// The running app driven only from the keyboard: every key goes where a real
// key press goes (the focused control, else the window), so a control the
// keyboard cannot reach cannot be used either. Members are made through the
// real account service (verified by their mailed link), posts are seeded past
// the access rules as other members' work.
class KeyboardTest : public AuthTest {
protected:
    void SetUp() override;

    // One key press (and release) as the keyboard sends it.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types the text into the focused control, one key at a time.
    void type(const QString& text);
    // Presses Tab (or Shift+Tab) until the focused control passes the test;
    // false when it never did within a whole round of the window's controls.
    bool tabTo(const std::function<bool(QWidget*)>& reached, bool backwards = false);
    bool tabTo(QWidget* target, bool backwards = false);

    static QWidget* focused();
    // Whether the focus ring is up around this control.
    static bool ringAround(const QWidget* control);

    // Stores posts post-0 .. post-(n-1), each newer than the one before.
    void seedPosts(int count);
    // A verified member with a complete profile, signed in and kept locally
    // the way the app keeps it after a sign-in; returns the id.
    QString signedInMember(const QString& username);
    // The home page once its list shows this many cards (none: the empty list's invitation).
    PostStreamPage* homeShowing(int cards);
    // The documents of a collection, as the app reads them.
    QList<core::Document> documentsIn(const QString& collection) const;
};

}  // namespace oravel::testing
