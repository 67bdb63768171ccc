/*
 * Checks how the router turns locations into a stack of pages and how the app's own routes map to
 * page classes. The router tests use stub pages that print the pattern, parameter and extra they
 * were built from, so a page's text tells how it was reached. The not-found tests add real clicks
 * and need the router attached to the root navigator key. The last test drives a complete App on
 * test services and identifies each page by its type.
 */
#include "app/app.h"
#include "app/navigator_key.h"
#include "app/not_found_page.h"
#include "app/router.h"
#include "content/posts/forms/post_form_for_news.h"
#include "content/posts/forms/post_form_for_stories.h"
#include "content/posts/pages/post_by_id_page.h"
#include "app/routes.h"
#include "side_drawer/pages/bug_report_page.h"
#include "side_drawer/pages/feedback_page.h"
#include "side_drawer/pages/general_page.h"
#include "side_drawer/pages/question_page.h"
#include "side_drawer/side_drawer.h"
#include "user_profiles/pages/choose_username_page.h"
#include "user_profiles/pages/private_user_profile_page.h"
#include "user_profiles/pages/public_user_profile_page.h"
#include "views/tabs.h"
#include "views/top_bar.h"

#include "app_services.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravel;
using oravel::testing::waitUntil;

namespace {

// A page that shows which route built it.
QWidget* labelPage(const RouteState& state)
{
    // The text has the form pattern|post|extra, and a part that is absent stays empty: the start
    // page reads "/||".
    auto* label = new QLabel(state.pattern + QLatin1Char('|') + state.params.value(QStringLiteral("post"))
                             + QLatin1Char('|') + state.extra.toString());
    label->setObjectName(QStringLiteral("routeLabel"));
    return label;
}

// Starts each test with one page, the one for "/", already on the stack. The two post patterns
// differ only in their number of segments, so a location must match as a whole.
class RouterTest : public ::testing::Test {
protected:
    RouterTest()
        : router(&host)
    {
        router.setRoutes({{QStringLiteral("/"), labelPage},
                          {QStringLiteral("/post"), labelPage},
                          {QStringLiteral("/post/:post"), labelPage}},
                         [](const RouteState&) -> QWidget* { return new NotFoundPage; });
        router.go(QStringLiteral("/"));
    }

    QString shown() const
    {
        // The cast gives null for any other kind of page, and the fixed text then makes a
        // comparison fail with a readable message instead of a crash.
        auto* label = qobject_cast<QLabel*>(host.currentWidget());
        return label ? label->text() : QStringLiteral("<not a route label>");
    }

    // Must be declared before the router, which takes its address in the constructor; the router
    // is then also destroyed first.
    QStackedWidget host;
    Router router;
};

TEST_F(RouterTest, MatchesPathsAndParameters)
{
    router.go(QStringLiteral("/post/abc%20d"));
    // The escaped %20 arrives in the parameter as a space, and the part after the last bar is
    // empty because no extra was given.
    EXPECT_EQ(shown(), QStringLiteral("/post/:post|abc d|"));
    router.go(QStringLiteral("/post"), QStringLiteral("extra"));
    EXPECT_EQ(shown(), QStringLiteral("/post||extra"));
    // Three calls to go() have been made by now, yet one page is left, since go() replaces where
    // push() adds.
    EXPECT_EQ(router.pageCount(), 1);
}

TEST_F(RouterTest, PushCompletesWithTheValueThePageIsClosedWith)
{
    QVariant result;
    bool done = false;
    // A lambda coroutine reaches its captures through the lambda object, so the lambda must be a
    // named local that lives until the task has finished.
    auto waiting = [&]() -> QCoro::Task<> {
        result = co_await router.push(QStringLiteral("/post/1"));
        done = true;
    };
    // The task runs at once up to its first suspension, so the page is already on the stack when
    // the call returns.
    auto task = waiting();
    EXPECT_EQ(router.pageCount(), 2);
    EXPECT_EQ(shown(), QStringLiteral("/post/:post|1|"));
    EXPECT_FALSE(done);

    EXPECT_TRUE(router.pop(true));
    // The waiting coroutine may be resumed later from the event loop, so the test waits for the
    // flag before it reads the result.
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(result, QVariant(true));
    EXPECT_EQ(shown(), QStringLiteral("/||"));
}

TEST_F(RouterTest, GoReplacesTheStackAndPushersGetNothing)
{
    bool done = false;
    // Begins as a valid value, so finding it invalid later proves that the push did complete and
    // returned an empty result.
    QVariant result = QStringLiteral("untouched");
    auto waiting = [&]() -> QCoro::Task<> {
        result = co_await router.push(QStringLiteral("/post/1"));
        done = true;
    };
    auto task = waiting();
    router.go(QStringLiteral("/post/2"));
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_FALSE(result.isValid());
    EXPECT_EQ(router.pageCount(), 1);
    // One page is left at this point, and pop() reports false instead of emptying the stack.
    EXPECT_FALSE(router.pop());  // the last page stays
}

TEST_F(RouterTest, GoReturnsToAPageAlreadyOnTheStackAsItWas)
{
    QWidget* home = router.currentPage();
    bool done = false;
    auto waiting = [&]() -> QCoro::Task<> {
        co_await router.push(QStringLiteral("/post/1"));
        done = true;
    };
    auto task = waiting();
    auto second = router.push(QStringLiteral("/post/2"));
    // The stack is home, /post/1 and /post/2; going to "/" must close the upper two and uncover
    // the first.
    ASSERT_EQ(router.pageCount(), 3);

    router.go(QStringLiteral("/"));
    EXPECT_EQ(router.currentPage(), home);  // not built again
    EXPECT_EQ(router.pageCount(), 1);
    ASSERT_TRUE(waitUntil([&] { return done; }));  // the pages above are closed

    // Once the state pages were built with changes, or with an extra, the page is new.
    router.invalidatePages();
    router.go(QStringLiteral("/"));
    EXPECT_NE(router.currentPage(), home);
    QWidget* fresh = router.currentPage();
    router.go(QStringLiteral("/"), QStringLiteral("extra"));
    EXPECT_NE(router.currentPage(), fresh);
    EXPECT_EQ(shown(), QStringLiteral("/||extra"));
}

// The not-found page of a location no route matches sits on top of the pages
// the reader had; each way back returns to them as they were.
class NotFoundTest : public RouterTest {
protected:
    // The page's controls navigate through the root key, so the key must lead to this fixture's
    // router. The host gets a size and is shown so that the simulated clicks land on laid-out
    // widgets.
    NotFoundTest()
    {
        NavigatorKey::root().attach(&router);
        host.resize(400, 600);
        host.show();
    }
    // The key holds a pointer to a router that dies with the fixture, so it is cleared here,
    // before the base class destroys that router.
    ~NotFoundTest() override { NavigatorKey::root().attach(nullptr); }

    // Gives null when the current page is of another type, which the tests use to detect that the
    // not-found page is missing.
    NotFoundPage* notFound() const { return qobject_cast<NotFoundPage*>(router.currentPage()); }
};

TEST_F(NotFoundTest, ShowsTheFixedTextsUnderATopBarWithABackControl)
{
    router.go(QStringLiteral("/no/such/place"));
    NotFoundPage* page = notFound();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("headlineMedium"))->text(), QStringLiteral("Page not found"));
    EXPECT_EQ(page->homeButton()->text(), QStringLiteral("Go to Home"));
    ASSERT_NE(page->topBar(), nullptr);
    ASSERT_NE(page->topBar()->leading(), nullptr);
    EXPECT_EQ(page->topBar()->leading()->objectName(), QStringLiteral("topBarBackButton"));
    // The router keeps the location that was asked for, although no route matched it.
    EXPECT_EQ(router.location(), QStringLiteral("/no/such/place"));
}

TEST_F(NotFoundTest, EveryWayBackReturnsToThePagesUnderIt)
{
    // Each case names one way to leave the not-found page and tells where it must lead: to the
    // post under it, or all the way home.
    const struct {
        const char* name;
        std::function<void(NotFoundPage*)> leave;
        bool toThePost;  // else home
    } cases[] = {
        {"back control", [](NotFoundPage* p) { QTest::mouseClick(qobject_cast<QAbstractButton*>(p->topBar()->leading()), Qt::LeftButton); }, true},
        {"going back (Escape, Alt+Left)", [this](NotFoundPage*) { router.back(); }, true},
        {"Go to Home", [](NotFoundPage* p) { QTest::mouseClick(p->homeButton(), Qt::LeftButton); }, false},
    };
    for (const auto& c : cases) {
        // Clears what the case before left behind: after the first two the post page is still on
        // the stack.
        router.go(QStringLiteral("/"));
        QWidget* home = router.currentPage();
        auto pushed = router.push(QStringLiteral("/post/7"));
        QWidget* post = router.currentPage();
        router.go(QStringLiteral("/nowhere"));
        router.go(QStringLiteral("/still/nowhere"));  // replaces the not-found page, not the reader's
        ASSERT_NE(notFound(), nullptr) << c.name;
        // Home, the post and a single not-found page make 3; had the second unknown location been
        // stacked on the first, there would be 4.
        ASSERT_EQ(router.pageCount(), 3) << c.name;

        c.leave(notFound());
        // Comparing pointers shows that the page underneath is the same object and was not
        // rebuilt. Leaving towards the post keeps 2 pages, going home keeps 1.
        EXPECT_EQ(router.currentPage(), c.toThePost ? post : home) << c.name;
        EXPECT_EQ(router.pageCount(), c.toThePost ? 2 : 1) << c.name;
    }
}

TEST_F(NotFoundTest, AloneItsBackControlGoesHome)
{
    // Started at a location typed by hand: nothing lies under the page.
    QStackedWidget otherHost;
    otherHost.show();
    Router alone(&otherHost);
    alone.setRoutes({{QStringLiteral("/"), labelPage}}, [](const RouteState&) -> QWidget* { return new NotFoundPage; });
    // Points the key at the second router, since the back control would otherwise steer the
    // fixture's router.
    NavigatorKey::root().attach(&alone);
    alone.go(QStringLiteral("/typed/by/hand"));
    auto* page = qobject_cast<NotFoundPage*>(alone.currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->topBar()->leading(), nullptr);
    QTest::mouseClick(qobject_cast<QAbstractButton*>(page->topBar()->leading()), Qt::LeftButton);
    EXPECT_EQ(alone.location(), QStringLiteral("/"));
    // Home was never on this stack, so it is built now, and the count of 1 shows that it took the
    // place of the not-found page.
    EXPECT_EQ(alone.pageCount(), 1);
    // Hands the key back to the fixture's router before the local one is destroyed at the end of
    // the test.
    NavigatorKey::root().attach(&router);
}

TEST(AppRoutes, HomePathsShowTheTabsOnTheirTab)
{
    // Declared before the app, so the services are still there while the app is being destroyed.
    oravel::testing::AppServices services;  // the home pages read the backend
    NavigatorKey key;
    App app(key);
    // "/" and "/posts" are different locations that must both open the Posts tab.
    const struct {
        const char* location;
        Tabs::Tab tab;
    } cases[] = {{"/", Tabs::Tab::Posts}, {"/posts", Tabs::Tab::Posts}, {"/posts/me", Tabs::Tab::MyPosts}};
    for (const auto& c : cases) {
        app.router().go(QString::fromLatin1(c.location));
        // The page is fetched anew after each go(), because a change of location may replace the
        // widget.
        auto* tabs = qobject_cast<Tabs*>(app.router().currentPage());
        ASSERT_NE(tabs, nullptr) << c.location;
        EXPECT_EQ(tabs->currentTab(), c.tab) << c.location;
    }
    app.router().go(Routes::sideDrawer());
    // The drawer is searched for among the page's children, unlike the pages below, which are
    // themselves the current page.
    EXPECT_NE(app.router().currentPage()->findChild<SideDrawer*>(), nullptr);
    app.router().go(Routes::postById(QStringLiteral("p1")));
    EXPECT_NE(qobject_cast<PostByIdPage*>(app.router().currentPage()), nullptr);

    // The contact forms each have their page.
    app.router().go(Routes::bugReport());
    EXPECT_NE(qobject_cast<BugReportPage*>(app.router().currentPage()), nullptr);
    app.router().go(Routes::feedback());
    EXPECT_NE(qobject_cast<FeedbackPage*>(app.router().currentPage()), nullptr);
    app.router().go(Routes::question());
    EXPECT_NE(qobject_cast<QuestionPage*>(app.router().currentPage()), nullptr);
    app.router().go(Routes::general());
    EXPECT_NE(qobject_cast<GeneralPage*>(app.router().currentPage()), nullptr);

    // The member's pages and the post forms.
    const UserProfileSnippet author{QStringLiteral("ada"), QStringLiteral("Ada"), QStringLiteral("u1")};
    app.router().go(Routes::chooseUsername());
    EXPECT_NE(qobject_cast<ChooseUsernamePage*>(app.router().currentPage()), nullptr);
    app.router().go(Routes::privateProfile());
    EXPECT_NE(qobject_cast<PrivateUserProfilePage*>(app.router().currentPage()), nullptr);
    app.router().go(Routes::profile(author));
    EXPECT_NE(qobject_cast<PublicUserProfilePage*>(app.router().currentPage()), nullptr);
    app.router().go(Routes::postFormForStories());
    EXPECT_NE(qobject_cast<PostFormForStories*>(app.router().currentPage()), nullptr);
    app.router().go(Routes::postFormForNews());
    EXPECT_NE(qobject_cast<PostFormForNews*>(app.router().currentPage()), nullptr);
}

}  // namespace
