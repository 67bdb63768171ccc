/*
 * Checks the two-tab home page: which tab a route starts on, how tapping switches, and how the bar
 * at the bottom is laid out and painted. Each test goes to a location and reads the Tabs widget
 * from the router's current page, so the pointer holds only until the next go. The expected
 * colours come from the theme in force and are compared with a picture of the bar.
 */
#include "shell_fixture.h"

#include "app/app.h"
#include "app/router.h"
#include "content/posts/pages/my_posts_page.h"
#include "content/posts/pages/post_stream_page.h"
#include "theme/theme.h"
#include "views/logo_type.h"
#include "views/tabs.h"
#include "views/top_bar.h"

#include "test_support.h"

#include <QAbstractButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace oravel::testing {
namespace {

using TabsTest = ShellTest;

TEST_F(TabsTest, StartOnTheRoutesTabAndSwitchByTapping)
{
    // Each route is tried with the other tab as the target, so switching is checked in both
    // directions.
    const struct {
        const char* location;
        Tabs::Tab first;
        Tabs::Tab other;
    } cases[] = {{"/posts", Tabs::Tab::Posts, Tabs::Tab::MyPosts}, {"/posts/me", Tabs::Tab::MyPosts, Tabs::Tab::Posts}};
    for (const auto& c : cases) {
        router().go(QString::fromLatin1(c.location));
        auto* tabs = qobject_cast<Tabs*>(router().currentPage());
        ASSERT_NE(tabs, nullptr) << c.location;
        EXPECT_EQ(tabs->currentTab(), c.first) << c.location;
        EXPECT_TRUE(tabs->tabButton(c.first)->isChecked());
        EXPECT_TRUE(tabs->page(c.first)->isVisible());
        // Both pages exist at once and only the current one is visible, so the hidden page can be
        // asked about too.
        EXPECT_FALSE(tabs->page(c.other)->isVisible());

        QTest::mouseClick(tabs->tabButton(c.other), Qt::LeftButton);
        EXPECT_EQ(tabs->currentTab(), c.other) << c.location;
        EXPECT_TRUE(tabs->tabButton(c.other)->isChecked());
        EXPECT_FALSE(tabs->tabButton(c.first)->isChecked());
        EXPECT_TRUE(tabs->page(c.other)->isVisible());
        EXPECT_FALSE(tabs->page(c.first)->isVisible());
    }
}

TEST_F(TabsTest, PagesAndTheBarBelowThem)
{
    router().go(QStringLiteral("/"));
    auto* tabs = qobject_cast<Tabs*>(router().currentPage());
    ASSERT_NE(tabs, nullptr);
    EXPECT_NE(qobject_cast<PostStreamPage*>(tabs->page(Tabs::Tab::Posts)), nullptr);
    auto* myPosts = qobject_cast<MyPostsPage*>(tabs->page(Tabs::Tab::MyPosts));
    ASSERT_NE(myPosts, nullptr);
    EXPECT_NE(qobject_cast<LogoType*>(myPosts->topBar()->title()), nullptr);

    QWidget* bar = tabs->tabBar();
    // QRect::bottom() is top plus height minus one, so a bar that ends a 600-pixel page has its
    // bottom at 599.
    EXPECT_EQ(bar->geometry().bottom(), tabs->height() - 1);
    EXPECT_EQ(bar->width(), tabs->width());
    const struct {
        Tabs::Tab tab;
        const char* text;
    } cases[] = {{Tabs::Tab::Posts, "Posts"}, {Tabs::Tab::MyPosts, "My posts"}};
    for (const auto& c : cases) {
        auto* button = qobject_cast<QToolButton*>(tabs->tabButton(c.tab));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(c.text));
        EXPECT_FALSE(button->icon().isNull());
        // Icon above the label, both centred in their half of the bar.
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_NEAR(button->width(), bar->width() / 2, 1);
        // The tab's enum value is its place in the bar, so Posts has to stay 0 and MyPosts 1. In a
        // bar 401 wide the second button is expected at 200, and the tolerance of 1 absorbs the
        // rounding.
        EXPECT_NEAR(button->geometry().left(), int(c.tab) * bar->width() / 2, 1);
    }
    // The bar's colours come from the theme: surface behind, a highlight line on top.
    const ThemeTokens& t = Theme::tokens();
    const QImage image = bar->grab().toImage();
    const QPoint middle(bar->width() / 2, bar->height() / 2);
    EXPECT_EQ(image.pixelColor(image.width() / 2, 0).rgb(), t.highlight.rgb());
    // Image pixels are device pixels, so the point is scaled: (200, 28) at ratio 2 becomes (400,
    // 56). The middle of the bar is where the two buttons meet, clear of icons and labels.
    EXPECT_EQ(image.pixelColor(middle * image.devicePixelRatio()).rgb(), t.surface.rgb());
}

}  // namespace
}  // namespace oravel::testing
