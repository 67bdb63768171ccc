#include "views/accessible_role.h"
#include "views/link_text_view.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

namespace oravel {
namespace {

QAccessibleActionInterface* actionsOf(QAccessibleInterface* iface)
{
    return iface ? iface->actionInterface() : nullptr;
}

TEST(AccessibleRoleTest, CheckableButtonAsPageTabKeepsNameStateAndPress)
{
    QToolButton button;
    button.setText(QStringLiteral("&Posts"));
    button.setCheckable(true);
    AccessibleRole::set(&button, QAccessible::PageTab);

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::PageTab);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Posts"));
    EXPECT_FALSE(iface->state().selected);

    QAccessibleActionInterface* actions = actionsOf(iface);
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(button.isChecked());
    EXPECT_TRUE(iface->state().selected);

    button.setEnabled(false);
    EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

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
    QCoreApplication::processEvents();
    EXPECT_EQ(card.opened, 1);

    QAccessibleActionInterface* plainActions = actionsOf(QAccessible::queryAccessibleInterface(&plain));
    EXPECT_TRUE(!plainActions || !plainActions->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

TEST(AccessibleLinkTextTest, EachSpanIsALinkChildThatFollowsAndRefreshesWithTheContent)
{
    LinkTextView view;
    view.resize(300, 200);
    const QString text = QStringLiteral("Seen by @Ana near (6.5, 3.3), see https://example.org/a");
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
        EXPECT_TRUE(view.rect().contains(link->rect().translated(-view.mapToGlobal(QPoint(0, 0)))))
            << expected[i].toStdString();
    }

    QSignalSpy tapped(&view, &LinkTextView::spanTapped);
    actionsOf(iface->child(2))->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped.front().front().value<LinkSpan>(), spans[2]);

    view.setContent(QStringLiteral("No links here"), {});
    EXPECT_EQ(iface->childCount(), 0);
    view.setContent(text, {spans[0]});
    ASSERT_EQ(iface->childCount(), 1);
    EXPECT_EQ(iface->child(0)->text(QAccessible::Name), QStringLiteral("@Ana"));
}

}  // namespace
}  // namespace oravel

#include "accessible_interfaces_test.moc"
