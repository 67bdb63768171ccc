#pragma once

#include "screen_test.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace oravel {
class App;
class PopupMenu;
class Router;
class TopBar;
}  // namespace oravel

namespace oravel::testing {

// The running app for one test: the screen fixture with App in its window,
// attached to the root navigator key the way screens reach it.
class ShellTest : public ScreenTest {
protected:
    void SetUp() override;

    Router& router() const;
    // Signs a new member up and keeps a local profile with that username
    // (none kept when it is empty).
    void signIn(const QString& username);
    // Goes to the my-posts tab (built again after any sign-in or sign-out,
    // so its bar reads the account state now) and returns that page's top bar.
    TopBar* freshTopBar();

    App* app = nullptr;
};

// Takes the place of the system browser for http and https addresses while
// it lives, and keeps what it was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder();
    ~UrlRecorder() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

// The menu's rows, top to bottom: a button's text, "--" for a divider, or the
// class name of an embedded control.
QStringList outline(const PopupMenu* menu);

// Saves a picture of the window under ORAVEL_SCREENSHOT_DIR, when set, for
// looking at the screens by eye.
void saveScreenshot(QWidget* window, const QString& name);

}  // namespace oravel::testing
