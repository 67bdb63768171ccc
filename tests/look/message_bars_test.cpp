#include "helpers/message_bar.h"
#include "helpers/message_bars.h"
#include "test_support.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using oravel::testing::waitUntil;

class MessageBarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(480, 640);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    int visibleBars() const
    {
        int n = 0;
        for (auto* bar : window.findChildren<MessageBar*>())
            n += bar->isVisible() ? 1 : 0;
        return n;
    }

    QWidget window;
};

TEST_F(MessageBarsTest, APlainBarVanishesAfterItsDisplayTime)
{
    auto& bars = MessageBars::of(&window);
    QPointer<MessageBar> bar = bars.showPlain(QStringLiteral("Saved"), 150);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->text(), QStringLiteral("Saved"));
    // At the bottom of the window, inside it.
    EXPECT_EQ(bar->geometry().bottom(), window.height() - 12 - 1);
    EXPECT_TRUE(waitUntil([&] { return !bar; }, 3000));
    EXPECT_EQ(bars.current(), nullptr);
}

TEST_F(MessageBarsTest, APersistentBarStaysUntilItsActionIsUsed)
{
    auto& bars = MessageBars::of(&window);
    int undone = 0;
    QPointer<MessageBar> bar = bars.showPersistent(QStringLiteral("Post hidden"), QStringLiteral("Undo"), [&] { ++undone; });
    QTest::qWait(MessageBars::defaultDisplayMs + 300);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
    EXPECT_EQ(undone, 1);
    EXPECT_TRUE(waitUntil([&] { return !bar; }));
}

TEST_F(MessageBarsTest, ANewBarReplacesTheShownOneAndScreensShareTheWindowsManager)
{
    auto* page = new QWidget(&window);
    auto& fromWindow = MessageBars::of(&window);
    EXPECT_EQ(&MessageBars::of(page), &fromWindow);
    fromWindow.showPersistent(QStringLiteral("first"), QStringLiteral("Retry"), [] {});
    MessageBars::of(page).showPlain(QStringLiteral("second"));
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleBars(), 1);
    EXPECT_EQ(fromWindow.current()->text(), QStringLiteral("second"));
}

}  // namespace
}  // namespace oravel
