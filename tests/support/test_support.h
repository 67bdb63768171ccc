#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <qcoro/qcorotask.h>

#include <functional>

namespace oravel::testing {

// Runs a task to completion on the test's event loop and returns its value.
template <class T>
T await(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

inline void await(QCoro::Task<>&& task)
{
    QCoro::waitFor(std::move(task));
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
