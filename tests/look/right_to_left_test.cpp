/*
 * Checks that switching the language mirrors widgets already on screen, and that a progress bar
 * follows the layout direction set on it. The first test takes one window to Arabic and then to
 * English through the shared Localization instance, reading positions after each switch. The
 * second compares pixels of one bar rendered in both directions.
 */
#include "look_fixture.h"
#include "platform/l10n/localization.h"
#include "test_support.h"
#include "views/icon_view.h"
#include "views/icon_with_text.h"
#include "views/linear_progress.h"
#include "views/overlay_stack.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using oravel::testing::waitUntil;

TEST(RightToLeft, ArabicMirrorsLayoutsAndTheDrawer)
{
    testing::FixtureTranslations fixture;
    QWidget window;
    window.resize(400, 600);
    auto* row = new IconWithText(new IconView(QStringLiteral("mail"), &ThemeTokens::primary), QStringLiteral("Contact"), &window);
    row->setGeometry(0, 0, 400, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_LT(row->icon()->x(), 100);  // left to right: icon at the left

    Localization::instance().setLanguage(QStringLiteral("ar"));
    ASSERT_TRUE(waitUntil([&] { return window.layoutDirection() == Qt::RightToLeft; }));
    QCoreApplication::processEvents();
    EXPECT_GT(row->icon()->x(), 300);  // right to left: icon at the right

    // The drawer comes from the leading edge, which is now the right.
    OverlayLayer* drawer = OverlayStack::of(row).showDrawer(new QLabel(QStringLiteral("drawer")), 300);
    // Waiting for the resting geometry keeps the checks below from measuring the drawer on its way
    // in.
    ASSERT_TRUE(waitUntil([&] { return drawer->content()->geometry() == drawer->contentGeometry(); }));
    // QRect::right() is left + width - 1: a 300-wide drawer in the 400-wide window spans x 100 to
    // 399.
    EXPECT_EQ(drawer->content()->geometry().right(), window.width() - 1);
    EXPECT_EQ(drawer->content()->width(), 300);
    drawer->finish();

    Localization::instance().setLanguage(QStringLiteral("en"));
    ASSERT_TRUE(waitUntil([&] { return window.layoutDirection() == Qt::LeftToRight; }));
    OverlayLayer* again = OverlayStack::of(row).showDrawer(new QLabel(QStringLiteral("drawer")), 300);
    ASSERT_TRUE(waitUntil([&] { return again->content()->geometry() == again->contentGeometry(); }));
    EXPECT_EQ(again->content()->x(), 0);
    again->finish();
}

TEST(RightToLeft, ProgressFillsFromTheLeadingEdge)
{
    LinearProgress bar;
    bar.resize(200, 4);
    bar.setValue(0.25);
    bar.setLayoutDirection(Qt::RightToLeft);
    const QImage rtl = bar.grab().toImage();
    bar.setLayoutDirection(Qt::LeftToRight);
    const QImage ltr = bar.grab().toImage();
    const int y = rtl.height() / 2;
    // A value of 0.25 fills 50 of 200 pixels: x 150 to 199 right to left, 0 to 49 left to right.
    // So x 190 here and x 10 there are both filled, while x 10 in the mirrored image is not.
    EXPECT_EQ(rtl.pixelColor(rtl.width() - 10, y), ltr.pixelColor(10, y));
    EXPECT_NE(rtl.pixelColor(10, y), rtl.pixelColor(rtl.width() - 10, y));
}

}  // namespace
}  // namespace oravel
