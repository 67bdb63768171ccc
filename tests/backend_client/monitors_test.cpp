/*
 * Checks two network monitors. One reports whether the backend answers and is driven by stopping
 * and restarting an in-process backend; the other lists the kinds of interface the machine has,
 * and its result must be non-empty and agree with the monitor's remembered state.
 */
#include "backend_fixture.h"

#include "platform/backend/internet_reachability.h"
#include "platform/system/connectivity_monitor.h"
#include "test_support.h"

using namespace oravel;
using oravel::testing::await;
using oravel::testing::waitUntil;

namespace {

class Monitors : public oravel::testing::BackendFixture {};

TEST_F(Monitors, ReachabilityFollowsTheBackend)
{
    if (isExternal())
        GTEST_SKIP() << "needs the in-process backend to stop and start it";
    InternetReachability reachability(*connection_);
    QList<bool> statuses;
    QObject::connect(&reachability, &InternetReachability::statusChanged, [&](bool up) { statuses << up; });
    reachability.subscribe();
    // The first report must land before the backend stops, or the sequence checked below would
    // lack its leading true.
    ASSERT_TRUE(waitUntil([&] { return statuses.size() == 1; }));
    EXPECT_TRUE(statuses[0]);

    embedded()->stop();
    // A probe resolves to the fresh answer and also emits the change, so stop and restart append
    // false and then true.
    EXPECT_FALSE(await(reachability.probe()));
    embedded()->restart();
    EXPECT_TRUE(await(reachability.probe()));
    EXPECT_EQ(statuses, (QList<bool>{true, false, true}));

    // Probing again with nothing changed reports nothing new.
    await(reachability.probe());
    EXPECT_EQ(statuses.size(), 3);
}

TEST(ConnectivityMonitor, AnswersWithKindsOfInterfacesOrNone)
{
    ConnectivityMonitor monitor;
    const auto result = await(monitor.checkConnectivity());
    ASSERT_FALSE(result.isEmpty());
    // "None" never appears beside a real kind.
    if (result.contains(ConnectivityMonitor::Kind::None))
        EXPECT_EQ(result.size(), 1);
    EXPECT_EQ(monitor.current(), result);
    EXPECT_EQ(ConnectivityMonitor::kindName(ConnectivityMonitor::Kind::Wifi), QStringLiteral("wifi"));
}

}  // namespace
