/*
 * Checks the message bars shown over a window: how long they stay, how one replaces another, their
 * colours and their placement. Each test gets the window's manager through MessageBars::of and
 * reads the resulting bar's state, geometry or pixels. Bars are deleted when they are done, so
 * tests that wait for the end hold them in a QPointer, which turns null at that moment.
 */
#include "helpers/message_bar.h"
#include "helpers/message_bars.h"
#include "theme/contrast.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using oravel::testing::waitUntil;

// Googletest builds a new fixture for each test, so each has its own window and no bar carries
// over. The window must be on screen, because isVisible() is false for a child of a hidden window.
class MessageBarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(480, 640);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Counts only bars on show, at any depth; a replaced bar that is hidden but not yet deleted
    // does not count.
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
    // Waits 300 ms beyond the default display time, so a bar that wrongly had a timer would be
    // gone by now.
    QTest::qWait(MessageBars::defaultDisplayMs + 300);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
    EXPECT_EQ(undone, 1);
    // Using the action also dismisses the bar.
    EXPECT_TRUE(waitUntil([&] { return !bar; }));
}

TEST_F(MessageBarsTest, ANewBarReplacesTheShownOneAndScreensShareTheWindowsManager)
{
    // Asking through a child page must lead to the same manager as asking through the window;
    // otherwise each could show a bar of its own.
    auto* page = new QWidget(&window);
    auto& fromWindow = MessageBars::of(&window);
    EXPECT_EQ(&MessageBars::of(page), &fromWindow);
    fromWindow.showPersistent(QStringLiteral("first"), QStringLiteral("Retry"), [] {});
    MessageBars::of(page).showPlain(QStringLiteral("second"));
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleBars(), 1);
    EXPECT_EQ(fromWindow.current()->text(), QStringLiteral("second"));
}

// Information, success and failure read apart at a glance in both themes,
// each text at 4.5:1 or more on its bar.
TEST_F(MessageBarsTest, EachKindOfBarHasItsOwnColoursInBothThemes)
{
    for (const ThemeTokens* theme : {&lightThemeData(), &darkThemeData()}) {
        Theme::instance().apply(*theme);
        // Starts empty for each theme: the three fills must differ within a theme, not between
        // themes.
        QList<QRgb> fills;
        for (const MessageBar::Kind kind :
             {MessageBar::Kind::Information, MessageBar::Kind::Success, MessageBar::Kind::Failure}) {
            MessageBar* bar = MessageBars::of(&window).show({QStringLiteral("Saved"), kind});
            QCoreApplication::processEvents();
            const QImage shot = bar->grab().toImage();
            // Near the left edge at half height, to read the bar's fill and not its text.
            const QRgb fill = shot.pixel(4, shot.height() / 2);
            EXPECT_FALSE(fills.contains(fill)) << "kind " << int(kind) << " in the " << (theme->dark ? "dark" : "light") << " theme";
            fills << fill;
            auto* label = bar->findChild<QLabel*>(QStringLiteral("messageBarText"));
            const QColor ink = label->palette().color(QPalette::WindowText);
            // For success and failure the text colour comes from the theme's bar colours; only the
            // information bar uses the label's palette.
            const QColor styled = kind == MessageBar::Kind::Information ? ink
                                  : kind == MessageBar::Kind::Success     ? theme->successBar.text
                                                                          : theme->failureBar.text;
            EXPECT_GE(ContrastRatio::between(styled, QColor(fill)), 4.5) << int(kind);
        }
    }
    Theme::instance().apply(lightThemeData());
}

// A bar never covers the control that raised it: the focused one by
// default, or the one named; otherwise it sits at the bottom.
TEST_F(MessageBarsTest, ABarKeepsClearOfTheControlThatRaisedIt)
{
    auto* low = new QPushButton(QStringLiteral("Send"), &window);
    // In the 640-pixel window this button covers 590 to 629, just where a bar at the bottom would
    // lie.
    low->setGeometry(20, window.height() - 50, 200, 40);
    low->show();
    auto* high = new QPushButton(QStringLiteral("Edit"), &window);
    high->setGeometry(20, 10, 200, 40);
    high->show();
    window.activateWindow();
    // A widget gets the keyboard focus only in an active window, and the placement below depends
    // on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto& bars = MessageBars::of(&window);

    high->setFocus();
    MessageBar* bar = bars.showPlain(QStringLiteral("Saved"));
    // The margin is 12, and QRect::bottom() is the last row inside: 640 - 12 - 1 = 627.
    EXPECT_EQ(bar->geometry().bottom(), window.height() - 12 - 1) << "at the bottom, clear of a control at the top";

    low->setFocus();
    bar = bars.showFailure(QStringLiteral("Could not send."));
    EXPECT_FALSE(bar->geometry().intersects(low->geometry()));
    // With the bottom taken, the bar moves to the top with the same 12-pixel margin.
    EXPECT_EQ(bar->geometry().top(), 12);

    MessageBars::Message named{QStringLiteral("Could not propose a title.")};
    // The named control outranks the focus: the button at the top is focused, yet the bar must
    // keep clear of the low one.
    named.raisedBy = low;
    high->setFocus();
    bar = bars.show(named);
    EXPECT_FALSE(bar->geometry().intersects(low->geometry()));
    // The button moves to its new place, 650, before the resize, so the bar is placed against the
    // final layout.
    low->setGeometry(20, 700 - 50, 200, 40);
    window.resize(480, 700);  // placed again as the window changes
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->geometry().intersects(low->geometry()));
}

}  // namespace
}  // namespace oravel
