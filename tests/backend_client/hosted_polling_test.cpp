#include "platform/backend/backend_connection.h"
#include "platform/backend/change_feed.h"
#include "platform/system/user_presence.h"
#include "test_support.h"

#include <QWindow>

#include <gtest/gtest.h>

using namespace oravel;
using oravel::testing::waitUntil;

namespace {

// A hosted project's live lists re-run on a clock. The schedule here is the
// real one scaled down (present 40 ms, away 1 s after 1 s without input) and
// the presence is the real one, watching a real window, on a clock the test
// moves by hand.
class HostedPolling : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection_.connectTo(BackendEndpoints::forHostedProject(QStringLiteral("proj"), QStringLiteral("key"),
                                                                 QStringLiteral("1:123:ios:ab")));
        feed_.setHostedPolling({40, 1000, 1000}, &presence_);
        QObject::connect(&feed_, &ChangeFeed::changed, [this] { ++runs_; });
    }

    qint64 now_ = 0;
    BackendConnection connection_;
    UserPresence presence_{1000, [this] { return now_; }};
    ChangeFeed feed_{connection_};
    QWindow window_;
    int runs_ = 0;
};

TEST_F(HostedPolling, RunsOnlyWhileAWindowIsShown)
{
    feed_.acquire();
    QTest::qWait(200);
    EXPECT_EQ(runs_, 0);
    EXPECT_FALSE(feed_.hostedInterval().has_value());

    window_.show();
    ASSERT_TRUE(waitUntil([&] { return runs_ >= 1; }));  // shown: fresh results at once
    EXPECT_EQ(feed_.hostedInterval(), 40);
    ASSERT_TRUE(waitUntil([&] { return runs_ >= 4; }));

    window_.hide();
    ASSERT_TRUE(waitUntil([&] { return !feed_.hostedInterval().has_value(); }));
    const int hidden = runs_;
    QTest::qWait(200);
    EXPECT_EQ(runs_, hidden);

    window_.showMinimized();
    QTest::qWait(200);
    EXPECT_EQ(runs_, hidden);  // a minimised window is not seen either
    feed_.release();
}

TEST_F(HostedPolling, BacksOffWhenTheMemberIsAwayAndReturnsAtOnceOnInput)
{
    window_.show();
    feed_.acquire();
    ASSERT_TRUE(waitUntil([&] { return runs_ >= 2; }));

    now_ += 1000;  // no input for the whole away time
    const int beforeAway = runs_;
    ASSERT_TRUE(waitUntil([&] { return runs_ > beforeAway; }));  // the run already planned
    EXPECT_EQ(feed_.hostedInterval(), 1000);
    const int away = runs_;
    QTest::qWait(300);
    EXPECT_EQ(runs_, away);

    QTest::keyClick(&window_, Qt::Key_A);
    EXPECT_EQ(runs_, away + 1);  // back at the keys: re-run now
    EXPECT_EQ(feed_.hostedInterval(), 40);
    ASSERT_TRUE(waitUntil([&] { return runs_ >= away + 3; }));

    // Input while present changes nothing: no extra runs.
    const int present = runs_;
    QTest::keyClick(&window_, Qt::Key_B);
    EXPECT_EQ(runs_, present);
    feed_.release();
    const int released = runs_;
    QTest::qWait(200);
    EXPECT_EQ(runs_, released);
}

}  // namespace
