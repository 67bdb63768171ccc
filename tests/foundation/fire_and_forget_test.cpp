/*
 * Checks that work started without anyone awaiting it still reports back properly. Each test
 * starts a coroutine that waits on a gate, opens the gate with a word, and lets the event loop run
 * until the effect shows. The three outcomes are a value handed to a living owner, a result
 * dropped because the owner is gone, and a failure written to the log.
 */
#include "helpers/fire_and_forget.h"

#include "platform/log/log_printer.h"
#include "platform/log/named_logger.h"
#include "test_support.h"

#include <QLabel>
#include <QObject>

#include <gtest/gtest.h>

#include <qcoro/qcorosignal.h>

#include <memory>
#include <stdexcept>

using namespace oravel;
using oravel::testing::waitUntil;

namespace {

// Lets work through with a word when the test says so.
class Gate : public QObject {
    Q_OBJECT
public:
    void open(const QString& word) { emit opened(word); }
signals:
    void opened(const QString& word);
};

// Work that ends when the gate opens, with its word, or throws when the word
// is "fail". Counts how many such tasks have ended.
int ended = 0;

QCoro::Task<QString> untilNamed(Gate* gate)
{
    // The signal is not remembered, so the work has to be waiting here before the gate opens.
    const QString word = co_await qCoro(gate, &Gate::opened);
    // Counted before the throw, so that failed work is seen to end as well.
    ++ended;
    if (word == QStringLiteral("fail"))
        throw std::runtime_error("the server refused");
    co_return word;
}

class FireAndForget : public ::testing::Test {
protected:
    void SetUp() override
    {
        ended = 0;
        // The printer outlives this call and points to the fixture, so TearDown has to take it
        // away again. Records from other loggers are left out to keep the counts exact.
        NamedLogger::setPrinter([this](const LogRecord& record) {
            if (record.loggerName == QStringLiteral("Work"))
                logged << record.message;
        });
    }
    void TearDown() override { NamedLogger::resetPrinter(); }

    Gate gate;
    QStringList logged;
};

TEST_F(FireAndForget, HandsTheValueToTheOwnerWhenTheWorkEnds)
{
    QLabel owner;
    fireAndForget(&owner, untilNamed(&gate), [&](const QString& name) { owner.setText(name); });
    // Nothing may arrive before the gate opens.
    EXPECT_TRUE(owner.text().isEmpty());
    gate.open(QStringLiteral("done"));
    EXPECT_TRUE(waitUntil([&] { return owner.text() == QStringLiteral("done"); }));

    bool told = false;
    fireAndForget(&owner, untilNamed(&gate), [&] { told = true; });  // a step that needs no value
    gate.open(QStringLiteral("again"));
    EXPECT_TRUE(waitUntil([&] { return told; }));
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(FireAndForget, WorkOutlivingItsOwnerEndsWithoutTouchingIt)
{
    auto owner = std::make_unique<QLabel>();
    bool touched = false;
    fireAndForget(owner.get(), untilNamed(&gate), [&, label = owner.get()](const QString& name) {
        touched = true;
        label->setText(name);  // would use freed memory if it ran
    });
    owner.reset();
    gate.open(QStringLiteral("late"));
    // Waits for the work and not for the callback, because the callback is expected never to run.
    EXPECT_TRUE(waitUntil([] { return ended == 1; }));
    EXPECT_FALSE(touched);
}

TEST_F(FireAndForget, FailureIsLoggedWithItsOwnerInsteadOfLost)
{
    QLabel owner;
    bool touched = false;
    fireAndForget(&owner, untilNamed(&gate), [&] { touched = true; });
    gate.open(QStringLiteral("fail"));
    EXPECT_TRUE(waitUntil([] { return ended == 1; }));
    EXPECT_FALSE(touched);
    ASSERT_EQ(logged.size(), 1);
    // The message names the class of the owner and carries the text of the exception.
    EXPECT_EQ(logged.front(), QStringLiteral("Work started by QLabel failed: the server refused"));
}

}  // namespace

#include "fire_and_forget_test.moc"
