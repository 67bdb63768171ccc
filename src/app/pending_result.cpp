/*
 * Stores the first value and resumes the coroutines waiting for it.
 */
#include "app/pending_result.h"

#include <utility>

namespace oravel {

void PendingResult::complete(const QVariant& value)
{
    if (completed_)
        return;
    completed_ = true;
    value_ = value;
    // The waiters are moved out first, so the loop does not walk a member that resumed code could
    // change.
    for (std::coroutine_handle<> waiter : std::exchange(waiters_, {}))
        waiter.resume();
}

QCoro::Task<QVariant> PendingResult::wait(std::shared_ptr<PendingResult> result)
{
    const QVariant value = co_await Awaiter{result.get()};
    co_return value;
}

}  // namespace oravel
