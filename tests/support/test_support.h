#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace oravel::testing {

// Thrown by await when the task did not finish in time; the test has
// already been marked as failed.
class AwaitTimedOut : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::chrono::milliseconds awaitTimeout{30000};

namespace detail {

template <class T>
struct AwaitState {
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    QEventLoop* loop = nullptr;
};

// Shares its state with await, so a task that finishes after await gave up
// writes into live memory.
template <class T>
QCoro::Task<> runAwaited(QCoro::Task<T> task, std::shared_ptr<AwaitState<T>> state)
{
    try {
        state->result.emplace(co_await std::move(task));
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    if (state->loop)
        state->loop->quit();
}

}  // namespace detail

// Runs a task to completion on a nested event loop and returns its value or
// rethrows its exception. (QCoro::waitFor never returns when the task throws.)
// A task still running after the time-out fails the test instead of hanging it.
template <class T>
T await(QCoro::Task<T>&& task, std::chrono::milliseconds timeout = awaitTimeout)
{
    auto state = std::make_shared<detail::AwaitState<T>>();
    detail::runAwaited(std::move(task), state);
    if (!state->done) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        state->loop = &loop;
        timer.start(timeout);
        loop.exec();
        state->loop = nullptr;
    }
    if (!state->done) {
        const std::string message =
            "an awaited task did not finish within " + std::to_string(timeout.count()) + " ms";
        ADD_FAILURE() << message;
        throw AwaitTimedOut(message);
    }
    if (state->error)
        std::rethrow_exception(state->error);
    return std::move(*state->result);
}

inline void await(QCoro::Task<>&& task, std::chrono::milliseconds timeout = awaitTimeout)
{
    auto wrapped = [](QCoro::Task<> inner) -> QCoro::Task<bool> {
        co_await std::move(inner);
        co_return true;
    };
    await(wrapped(std::move(task)), timeout);
}

// Processes events until the condition holds or the time runs out.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

// The private folder this test process keeps its preferences in.
QString configDir();

}  // namespace oravel::testing
