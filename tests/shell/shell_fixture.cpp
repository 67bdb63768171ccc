/*
 * Puts the running App into the test window and gives shell tests shared ways to sign in, reach a
 * fresh top bar, read a menu and catch opened addresses. SetUp has to run first, because router()
 * goes through the app pointer it sets. A test for a signed-in member calls signIn before
 * freshTopBar, since the bar takes its account state from the page built at that moment. outline
 * and saveScreenshot only read the widgets they are given.
 */
#include "shell_fixture.h"

#include "app/app.h"
#include "app/navigator_key.h"
#include "app/router.h"
#include "content/posts/pages/my_posts_page.h"
#include "user_profiles/models/user_profile.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "views/popup_menu.h"
#include "views/tabs.h"
#include "views/top_bar.h"

#include "test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLayout>
#include <QPushButton>

namespace oravel::testing {

void ShellTest::SetUp()
{
    app = place(new App(NavigatorKey::root()));
    ScreenTest::SetUp();
}

Router& ShellTest::router() const
{
    return app->router();
}

void ShellTest::signIn(const QString& username)
{
    const QString uid = services->signUp(username.isEmpty() ? QStringLiteral("anon@example.com")
                                                            : username + QStringLiteral("@example.com"));
    if (username.isEmpty())
        return;
    UserProfile profile;
    profile.id = uid;
    profile.username = username;
    UserProfilePreferences::saveToPreferences(profile);
}

TopBar* ShellTest::freshTopBar()
{
    router().go(QStringLiteral("/posts/me"));
    auto* tabs = qobject_cast<Tabs*>(router().currentPage());
    if (!tabs)
        return nullptr;
    // A missing tabs page or an unexpected page type gives null, which callers check before using
    // the bar.
    auto* page = qobject_cast<MyPostsPage*>(tabs->page(Tabs::Tab::MyPosts));
    return page ? page->topBar() : nullptr;
}

UrlRecorder::UrlRecorder()
{
    // Qt calls the handler by its name, so open must stay a slot. Handlers are registered for the
    // whole process, one per scheme.
    for (const char* scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

UrlRecorder::~UrlRecorder()
{
    for (const char* scheme : {"http", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void saveScreenshot(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("ORAVEL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    // Pending layout and paint events run first, so the picture shows the settled window.
    QCoreApplication::processEvents();
    window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

QStringList outline(const PopupMenu* menu)
{
    QStringList rows;
    const QLayout* column = menu->layout();
    for (int i = 0; i < column->count(); ++i) {
        QWidget* row = column->itemAt(i)->widget();
        if (!row)
            continue;
        // The first match names the row, and a row that matches nothing is left out. For a combo
        // box only the part of the class name after the last "::" is kept, so
        // oravel::ThemeDropDown reads ThemeDropDown.
        if (auto* button = qobject_cast<QPushButton*>(row))
            rows << button->text();
        else if (row->property("surfaceRole") == QStringLiteral("divider"))
            rows << QStringLiteral("--");
        else if (auto* control = row->findChild<QComboBox*>())
            rows << QString::fromLatin1(control->metaObject()->className()).section(QStringLiteral("::"), -1);
        else if (auto* check = row->findChild<QCheckBox*>())
            rows << check->text();
    }
    return rows;
}

}  // namespace oravel::testing
