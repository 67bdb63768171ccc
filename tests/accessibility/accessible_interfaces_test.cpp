/*
 * Checks what a screen reader gets from the app's widgets: role, name, value, state, children and
 * actions, all read through QAccessibleInterface. A test builds its widgets directly, queries the
 * interface, then either changes the widget and reads the interface again or presses through the
 * action interface and looks at the widget. Several tests hold one interface pointer across such
 * changes, so the answers must follow the widget and not be a snapshot from the time of the query.
 */
#include "content/posts/views/author.h"
#include "helpers/locale_drop_down.h"
#include "platform/l10n/localization.h"
#include "views/accessible_role.h"
#include "views/expandable_panel.h"
#include "views/link_text_view.h"
#include "views/overlay_layer.h"
#include "views/overlay_stack.h"

#include <QAccessible>
#include <QAbstractItemView>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

namespace oravel {
namespace {

// A null interface gives null, just as an interface without actions does. Tests that must tell the
// two apart assert the interface first.
QAccessibleActionInterface* actionsOf(QAccessibleInterface* iface)
{
    return iface ? iface->actionInterface() : nullptr;
}

TEST(AccessibleRoleTest, CheckableButtonAsPageTabKeepsNameStateAndPress)
{
    QToolButton button;
    // The ampersand marks a mnemonic and must not be read out, so the name expected below is plain
    // Posts.
    button.setText(QStringLiteral("&Posts"));
    button.setCheckable(true);
    AccessibleRole::set(&button, QAccessible::PageTab);

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::PageTab);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Posts"));
    // For a tab the button's checked state is expected as selected. It is false here and true
    // after the press, through the same interface.
    EXPECT_FALSE(iface->state().selected);

    QAccessibleActionInterface* actions = actionsOf(iface);
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(button.isChecked());
    EXPECT_TRUE(iface->state().selected);

    // The action list has to follow the enabled state: the pointer fetched while the button was
    // enabled must stop offering press now.
    button.setEnabled(false);
    EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

// A widget that is no button but can be opened. AccessibleRole cannot know this type, so the slot
// has to be found by its name through the meta-object; that is why the class needs Q_OBJECT, and
// the file the .moc include at its end. The counter shows that a press arrived, and that it
// arrived once.
class Openable : public QWidget {
    Q_OBJECT
public:
    int opened = 0;
public slots:
    void activate() { ++opened; }
};

TEST(AccessibleRoleTest, WidgetWithActivateGetsPressAndOthersDoNot)
{
    Openable card;
    card.setAccessibleName(QStringLiteral("Lights over the coast"));
    AccessibleRole::set(&card, QAccessible::Grouping);
    QWidget plain;
    AccessibleRole::set(&plain, QAccessible::Grouping);

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&card);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Grouping);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Lights over the coast"));
    actionsOf(iface)->doAction(QAccessibleActionInterface::pressAction());
    // Lets a press that is queued rather than run at once reach the slot before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(card.opened, 1);

    QAccessibleActionInterface* plainActions = actionsOf(QAccessible::queryAccessibleInterface(&plain));
    // Two answers are accepted: no action interface at all, or one that does not list press. The
    // role is the same as the card's, so the difference comes from the slot alone.
    EXPECT_TRUE(!plainActions || !plainActions->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

// On Linux Qt reads a drop-down's chosen entry as its name; ours read
// their label, and the entry stays the value.
TEST(AccessibleDropDownTest, ReadsItsLabelAsNameAndTheChosenEntryAsValue)
{
    LocaleDropDown box;
    // With a single entry the step below would wrap onto itself and could not show the value
    // changing.
    ASSERT_GT(box.count(), 1);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::ComboBox);
    EXPECT_EQ(iface->text(QAccessible::Name), i18n("display.language"));
    EXPECT_EQ(iface->text(QAccessible::Value), box.currentText());

    // Moves to the next entry and wraps at the end: with 3 entries, index 2 goes to (2 + 1) % 3 =
    // 0. The value must move along while the name stays the label.
    box.setCurrentIndex((box.currentIndex() + 1) % box.count());
    EXPECT_EQ(iface->text(QAccessible::Value), box.currentText());
    EXPECT_EQ(iface->text(QAccessible::Name), i18n("display.language"));
    EXPECT_NE(iface->text(QAccessible::Name), iface->text(QAccessible::Value));

    // The entries stay reachable below it, and it opens as a drop-down does.
    ASSERT_EQ(iface->childCount(), 1);
    EXPECT_EQ(iface->child(0)->object(), box.view());
    EXPECT_EQ(iface->indexOfChild(iface->child(0)), 0);
    ASSERT_NE(actionsOf(iface), nullptr);
    EXPECT_TRUE(actionsOf(iface)->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
}

TEST(AccessibleAuthorTest, ReadsAsALinkNamedByTheMemberThatOpens)
{
    // Display name and username differ on purpose, so the name read below shows which of them was
    // taken.
    UserProfileSnippet snippet;
    snippet.id = QStringLiteral("member-1");
    snippet.username = QStringLiteral("sky_watcher");
    snippet.displayName = QStringLiteral("Sky Watcher");
    Author author(snippet);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&author);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Link);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Sky Watcher"));
    ASSERT_NE(actionsOf(iface), nullptr);
    EXPECT_TRUE(actionsOf(iface)->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

// Under a dialog or menu the page is out of reach of a reader, as it is of
// the pointer; the top overlay alone is reachable, and the page comes back.
TEST(AccessibleOverlayHostTest, OnlyTheTopOverlayIsReachableWhileOneIsOpen)
{
    QWidget host;
    auto* page = new QPushButton(&host);
    page->setAccessibleName(QStringLiteral("Comment actions"));
    auto* stack = new OverlayStack(&host);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&host);
    ASSERT_NE(iface, nullptr);
    // Asks for the children afresh on each call and maps them to their objects in order. Comparing
    // the result with a one-item list therefore proves both that the overlay is there and that
    // nothing else is.
    const auto reachable = [iface] {
        QList<QObject*> objects;
        for (int i = 0; i < iface->childCount(); ++i)
            objects.append(iface->child(i)->object());
        return objects;
    };
    // Tests membership and not equality, because the page is not the host's sole child: the
    // overlay stack is created under it too.
    EXPECT_TRUE(reachable().contains(page));

    OverlayLayer* menu = stack->showMenu(new QLabel(QStringLiteral("Report")), page);
    EXPECT_EQ(reachable(), QList<QObject*>{menu});
    EXPECT_EQ(menu->accessibleName(), QStringLiteral("Comment actions")) << "a menu is read by its opener's name";
    // The menu stays open beneath the dialog, yet drops out of the children like the page does.
    // Closing the dialog brings back the menu first, and closing the menu brings back the page.
    OverlayLayer* dialog = stack->showDialog(new QLabel(QStringLiteral("Report this response?")), false);
    EXPECT_EQ(reachable(), QList<QObject*>{dialog});
    EXPECT_EQ(iface->indexOfChild(QAccessible::queryAccessibleInterface(page)), -1);
    EXPECT_EQ(iface->indexOfChild(QAccessible::queryAccessibleInterface(dialog)), 0);

    stack->close(dialog);
    EXPECT_EQ(reachable(), QList<QObject*>{menu});
    stack->close(menu);
    EXPECT_TRUE(reachable().contains(page));
}

TEST(AccessibleExpandablePanelTest, HeaderIsAButtonNamedByItsTitleThatOpensAndCloses)
{
    ExpandablePanel panel(QStringLiteral("View replies (2)"), new QLabel(QStringLiteral("A reply")));
    auto* header = panel.findChild<QWidget*>(QStringLiteral("expandableHeader"));
    ASSERT_NE(header, nullptr);
    // StrongFocus takes the focus by Tab as well as by click, which the keyboard needs to reach
    // the header.
    EXPECT_EQ(header->focusPolicy(), Qt::StrongFocus);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(header);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("View replies (2)"));

    actionsOf(iface)->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.isExpanded());
    // Renamed while open: the name must come from the current title, and the second press must
    // still close the panel.
    panel.setTitle(QStringLiteral("Hide replies"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Hide replies"));
    actionsOf(iface)->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel.isExpanded());
}

TEST(AccessibleLinkTextTest, EachSpanIsALinkChildThatFollowsAndRefreshesWithTheContent)
{
    LinkTextView view;
    view.resize(300, 200);
    const QString text = QStringLiteral("Seen by @Ana near (6.5, 3.3), see https://example.org/a");
    // A span is start, length, kind and value. In this text @Ana starts at 8 and is 4 long, the
    // coordinate covers 18 to 27, and the address runs from 34 for 21 characters to the end at 55.
    // The value may differ from the text shown, as Ana does from @Ana; the names expected below
    // are the shown text. Changing the text means counting these offsets again.
    const QList<LinkSpan> spans{{8, 4, QStringLiteral("userTag"), QStringLiteral("Ana")},
                                {18, 10, QStringLiteral("coordinate"), QStringLiteral("6.5,3.3")},
                                {34, 21, QStringLiteral("url"), QStringLiteral("https://example.org/a")}};
    view.setContent(text, spans);
    view.show();

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), text);
    ASSERT_EQ(iface->childCount(), 3);
    const QStringList expected{QStringLiteral("@Ana"), QStringLiteral("(6.5, 3.3)"),
                               QStringLiteral("https://example.org/a")};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* link = iface->child(i);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->role(), QAccessible::Link);
        EXPECT_EQ(link->text(QAccessible::Name), expected[i]);
        EXPECT_EQ(link->parent(), iface);
        EXPECT_EQ(iface->indexOfChild(link), i);
        // The link's rectangle is in screen coordinates, so the view's own screen position is
        // subtracted first. With the view at (100, 50), a link at (110, 60) becomes (10, 10),
        // which can be compared with the view's rectangle.
        EXPECT_TRUE(view.rect().contains(link->rect().translated(-view.mapToGlobal(QPoint(0, 0)))))
            << expected[i].toStdString();
    }

    QSignalSpy tapped(&view, &LinkTextView::spanTapped);
    actionsOf(iface->child(2))->doAction(QAccessibleActionInterface::pressAction());
    // No events are run in between, so the signal has to be emitted within doAction itself. Its
    // first argument must equal the span at the pressed child's index.
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped.front().front().value<LinkSpan>(), spans[2]);

    // New content must drop the old link children: the count goes from 3 to 0, then to 1, and the
    // child at index 0 has to read from the new spans.
    view.setContent(QStringLiteral("No links here"), {});
    EXPECT_EQ(iface->childCount(), 0);
    view.setContent(text, {spans[0]});
    ASSERT_EQ(iface->childCount(), 1);
    EXPECT_EQ(iface->child(0)->text(QAccessible::Name), QStringLiteral("@Ana"));
}

}  // namespace
}  // namespace oravel

#include "accessible_interfaces_test.moc"
