#include "app/app.h"
#include "app/navigator_key.h"
#include "app/router.h"
#include "content/posts/pages/post_stream.h"
#include "content/posts/pages/post_stream_page.h"
#include "content/posts/views/post_card.h"
#include "core/write.h"
#include "platform/log/named_logger.h"
#include "theme/theme.h"
#include "views/focus_ring.h"
#include "views/tabs.h"
#include "views/top_bar.h"

#include "app_services.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using core::Value;
using core::ValueMap;
using testing::waitUntil;

ValueMap postFields(int i)
{
    const ValueMap author{{"id", Value::string("member-1")},
                          {"username", Value::string("watcher")},
                          {"displayName", Value::string("Night Watcher")}};
    const QDateTime published(QDate(2026, 11, 1), QTime(10, 0).addSecs(i * 60), QTimeZone::utc());
    return {{"author", Value::map(author)},
            {"title", Value::string(QStringLiteral("Sighting %1").arg(i))},
            {"body", Value::string(QStringLiteral("Lights over the ridge, see https://example.org/%1 for more").arg(i))},
            {"category", Value::string(QStringLiteral("story"))},
            {"status", Value::string(QStringLiteral("published"))},
            {"datePublished", Value::timestamp(core::Timestamp::fromDateTime(published))}};
}

// Where a control sits in reading order: the top bar, then card n, then the tab bar.
struct Place {
    int region = -1;  // 0 top bar, 1 list, 2 tab bar
    int card = -1;
    bool operator<=(const Place& o) const { return region != o.region ? region < o.region : card <= o.card; }
};

class HomeFocusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FocusRing::install();
        Theme::instance().apply(lightThemeData());
        app_ = std::make_unique<App>(key_);
        key_.attach(&app_->router());
        app_->resize(480, 720);
        app_->show();
        QApplication::setActiveWindow(app_.get());
    }

    void TearDown() override
    {
        app_.reset();
        NamedLogger::resetPrinter();
    }

    Place placeOf(QWidget* widget, Tabs* tabs, PostStreamPage* page) const
    {
        for (QWidget* up = widget; up; up = up->parentWidget()) {
            if (qobject_cast<TopBar*>(up))
                return {0, -1};
            if (auto* card = qobject_cast<PostCard*>(up))
                return {1, int(page->stream()->cards().indexOf(card))};
            if (up == tabs->tabBar())
                return {2, -1};
        }
        return {};
    }

    testing::AppServices services_;
    NavigatorKey key_;
    std::unique_ptr<App> app_;
};

TEST_F(HomeFocusTest, TabFollowsReadingOrderWithAVisibleRingOnEveryStop)
{
    for (int i = 0; i < 3; ++i)
        services_.seed(QStringLiteral("posts/post-%1").arg(i), postFields(i));
    app_->router().go(QStringLiteral("/posts"));
    QWidget* current = app_->router().currentPage();
    auto* tabs = qobject_cast<Tabs*>(current) ? qobject_cast<Tabs*>(current) : current->findChild<Tabs*>();
    ASSERT_NE(tabs, nullptr);
    auto* page = tabs->findChild<PostStreamPage*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->stream() && page->stream()->count() == 3; }));

    // The home screen holds the focus until the first Tab, which goes to the
    // first control of the top bar.
    EXPECT_EQ(QApplication::focusWidget(), tabs);
    ASSERT_GE(tabs->readingOrder().size(), 3 * 2 + 2);
    // A body's links are stops inside the body, so a body may keep the
    // focus for more than one press: walk until the tab bar. Its tabs are one
    // stop, as page tabs are; the arrow keys move between them.
    QList<QWidget*> visited;
    for (int press = 0; press < 100 && !tabs->tabBar()->isAncestorOf(QApplication::focusWidget()); ++press) {
        QWidget* from = QApplication::focusWidget() ? QApplication::focusWidget() : app_.get();
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr) << "press " << press;
        if (visited.isEmpty() || visited.back() != now)
            visited.append(now);
        // Nothing invisible: the control is shown, has a size and a name,
        // and the ring surrounds it.
        EXPECT_TRUE(now->isVisible()) << now->metaObject()->className();
        EXPECT_FALSE(now->size().isEmpty()) << now->metaObject()->className();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(now);
        ASSERT_NE(accessible, nullptr);
        const QString name = accessible->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << now->metaObject()->className() << " " << now->objectName().toStdString();
        FocusRing* ring = FocusRing::current();
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->isVisible());
        EXPECT_EQ(ring->target(), now);
        EXPECT_TRUE(ring->geometry().contains(now->geometry())) << now->metaObject()->className();
    }

    // Each press moved on, top bar first, then the cards in order, then the tab bar.
    std::vector<Place> places;
    for (QWidget* widget : visited)
        places.push_back(placeOf(widget, tabs, page));
    for (size_t i = 0; i < places.size(); ++i)
        EXPECT_NE(places[i].region, -1) << "stop " << i << " " << visited[int(i)]->metaObject()->className();
    for (size_t i = 1; i < places.size(); ++i)
        EXPECT_TRUE(places[i - 1] <= places[i]) << "stop " << i << " goes back: " << visited[int(i)]->metaObject()->className() << " "
                                                << visited[int(i)]->objectName().toStdString() << " in " << places[i].region << "/"
                                                << places[i].card << " after " << places[i - 1].region << "/" << places[i - 1].card;
    EXPECT_EQ(places.front().region, 0);
    EXPECT_EQ(places.back().region, 2);
    QSet<int> cardsVisited;
    for (const Place& place : places)
        if (place.region == 1)
            cardsVisited.insert(place.card);
    EXPECT_EQ(cardsVisited.size(), 3);
    const QList<QWidget*> expected = tabs->readingOrder();
    EXPECT_EQ(QSet<QWidget*>(visited.begin(), visited.end()), QSet<QWidget*>(expected.begin(), expected.end()));
    EXPECT_EQ(visited.back(), tabs->tabButton(Tabs::Tab::Posts));
    QTest::keyClick(visited.back(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), tabs->tabButton(Tabs::Tab::MyPosts));
    EXPECT_EQ(FocusRing::current()->target(), tabs->tabButton(Tabs::Tab::MyPosts));
    // The arrow also opened that tab; Tab from the tab bar starts over at its top bar.
    EXPECT_EQ(tabs->currentTab(), Tabs::Tab::MyPosts);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), tabs->readingOrder().front());

    // Mouse focus shows no ring.
    QWidget* last = QApplication::focusWidget();
    last->clearFocus();
    last->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(FocusRing::current()->isVisible());
}

}  // namespace
}  // namespace oravel
