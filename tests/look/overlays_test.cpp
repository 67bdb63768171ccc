/*
 * Opens dialogs, sheets, menus and a drawer above a routed page and checks how they are placed,
 * styled and closed. The fixture's stack and router must agree: an overlay shown through the stack
 * also counts in the router, and a router pop closes the topmost one before touching the page.
 * Closing is observed by awaiting a layer's result in a coroutine, which may resume later, so the
 * tests poll with waitUntil instead of reading the value at once. Input is simulated, which is why
 * the window has to be exposed first.
 */
#include "app/router.h"
#include "helpers/message_dialog.h"
#include "helpers/progress_dialog.h"
#include "look_fixture.h"
#include "test_support.h"
#include "theme/display_preferences.h"
#include "theme/theme.h"
#include "views/icon_view.h"
#include "views/overlay_stack.h"
#include "views/popup_menu.h"
#include "theme/style_roles.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

namespace oravel {
namespace {

using oravel::testing::waitUntil;

// A window like the app's: pages in a router, overlays above them.
class OverlaysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host);
        // The routes must be set before go(). The second function builds a blank page, while "/"
        // gets a label that anchors can later be placed on.
        router.setRoutes({{QStringLiteral("/"), [](const RouteState&) { return new QLabel(QStringLiteral("home")); }}},
                         [](const RouteState&) { return new QWidget; });
        router.go(QStringLiteral("/"));
        window.resize(400, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Members are initialised in the order they are declared, and the later ones take the earlier:
    // host needs window, router needs host, and stack needs both window and router. Reordering
    // them would pass on objects that do not exist yet.
    QWidget window;
    QStackedWidget* host = new QStackedWidget(&window);
    Router router{host};
    OverlayStack* stack = new OverlayStack(&window, &router);
};

// Turns the end of a task into a flag that a test can poll. The task is taken by value so that the
// coroutine's own frame keeps it alive while suspended; done is a bare pointer, so the flag must
// outlive the coroutine.
QCoro::Task<> recordWhenDone(QCoro::Task<> task, bool* done)
{
    co_await std::move(task);
    *done = true;
}

TEST_F(OverlaysTest, TheMessageDialogIgnoresATapOutsideAndClosesWithOk)
{
    testing::FixtureTranslations fixture;
    bool closed = false;
    // The call runs up to its first suspension, so the dialog is already on the stack when top()
    // is read below. The returned task is kept in a variable while the dialog is open.
    auto waiting = recordWhenDone(buildMessageDialog(host, QStringLiteral("Check your inbox.")), &closed);
    OverlayLayer* layer = stack->top();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(&OverlayStack::of(host), stack);
    EXPECT_EQ(layer->findChild<QLabel*>(QStringLiteral("messageDialogTitle"))->text(), QStringLiteral("Attention"));
    EXPECT_EQ(layer->findChild<QLabel*>(QStringLiteral("messageDialogText"))->text(), QStringLiteral("Check your inbox."));

    // (5, 5) is in the layer's corner, away from the dialog in the middle. The wait after the
    // click and the Escape key gives a delayed close time to happen before the test asserts that
    // there was none.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(layer, Qt::Key_Escape);
    QTest::qWait(50);
    EXPECT_FALSE(closed);
    EXPECT_EQ(stack->count(), 1);

    QTest::mouseClick(layer->findChild<QPushButton*>(QStringLiteral("messageDialogOk")), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(router.overlayCount(), 0);
}

TEST_F(OverlaysTest, ADismissibleDialogClosesOnATapOutsideWithNothing)
{
    OverlayLayer* layer = stack->showDialog(new QLabel(QStringLiteral("choose")), true);
    std::optional<QVariant> value;
    // The lambda needs a name: a coroutine lambda reaches its captures through the closure object,
    // even after it has been suspended. Calling a temporary lambda would leave those references
    // dangling once the statement ends.
    auto watch = [&]() -> QCoro::Task<> { value = co_await layer->result(); };
    auto running = watch();
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return value.has_value(); }));
    // Two levels of emptiness are told apart here. An optional without a value means the layer is
    // still open; one that holds an invalid QVariant means it closed without a choice.
    EXPECT_FALSE(value->isValid());
    EXPECT_EQ(router.overlayCount(), 0);
}

TEST_F(OverlaysTest, RouterPopClosesTheTopOverlayWithItsValue)
{
    OverlayLayer* sheet = stack->showBottomSheet(new QLabel(QStringLiteral("form")), stack->formSheetHeight());
    OverlayLayer* menuLayer = nullptr;
    auto* menu = new PopupMenu;
    menu->addItem(QStringLiteral("Report"));
    auto* anchor = new QPushButton(QStringLiteral("⋮"), host->currentWidget());
    anchor->setGeometry(360, 0, 40, 40);
    anchor->show();
    // The menu opens over the sheet, so the router now holds two overlays with the menu on top.
    // The pops below depend on that order.
    menuLayer = menu->popup(anchor);
    EXPECT_EQ(router.overlayCount(), 2);
    EXPECT_EQ(router.topOverlay(), menuLayer);

    std::optional<QVariant> sheetValue;
    auto watch = [&]() -> QCoro::Task<> { sheetValue = co_await sheet->result(); };
    // Awaiting starts before the pops, so the coroutine is already waiting when the sheet closes
    // with its value.
    auto running = watch();

    EXPECT_TRUE(router.pop());  // the menu
    EXPECT_EQ(router.topOverlay(), sheet);
    EXPECT_TRUE(router.pop(QStringLiteral("sent")));  // then the sheet, with a value
    ASSERT_TRUE(waitUntil([&] { return sheetValue.has_value(); }));
    EXPECT_EQ(sheetValue->toString(), QStringLiteral("sent"));
    EXPECT_EQ(router.location(), QStringLiteral("/"));  // the page stays
    QCoreApplication::processEvents();
    EXPECT_EQ(stack->count(), 0);
}

TEST_F(OverlaysTest, SheetsAndMenusArePlacedInTheWindow)
{
    OverlayLayer* sheet = stack->showBottomSheet(new QLabel(QStringLiteral("form")), stack->formSheetHeight());
    // The sheet may still be moving after it is shown, so its geometry is measured only once it
    // matches the layer's target.
    ASSERT_TRUE(waitUntil([&] { return sheet->content()->geometry() == sheet->contentGeometry(); }));
    EXPECT_EQ(sheet->content()->height(), window.height() - 80);
    // QRect::bottom() is top + height - 1, so in a window 700 high the last row is 699. With a
    // height of 700 - 80 = 620 the sheet starts at row 80.
    EXPECT_EQ(sheet->content()->geometry().bottom(), window.height() - 1);
    // Closes the sheet so that the overlay count of 0 at the end depends on the menu alone.
    sheet->finish();

    bool chosen = false;
    auto* menu = new PopupMenu;
    menu->addItem(QStringLiteral("One"), [&] { chosen = true; });
    menu->addItem(QStringLiteral("Two"));
    auto* anchor = new QPushButton(QStringLiteral("⋮"), host->currentWidget());
    // The anchor covers x 360 to 399, against the right edge of the 400 wide window. A menu wider
    // than 40 therefore cannot start at the anchor's left edge and still fit, which the check on
    // place.right() would catch.
    anchor->setGeometry(360, 0, 40, 40);
    anchor->show();
    OverlayLayer* layer = menu->popup(anchor);
    const QRect place = layer->content()->geometry();
    EXPECT_GE(place.top(), 40);  // under the anchor
    EXPECT_LE(place.right(), window.width() - 1);
    EXPECT_GE(place.height(), 2 * 48);
    QTest::mouseClick(menu->findChildren<QPushButton*>().first(), Qt::LeftButton);
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(layer->isFinished());
    EXPECT_EQ(router.overlayCount(), 0);
}

// A menu open while the text size changes grows with its text: every
// entry's text fits its entry, and the menu holds every entry whole.
TEST_F(OverlaysTest, AnOpenMenuFollowsTheTextSize)
{
    auto* menu = new PopupMenu;
    menu->addItem(QStringLiteral("Show this response to everyone"));
    menu->addItem(QStringLiteral("Report"));
    auto* anchor = new QPushButton(QStringLiteral("⋮"), host->currentWidget());
    anchor->setGeometry(360, 0, 40, 40);
    anchor->show();
    OverlayLayer* layer = menu->popup(anchor);
    // Leaves the first entry that fails in why, with its width and the width wanted, so that a
    // timeout says which text was cut.
    const auto fits = [&](std::string* why) {
        for (QPushButton* entry : menu->findChildren<QPushButton*>()) {
            const int wanted = entry->fontMetrics().horizontalAdvance(entry->text());
            // An entry's position is relative to its own parent, so it is mapped into the menu
            // before asking whether the menu contains it whole.
            const QRect inMenu(entry->mapTo(menu, QPoint(0, 0)), entry->size());
            if (entry->width() < wanted || !menu->rect().contains(inMenu)) {
                *why = entry->text().toStdString() + ": " + std::to_string(entry->width()) + " for " + std::to_string(wanted);
                return false;
            }
        }
        return true;
    };
    std::string why;
    ASSERT_TRUE(fits(&why)) << why;
    const int before = layer->content()->width();
    DisplayPreferences::instance().setTextSize(DisplayPreferences::largestTextSize);
    // Fitting alone proves nothing, as the old layout already fitted. The width must also have
    // grown, which shows that the new text size has arrived.
    EXPECT_TRUE(waitUntil([&] { return fits(&why) && layer->content()->width() > before; })) << why;
    const int grown = layer->content()->width();
    // The preferences are one shared instance, so a size left at the largest would carry over into
    // later tests. Going back also checks that the menu shrinks again.
    DisplayPreferences::instance().setTextSize(100);
    EXPECT_TRUE(waitUntil([&] { return fits(&why) && layer->content()->width() < grown; })) << why;
    layer->finish();
}

TEST_F(OverlaysTest, OverlayContentTakesItsLookFromTheTheme)
{
    Theme::instance().apply(lightThemeData());
    auto* drawer = new QWidget;
    auto* title = new QLabel(QStringLiteral("About"), drawer);
    setTextRole(title, TextRole::BodyLarge);
    auto* icon = new IconView(QStringLiteral("info"), &ThemeTokens::listText, 24, drawer);
    icon->move(0, 40);
    OverlayLayer* layer = stack->showDrawer(drawer);
    ASSERT_TRUE(waitUntil([&] { return drawer->geometry() == layer->contentGeometry(); }));
    EXPECT_EQ(title->palette().color(QPalette::WindowText).rgba(), lightThemeData().role(TextRole::BodyLarge).color.rgba());
    const QImage shot = icon->grab().toImage();
    bool tinted = false;
    // Smoothed edges blend the icon's colour with what is behind it, so a single fully opaque
    // pixel of the exact token colour is enough. Alpha is tested separately because rgb() leaves
    // it out. Both loops stop at the first match.
    for (int y = 0; y < shot.height() && !tinted; ++y)
        for (int x = 0; x < shot.width() && !tinted; ++x)
            tinted = shot.pixelColor(x, y).rgb() == lightThemeData().listText.rgb() && shot.pixelColor(x, y).alpha() == 255;
    EXPECT_TRUE(tinted);
    layer->finish();
}

TEST_F(OverlaysTest, TheProgressDialogStaysUntilTheCallerClosesIt)
{
    OverlayLayer* layer = buildProgressIndicator(host);
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::qWait(20);
    EXPECT_EQ(stack->count(), 1);
    layer->finish();
    // No events are processed between finish() and this check, so the layer has to leave the stack
    // within the call itself.
    EXPECT_EQ(stack->count(), 0);
}

}  // namespace
}  // namespace oravel
