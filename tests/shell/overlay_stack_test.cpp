/*
 * Checks that the result of an overlay reaches each waiter once, however the overlay closes, and
 * that closing it leaves the pages underneath alone. A test opens a layer, starts watch() on it,
 * closes it in some way and then reads the Delivery that the coroutine filled in. The coroutine
 * writes through a plain pointer, so the Delivery has to stay alive for as long as the layer can
 * still finish.
 */
#include "shell_fixture.h"

#include "app/app.h"
#include "app/router.h"
#include "app/routes.h"
#include "views/overlay_stack.h"
#include "views/popup_menu.h"

#include "test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace oravel::testing {
namespace {

// How often an overlay's result reached one waiter, and with what.
struct Delivery {
    // Tells a layer closed without a result from one still open, since the value is invalid in
    // both cases.
    int count = 0;
    QVariant value;
};

// A QCoro task starts running as soon as it is called, so the waiter is already in place when
// watch() returns. On a finished layer it runs through to the end within the call.
QCoro::Task<> watch(OverlayLayer* layer, Delivery* delivery)
{
    // The value is stored before the count goes up, so a count of 1 means that the value is there.
    delivery->value = co_await layer->result();
    ++delivery->count;
}

class OverlayStackTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A page pushed over home, so a close that wrongly reaches the pages shows.
        router().open(Routes::sideDrawer());
        // Home and the page just pushed: the page counts expected in the tests start from these
        // two.
        ASSERT_EQ(router().pageCount(), 2);
    }

    OverlayStack& stack() const { return app->overlays(); }

    // Shows a dialog with a text field that has the focus, so keys can be sent where a typing user
    // would send them. A dismissible dialog gives way to Escape, Alt+Left and a tap outside; one
    // that is not holds against them.
    OverlayLayer* openDialog(bool dismissible)
    {
        auto* content = new QWidget;
        auto* field = new QLineEdit(content);
        field->setObjectName(QStringLiteral("field"));
        field->setGeometry(16, 16, 200, 32);
        content->setMinimumSize(280, 120);
        OverlayLayer* layer = stack().showDialog(content, dismissible);
        field->setFocus();
        return layer;
    }
};

TEST_F(OverlayStackTest, EachWayOfClosingDeliversOneResultOnce)
{
    const struct {
        const char* name;
        std::function<void(OverlayLayer*)> close;
        // An empty value stands for an overlay closed without a choice, which the waiter sees as
        // an invalid QVariant.
        QVariant value;
        // Closing only the overlay leaves the 2 pages. "go" drops down to 1, and "push" adds one
        // to make 3.
        int pagesAfter;
    } cases[] = {
        {"finish", [](OverlayLayer* l) { l->finish(QStringLiteral("chosen")); }, QStringLiteral("chosen"), 2},
        {"router pop", [this](OverlayLayer*) { router().pop(QStringLiteral("popped")); }, QStringLiteral("popped"), 2},
        {"Escape", [](OverlayLayer* l) { QTest::keyClick(l->findChild<QLineEdit*>(), Qt::Key_Escape); }, {}, 2},
        {"Alt+Left", [](OverlayLayer* l) { QTest::keyClick(l->findChild<QLineEdit*>(), Qt::Key_Left, Qt::AltModifier); }, {}, 2},
        {"tap outside", [](OverlayLayer* l) { QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(2, 2)); }, {}, 2},
        {"go", [this](OverlayLayer*) { router().go(Routes::myPosts()); }, {}, 1},
        {"push", [this](OverlayLayer*) { router().open(Routes::sideDrawer()); }, {}, 3},
    };
    for (const auto& c : cases) {
        // The row before may have left 3 pages or 1, so the pile is brought back to 2, by popping
        // or by opening the page again.
        while (router().pageCount() > 2)
            router().pop();
        if (router().pageCount() < 2)
            router().open(Routes::sideDrawer());
        OverlayLayer* layer = openDialog(true);
        // Becomes null when the layer is deleted, which the plain pointer cannot show.
        QPointer<OverlayLayer> guard(layer);
        // Two waiters on one layer, because the result has to reach both of them, not just the
        // first.
        Delivery early, alsoEarly;
        auto first = watch(layer, &early);
        auto second = watch(layer, &alsoEarly);
        ASSERT_EQ(stack().count(), 1) << c.name;

        c.close(layer);
        // No events are processed between the close and this check, so the delivery has to happen
        // during the close itself.
        EXPECT_EQ(early.count, 1) << c.name;
        EXPECT_EQ(alsoEarly.count, 1) << c.name;
        EXPECT_EQ(early.value, c.value) << c.name;
        EXPECT_EQ(stack().count(), 0) << c.name;
        EXPECT_EQ(router().pageCount(), c.pagesAfter) << c.name;

        // Closing again reaches nothing; a late waiter gets the same value.
        ASSERT_TRUE(guard) << c.name;  // deleted on a later turn
        EXPECT_TRUE(layer->isFinished());
        layer->finish(QStringLiteral("again"));
        // A layer that has already finished is refused, and the value it closed with stays as it
        // was.
        EXPECT_FALSE(stack().close(layer, QStringLiteral("again")));
        Delivery late;
        auto third = watch(layer, &late);
        EXPECT_EQ(late.count, 1) << c.name;
        EXPECT_EQ(late.value, c.value) << c.name;
        EXPECT_EQ(early.count, 1) << c.name;
        // Runs the event loop until the layer is really gone, so the next row does not start with
        // an old one still waiting for deletion.
        EXPECT_TRUE(waitUntil([&] { return !guard; })) << c.name;
    }
}

TEST_F(OverlayStackTest, AModalDialogKeepsEveryWayBackFromThePageUnderIt)
{
    OverlayLayer* layer = openDialog(false);
    Delivery delivery;
    auto watching = watch(layer, &delivery);
    QLineEdit* field = layer->findChild<QLineEdit*>();
    // The keys are tried from the field and also on the layer itself, followed by a tap beside the
    // dialog and the router's own way back.
    QTest::keyClick(field, Qt::Key_Escape);
    QTest::keyClick(field, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(layer, Qt::Key_Escape);
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(router().back());
    // Gives a close that was merely put off the chance to happen before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(delivery.count, 0);
    EXPECT_EQ(stack().count(), 1);
    EXPECT_EQ(router().pageCount(), 2);

    // Only its own means (here the router's pop, as a button would) close it.
    EXPECT_TRUE(router().pop(QStringLiteral("done")));
    EXPECT_EQ(delivery.count, 1);
    EXPECT_EQ(delivery.value, QVariant(QStringLiteral("done")));
    EXPECT_EQ(router().pageCount(), 2);
}

TEST_F(OverlayStackTest, GoingBackClosesOverlaysTopFirstThenPages)
{
    QWidget* page = router().currentPage();
    // The sheet goes up first and the menu after it, so the menu is on top and must be the first
    // to close.
    OverlayLayer* sheet = stack().showBottomSheet(new QLabel(QStringLiteral("form")), stack().formSheetHeight());
    auto* menu = new PopupMenu;
    menu->addItem(QStringLiteral("Report"));
    OverlayLayer* menuLayer = menu->popup(page);
    Delivery sheetDelivery, menuDelivery;
    auto a = watch(sheet, &sheetDelivery);
    auto b = watch(menuLayer, &menuDelivery);
    ASSERT_EQ(stack().top(), menuLayer);

    // Each call removes one thing: the menu, then the sheet, then the pushed page. The fourth
    // finds only home and returns false.
    EXPECT_TRUE(router().back());
    EXPECT_EQ(menuDelivery.count, 1);
    EXPECT_EQ(sheetDelivery.count, 0);
    EXPECT_EQ(stack().top(), sheet);
    EXPECT_TRUE(router().back());
    EXPECT_EQ(sheetDelivery.count, 1);
    EXPECT_EQ(router().pageCount(), 2);
    EXPECT_TRUE(router().back());
    EXPECT_EQ(router().pageCount(), 1);
    EXPECT_FALSE(router().back());  // the first page stays
    EXPECT_EQ(router().pageCount(), 1);
}

TEST_F(OverlayStackTest, AnOverlayDestroyedWhileOpenDeliversNothingOnce)
{
    OverlayLayer* layer = openDialog(false);
    Delivery delivery;
    auto watching = watch(layer, &delivery);
    // Deleted without being closed first. The waiter still has to be resumed, with an invalid
    // value, or its coroutine would wait for good.
    delete layer;
    EXPECT_EQ(delivery.count, 1);
    EXPECT_FALSE(delivery.value.isValid());
    EXPECT_EQ(stack().count(), 0);

    // A window of its own, gone with its overlays open.
    auto other = std::make_unique<QWidget>();
    other->resize(300, 300);
    other->show();
    // This stack belongs to a plain widget outside the app, so its overlay is not in the count
    // that stack() gives.
    OverlayLayer* mine = OverlayStack::of(other.get()).showDialog(new QLabel(QStringLiteral("x")), false);
    Delivery gone;
    auto watchingGone = watch(mine, &gone);
    // Destroys the window together with the overlay in it. The waiter has to hear of that once, as
    // with a layer deleted directly.
    other.reset();
    EXPECT_EQ(gone.count, 1);
    EXPECT_FALSE(gone.value.isValid());
}

}  // namespace
}  // namespace oravel::testing
