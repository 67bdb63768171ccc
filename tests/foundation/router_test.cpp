#include "app/app.h"
#include "app/navigator_key.h"
#include "app/not_found_page.h"
#include "app/router.h"
#include "views/tabs.h"

#include "app_services.h"
#include "test_support.h"

#include <QDialog>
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
    auto* label = new QLabel(state.pattern + QLatin1Char('|') + state.params.value(QStringLiteral("post"))
                             + QLatin1Char('|') + state.extra.toString());
    label->setObjectName(QStringLiteral("routeLabel"));
    return label;
}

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
        auto* label = qobject_cast<QLabel*>(host.currentWidget());
        return label ? label->text() : QStringLiteral("<not a route label>");
    }

    QStackedWidget host;
    Router router;
};

TEST_F(RouterTest, MatchesPathsAndParameters)
{
    router.go(QStringLiteral("/post/abc%20d"));
    EXPECT_EQ(shown(), QStringLiteral("/post/:post|abc d|"));
    router.go(QStringLiteral("/post"), QStringLiteral("extra"));
    EXPECT_EQ(shown(), QStringLiteral("/post||extra"));
    EXPECT_EQ(router.pageCount(), 1);
}

TEST_F(RouterTest, PushCompletesWithTheValueThePageIsClosedWith)
{
    QVariant result;
    bool done = false;
    auto waiting = [&]() -> QCoro::Task<> {
        result = co_await router.push(QStringLiteral("/post/1"));
        done = true;
    };
    auto task = waiting();
    EXPECT_EQ(router.pageCount(), 2);
    EXPECT_EQ(shown(), QStringLiteral("/post/:post|1|"));
    EXPECT_FALSE(done);

    EXPECT_TRUE(router.pop(true));
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(result, QVariant(true));
    EXPECT_EQ(shown(), QStringLiteral("/||"));
}

TEST_F(RouterTest, GoReplacesTheStackAndPushersGetNothing)
{
    bool done = false;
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
    EXPECT_FALSE(router.pop());  // the last page stays
}

TEST_F(RouterTest, PopClosesTheTopDialogBeforeAnyPage)
{
    auto* dialog = new QDialog;
    dialog->show();
    QVariant result;
    bool done = false;
    auto waiting = [&]() -> QCoro::Task<> {
        result = co_await router.present(dialog);
        done = true;
    };
    auto pushed = router.push(QStringLiteral("/post/1"));
    auto task = waiting();
    QPointer<QDialog> guard(dialog);

    EXPECT_TRUE(router.pop(QStringLiteral("chosen")));
    ASSERT_TRUE(waitUntil([&] { return done && !guard; }));
    EXPECT_EQ(result, QVariant(QStringLiteral("chosen")));
    EXPECT_EQ(router.pageCount(), 2);  // the page under the dialog is still there
    EXPECT_EQ(router.overlayCount(), 0);
}

TEST_F(RouterTest, AnOverlayClosedByItselfCompletesWithNothing)
{
    auto* dialog = new QDialog;
    dialog->show();
    bool done = false;
    QVariant result = 1;
    auto waiting = [&]() -> QCoro::Task<> {
        result = co_await router.present(dialog);
        done = true;
    };
    auto task = waiting();
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_FALSE(result.isValid());
    EXPECT_EQ(router.overlayCount(), 0);
    delete dialog;
}

TEST_F(RouterTest, UnknownLocationShowsNotFoundWhoseButtonGoesHome)
{
    NavigatorKey::root().attach(&router);
    router.go(QStringLiteral("/no/such/place"));
    auto* page = qobject_cast<NotFoundPage*>(host.currentWidget());
    ASSERT_NE(page, nullptr);
    auto* headline = page->findChild<QLabel*>();
    ASSERT_NE(headline, nullptr);
    EXPECT_EQ(headline->text(), QStringLiteral("Page not found"));
    auto* button = page->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Go to Home"));

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(router.location(), QStringLiteral("/"));
    EXPECT_EQ(shown(), QStringLiteral("/||"));
}

TEST(AppRoutes, HomePathsShowTheTabsOnTheirTab)
{
    oravel::testing::AppServices services;  // the home pages read the backend
    NavigatorKey key;
    App app(key);
    const struct {
        const char* location;
        Tabs::Tab tab;
    } cases[] = {{"/", Tabs::Tab::Posts}, {"/posts", Tabs::Tab::Posts}, {"/posts/me", Tabs::Tab::MyPosts}};
    for (const auto& c : cases) {
        app.router().go(QString::fromLatin1(c.location));
        auto* tabs = qobject_cast<Tabs*>(app.router().currentPage());
        ASSERT_NE(tabs, nullptr) << c.location;
        EXPECT_EQ(tabs->currentTab(), c.tab) << c.location;
    }
    app.router().go(QStringLiteral("/nowhere"));
    EXPECT_NE(qobject_cast<NotFoundPage*>(app.router().currentPage()), nullptr);
}

}  // namespace
