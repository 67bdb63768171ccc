/*
 * Exercises two panels that change height: one slides up from the bottom of its page by tap or
 * drag, the other folds its body open and shut. Positions run from 0 for collapsed to 1 for fully
 * open, and the tests compare them with pixel geometry on a page 800 high. Changes are animated,
 * so a test waits for the movement to end before it reads the final state.
 */
#include "test_support.h"
#include "views/expandable_panel.h"
#include "views/sliding_panel.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using oravel::testing::waitUntil;

class SlidingPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page.resize(400, 800);
        panel->setHeader(new QLabel(QStringLiteral("Responses")));
        panel->setBody(new QLabel(QStringLiteral("list")));
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }

    // In the panel's own coordinates, so the point stays on the header wherever the panel has
    // moved.
    QPoint header() const { return QPoint(200, 20); }

    QWidget page;
    SlidingPanel* panel = new SlidingPanel(&page, 100, 700);
};

TEST_F(SlidingPanelTest, StartsCollapsedAtTheBottomAndATapOpensAndCloses)
{
    EXPECT_EQ(panel->position(), 0.0);
    // A collapsed height of 100 on the 800 high page puts the top at 700; opened to 700, the top
    // is at 100.
    EXPECT_EQ(panel->geometry(), QRect(0, 700, 400, 100));
    QTest::mouseClick(panel, Qt::LeftButton, {}, header());
    ASSERT_TRUE(waitUntil([&] { return !panel->isAnimating(); }));
    EXPECT_EQ(panel->position(), 1.0);
    EXPECT_EQ(panel->geometry(), QRect(0, 100, 400, 700));
    QTest::mouseClick(panel, Qt::LeftButton, {}, header());
    ASSERT_TRUE(waitUntil([&] { return !panel->isAnimating(); }));
    EXPECT_EQ(panel->height(), 100);
}

TEST_F(SlidingPanelTest, ADragSettlesAtTheNearestStop)
{
    const struct {
        int dragUp;
        // The panel travels 700 - 100 = 600 pixels, so a drag of 330 reaches 0.55 and settles at
        // 0.6, 420 reaches 0.7 and falls back to 0.6, 560 reaches 0.93 and goes to 1, and 100
        // reaches 0.17 and returns to 0.
        double expected;
    } cases[] = {{330, 0.6}, {420, 0.6}, {560, 1.0}, {100, 0.0}};
    for (const auto& c : cases) {
        // Each case must start collapsed, because the pointer positions below assume the panel's
        // top at 700.
        panel->setPosition(0);
        const QPoint start = header();
        QTest::mousePress(panel, Qt::LeftButton, {}, start);
        // The panel moves under the pointer; every step is given in its own, current coordinates.
        for (int moved = 30; moved <= c.dragUp; moved += 30) {
            const QPoint global(start.x(), 700 + start.y() - moved);
            QTest::mouseMove(panel, panel->mapFromParent(global));
        }
        const QPoint end(start.x(), 700 + start.y() - c.dragUp);
        // Steps of 30 can stop short of the distance: 100 is left at 90 and 560 at 540. This last
        // move covers the rest before the release.
        QTest::mouseMove(panel, panel->mapFromParent(end));
        QTest::mouseRelease(panel, Qt::LeftButton, {}, panel->mapFromParent(end));
        ASSERT_TRUE(waitUntil([&] { return !panel->isAnimating(); }));
        EXPECT_DOUBLE_EQ(panel->position(), c.expected) << c.dragUp;
    }
    // The stops are 0, 0.6 and 1, so the choice changes at 0.3 and 0.8; these values lie just
    // beside those midpoints.
    EXPECT_EQ(SlidingPanel::nearestStop(0.29), 0.0);
    EXPECT_EQ(SlidingPanel::nearestStop(0.31), 0.6);
    EXPECT_EQ(SlidingPanel::nearestStop(0.81), 1.0);
}

// Collapsed, the panel keeps its header and what its body needs at the least
// whole, also when that grows while it is shown, and opens from there.
TEST(SlidingPanel, ACollapsedPanelNeverCutsWhatItsBodyNeeds)
{
    QWidget page;
    page.resize(400, 800);
    auto* panel = new SlidingPanel(&page, 100, 700);
    panel->setHeader(new QLabel(QStringLiteral("Responses")));
    auto* body = new QWidget;
    body->setMinimumHeight(150);
    panel->setBody(body);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // The 100 given to the constructor does not cap the collapsed height: the body's 150 and the
    // header above it push it higher.
    EXPECT_GT(panel->collapsedHeight(), 150);
    EXPECT_EQ(panel->height(), panel->collapsedHeight());
    EXPECT_EQ(panel->geometry().bottom(), page.rect().bottom());
    EXPECT_GE(body->height(), 150);

    body->setMinimumHeight(220);
    ASSERT_TRUE(waitUntil([&] { return panel->height() > 220 && panel->height() == panel->collapsedHeight(); }, 1000))
        << panel->height() << " for " << panel->collapsedHeight();
    EXPECT_EQ(panel->geometry().bottom(), page.rect().bottom());
    EXPECT_GE(body->height(), 220);

    panel->setPosition(1.0);
    EXPECT_EQ(panel->height(), 700);
}

TEST(ExpandablePanel, OpensAndClosesItsBodyOver200Ms)
{
    QWidget page;
    auto* body = new QLabel(QStringLiteral("details\nmore\nand more"));
    auto* panel = new ExpandablePanel(QStringLiteral("Where and when"), body, &page);
    panel->resize(300, panel->sizeHint().height());
    page.show();
    EXPECT_EQ(body->maximumHeight(), 0);
    panel->toggle();
    EXPECT_TRUE(panel->isExpanded());
    QTest::qWait(ExpandablePanel::animationMs / 3);
    EXPECT_GT(body->maximumHeight(), 0);
    // Partway through, the body's height limit lies strictly between closed and its full height,
    // which shows that it does not jump open.
    EXPECT_LT(body->maximumHeight(), body->sizeHint().height());
    // Once open, the limit is lifted altogether instead of staying at the size hint, so it no
    // longer restricts the body.
    EXPECT_TRUE(waitUntil([&] { return body->maximumHeight() == QWIDGETSIZE_MAX; }, 1000));
    panel->toggle();
    EXPECT_TRUE(waitUntil([&] { return body->maximumHeight() == 0; }, 1000));
}

}  // namespace
}  // namespace oravel
