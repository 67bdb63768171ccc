// Locations from outside the app: a path on the command line or an "oravel:"
// link opens one of the four entry points over home, and a second start
// hands its location to the running app over the per-user socket.
#include "shell_fixture.h"

#include "app/app.h"
#include "app/navigator_key.h"
#include "app/outside_location.h"
#include "app/router.h"
#include "app/single_instance.h"
#include "content/posts/pages/post_by_id_page.h"
#include "side_drawer/side_drawer.h"

#include "test_support.h"

#include <QSignalSpy>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using testing::waitUntil;

TEST(OutsideLocations, OnlyTheEntryPointsAreTakenFromPathsAndLinks)
{
    const struct {
        const char* argument;
        std::optional<QString> location;
    } cases[] = {
        {"/post/p1", QStringLiteral("/post/p1")},
        {"oravel://post/p1", QStringLiteral("/post/p1")},
        {"oravel:/post/p1", QStringLiteral("/post/p1")},
        {"ORAVEL://side-drawer/", QStringLiteral("/side-drawer")},
        {"oravel:post-form-for-stories", QStringLiteral("/post-form-for-stories")},
        {"/post-form-for-news", QStringLiteral("/post-form-for-news")},
        {"/post/p1?x=1", std::nullopt},
        {"/post/", std::nullopt},
        {"/post/p1/edit", std::nullopt},
        {"/private-profile", std::nullopt},
        {"/verify-email", std::nullopt},
        {"https://example.org/post/p1", std::nullopt},
        {"oravel://private-profile", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutsideLocation::parse(QString::fromUtf8(c.argument)), c.location) << c.argument;

    EXPECT_EQ(OutsideLocation::fromArguments({"oravel"}), QString()) << "no location: home";
    EXPECT_EQ(OutsideLocation::fromArguments({"oravel", "--reverse", "oravel://post/p9"}), QStringLiteral("/post/p9"))
        << "options are passed over";
    EXPECT_EQ(OutsideLocation::fromArguments({"oravel", "oravel://post/p9"}), QStringLiteral("/post/p9"));
    EXPECT_EQ(OutsideLocation::fromArguments({"oravel", "/choose-username"}), std::nullopt);
}

class OutsideLocationTest : public testing::ShellTest {};

// Asked for before the app is there, the location opens once it is, over home.
TEST_F(OutsideLocationTest, ALocationFromTheCommandLineOpensOverHome)
{
    NavigatorKey::root().attach(nullptr);
    OutsideLocation::request(QStringLiteral("/side-drawer"));
    auto* started = place(new App(NavigatorKey::root()));
    EXPECT_EQ(started->router().location(), QStringLiteral("/side-drawer"));
    EXPECT_EQ(started->router().pageCount(), 2) << "home lies under it";

    OutsideLocation::request(QStringLiteral("/post/p1"));
    EXPECT_EQ(started->router().location(), QStringLiteral("/post/p1"));
    EXPECT_TRUE(qobject_cast<PostByIdPage*>(started->router().currentPage()));
}

// A second start hands its location to the running one and is told it was taken.
TEST_F(OutsideLocationTest, ASecondStartHandsItsLocationToTheRunningApp)
{
    const QString name = QStringLiteral("oravel-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    SingleInstance running(name);
    ASSERT_TRUE(running.listen());
    QSignalSpy received(&running, &SingleInstance::locationReceived);

    bool delivered = false;
    QThread* second = QThread::create([&] { delivered = SingleInstance(name).handOff(QStringLiteral("/post/p1")); });
    second->start();
    ASSERT_TRUE(waitUntil([&] { return received.count() == 1; }));
    EXPECT_EQ(received.first().first().toString(), QStringLiteral("/post/p1"));
    ASSERT_TRUE(waitUntil([&] { return second->isFinished(); }));
    delete second;
    EXPECT_TRUE(delivered);

    // With nobody running, a start hands nothing off and becomes the running one.
    const QString free = name + QStringLiteral("-free");
    EXPECT_FALSE(SingleInstance(free).handOff(QString()));
    SingleInstance first(free);
    EXPECT_TRUE(first.listen());
}

}  // namespace
}  // namespace oravel
