#include "test_support.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <qcoro/qcorosignal.h>

using namespace std::chrono_literals;
using oravel::testing::await;
using oravel::testing::AwaitTimedOut;

namespace {

// Opens when the test says so.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

QCoro::Task<int> nameChange(Gate* gate)
{
    co_await qCoro(gate, &Gate::opened);
    co_return 7;
}

Gate* gate = nullptr;  // read by the failure check, which may not touch locals

void awaitTheGate()
{
    try {
        await(nameChange(gate), 50ms);
    } catch (const AwaitTimedOut&) {
    }
}

TEST(Await, ReturnsTheValueOrRethrows)
{
    Gate open;
    QTimer::singleShot(0, &open, &Gate::opened);
    EXPECT_EQ(await(nameChange(&open)), 7);
    const auto failing = []() -> QCoro::Task<int> { throw std::runtime_error("broken"); co_return 0; };
    EXPECT_THROW(await(failing()), std::runtime_error);
}

TEST(Await, TaskStillRunningAtTheTimeOutFailsTheTest)
{
    Gate late;
    gate = &late;
    EXPECT_NONFATAL_FAILURE(awaitTheGate(), "did not finish within 50 ms");
    // Finishing after await gave up touches nothing await has freed.
    emit late.opened();
    QCoreApplication::processEvents();
    gate = nullptr;
}

}  // namespace

#include "await_test.moc"
