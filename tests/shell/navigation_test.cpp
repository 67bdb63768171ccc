/*
 * Drives the app window with key presses and mouse clicks and checks which page, overlay, tab and
 * location result. ShellTest supplies the window, the app, the router and the sign-in. In these
 * tests open() lays a page over the current one, go() moves to a location, and Escape or Alt+Left
 * closes what is on top. Shortcuts need an active window and some changes need turns of the event
 * loop, so the tests activate the window and wait where that matters.
 */
#include "shell_fixture.h"

#include "app/app.h"
#include "app/not_found_page.h"
#include "app/router.h"
#include "app/routes.h"
#include "content/posts/pages/my_posts_page.h"
#include "platform/l10n/localization.h"
#include "views/overlay_stack.h"
#include "views/popup_menu.h"
#include "views/top_bar.h"
#include "views/tabs.h"

#include "test_support.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace oravel::testing {
namespace {

using NavigationTest = ShellTest;

// One way of going back. The name is only used to tell the rows apart in failure messages.
struct BackKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
const BackKey backKeys[] = {{"Escape", Qt::Key_Escape, Qt::NoModifier}, {"Alt+Left", Qt::Key_Left, Qt::AltModifier}};

TEST_F(NavigationTest, BackKeysCloseTheTopOverlayThenThePushedPage)
{
    window->activateWindow();  // shortcuts act in the active window
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget* home = router().currentPage();
    for (const BackKey& k : backKeys) {
        router().open(QStringLiteral("/no/such/page"));  // the not-found page
        // The cast gives null if the router showed some other page for the unknown path, and the
        // ASSERT then stops the test before the page is used.
        auto* pushed = qobject_cast<NotFoundPage*>(router().currentPage());
        ASSERT_NE(pushed, nullptr) << k.name;
        // Now two things can be closed, the drawer and the page under it, and each key press may
        // take only one of them.
        app->overlays().showDrawer(new QLabel(QStringLiteral("drawer")));

        // Sent where the focus would be; the key travels up to the window.
        QTest::keyClick(pushed->homeButton(), k.key, k.modifiers);
        // The first press takes the drawer and leaves the pushed page where it was.
        EXPECT_EQ(app->overlays().count(), 0) << k.name;
        EXPECT_EQ(router().currentPage(), pushed) << k.name;
        QTest::keyClick(pushed->homeButton(), k.key, k.modifiers);
        EXPECT_EQ(router().currentPage(), home) << k.name;
        EXPECT_EQ(router().pageCount(), 1) << k.name;
        // On the first page there is nowhere back to go.
        QTest::keyClick(home, k.key, k.modifiers);
        // Staying on the first page also means that the next key in the table starts from the same
        // state.
        EXPECT_EQ(router().currentPage(), home) << k.name;
    }
}

// Clicks where a user would: on whatever lies on top at the centre of
// `target`, as the window system delivers it, and expects that to be
// `target`, not something left over above it.
void clickAsAUser(QWidget* target)
{
    QWidget* window = target->window();
    const QPoint at = target->mapTo(window, target->rect().center());
    // childAt() gives the innermost visible child at that point, which may be a widget inside the
    // target, such as a label on a button. That is why a descendant of the target is accepted too.
    // It is null when no child lies there.
    QWidget* hit = window->childAt(at);
    ASSERT_TRUE(hit == target || target->isAncestorOf(hit))
        << "covered by " << (hit ? hit->metaObject()->className() : "nothing") << " "
        << (hit ? hit->objectName().toStdString() : std::string());
    // The point is in window coordinates, while mouseClick() wants those of the widget it is sent
    // to.
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, at));
}

// A member reported that after going back from the profile with Escape the
// first click on "My posts" did nothing.
TEST_F(NavigationTest, AfterEscapeFromTheProfileTheFirstTabClickCounts)
{
    signIn(QStringLiteral("mulder"));
    // Pages built before a sign-in are built again, so the tabs are fetched only after this call;
    // a pointer taken earlier could be to the old page.
    router().go(Routes::home());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* tabs = qobject_cast<Tabs*>(router().currentPage());
    ASSERT_NE(tabs, nullptr);
    TopBar* bar = tabs->page(Tabs::Tab::Posts)->findChild<TopBar*>();
    ASSERT_NE(bar, nullptr);
    PopupMenu* menu = bar->openMenu();
    ASSERT_NE(menu, nullptr);
    auto* profile = menu->findChild<QPushButton*>(QStringLiteral("topBarProfile"));
    ASSERT_NE(profile, nullptr);
    // The click helper works from the button's position on screen, so the menu has to be showing
    // first.
    ASSERT_TRUE(waitUntil([&] { return profile->isVisible(); }));
    clickAsAUser(profile);
    ASSERT_TRUE(waitUntil([&] { return router().location() == QStringLiteral("/private-profile"); }));

    // Keys go to the focused widget, as from a real keyboard, or to the window when nothing has
    // the focus.
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : window.get(), Qt::Key_Escape);
    // Both conditions are needed: the router may already name the tabs page as current before it
    // is visible again.
    ASSERT_TRUE(waitUntil([&] { return router().currentPage() == tabs && tabs->isVisible(); }));
    // A layer left behind would lie over the tabs and swallow the next click.
    EXPECT_EQ(app->overlays().count(), 0);
    // Clicked once with no retry, since it is the first click that has to work.
    clickAsAUser(tabs->tabButton(Tabs::Tab::MyPosts));
    EXPECT_EQ(tabs->currentTab(), Tabs::Tab::MyPosts);
    EXPECT_TRUE(tabs->page(Tabs::Tab::MyPosts)->isVisible());
}

TEST_F(NavigationTest, GoToHomeReturnsToTheHomePageTheReaderLeft)
{
    auto* tabs = qobject_cast<Tabs*>(router().currentPage());
    ASSERT_NE(tabs, nullptr);
    // Leaves the tab that home starts on, so a home page built anew could not pass for the one
    // that was left.
    QTest::mouseClick(tabs->tabButton(Tabs::Tab::MyPosts), Qt::LeftButton);

    router().go(QStringLiteral("/typed/by/hand"));
    auto* notFound = qobject_cast<NotFoundPage*>(router().currentPage());
    ASSERT_NE(notFound, nullptr);
    QTest::mouseClick(notFound->homeButton(), Qt::LeftButton);
    EXPECT_EQ(router().currentPage(), tabs);  // the same page, not a new one
    EXPECT_EQ(tabs->currentTab(), Tabs::Tab::MyPosts);
    EXPECT_EQ(router().location(), QStringLiteral("/"));
    EXPECT_EQ(router().pageCount(), 1);
}

TEST_F(NavigationTest, PagesBuiltBeforeASignInAreBuiltAgain)
{
    // Only compared later, never used, because the old page may have been deleted by then.
    QWidget* before = router().currentPage();
    // Puts a page over home, so home is not the page on top when the sign-in happens.
    router().open(Routes::privateProfile());
    signIn(QStringLiteral("mulder"));
    router().go(Routes::home());
    EXPECT_NE(router().currentPage(), before);
    auto* tabs = qobject_cast<Tabs*>(router().currentPage());
    ASSERT_NE(tabs, nullptr);
    auto* myPosts = qobject_cast<MyPostsPage*>(tabs->page(Tabs::Tab::MyPosts));
    EXPECT_TRUE(myPosts->signedIn());
    EXPECT_EQ(myPosts->signInPrompt(), nullptr);
}

TEST_F(NavigationTest, SignedOutTheMyPostsTabAsksToSignIn)
{
    // The location of a tab leads to the Tabs page with that tab's page inside it, not to a page
    // of its own.
    router().go(Routes::myPosts());
    auto* tabs = qobject_cast<Tabs*>(router().currentPage());
    ASSERT_NE(tabs, nullptr);
    auto* page = qobject_cast<MyPostsPage*>(tabs->page(Tabs::Tab::MyPosts));
    ASSERT_NE(page, nullptr);
    QLabel* prompt = page->signInPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->text(), QStringLiteral("Sign in to see your posts."));
    // Centred in the body, below the bar.
    const QPoint centre = prompt->mapTo(page, prompt->rect().center());
    // The body's rectangle is moved into the page's coordinates so that it can be compared with
    // the centre of the prompt.
    const QRect body(page->body()->mapTo(page, QPoint(0, 0)), page->body()->size());
    // Integer centres round down, for example a width of 100 starting at 0 has its centre at 49,
    // so a difference of two pixels is allowed.
    EXPECT_NEAR(centre.x(), body.center().x(), 2);
    EXPECT_NEAR(centre.y(), body.center().y(), 2);
    // QRect::bottom() is the last row inside the rectangle: a bar of 50 rows from 0 ends at 49,
    // and a body starting at 50 passes.
    EXPECT_GE(body.top(), page->topBar()->geometry().bottom());

    // The language changes while the page is showing, and the same label has to take on the new
    // text without being built again.
    ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("sw")));
    QCoreApplication::processEvents();
    EXPECT_EQ(prompt->text(), Localization::instance().text(QStringLiteral("posts.signInToSeeStories")));
    // The check above would also pass if the new language fell back to the English text, so this
    // one rules that out.
    EXPECT_NE(prompt->text(), QStringLiteral("Sign in to see your posts."));
    saveScreenshot(window.get(), QStringLiteral("my-posts-signed-out"));
}

}  // namespace
}  // namespace oravel::testing
