#pragma once

#include <QVariant>

#include <coroutine>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

namespace oravel {

// The value a pushed page or an open overlay is closed with. The first
// complete() wins; every waiter, early or late, gets that one value.
// Waiters resume inside complete(), so its caller finishes its own
// bookkeeping first.
class PendingResult {
public:
    bool isCompleted() const { return completed_; }
    const QVariant& value() const { return value_; }

    void complete(const QVariant& value = {});

    // Completes with the value; the result is kept alive while anyone waits.
    static QCoro::Task<QVariant> wait(std::shared_ptr<PendingResult> result);

private:
    struct Awaiter {
        PendingResult* result;
        bool await_ready() const noexcept { return result->completed_; }
        void await_suspend(std::coroutine_handle<> waiter) { result->waiters_.push_back(waiter); }
        QVariant await_resume() const { return result->value_; }
    };

    bool completed_ = false;
    QVariant value_;
    std::vector<std::coroutine_handle<>> waiters_;
};

}  // namespace oravel
