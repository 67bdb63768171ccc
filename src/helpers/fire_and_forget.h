#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <type_traits>
#include <utility>

namespace oravel {

namespace detail {

// Logs what a task nobody awaits threw; it would be lost with the task.
void logUnawaitedFailure(const QObject* owner, std::exception_ptr error);

template <class T, class Then>
QCoro::Task<> finishOwned(QCoro::Task<T> task, QPointer<QObject> owner, Then then)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            if (owner)
                then();
        } else {
            T value = co_await std::move(task);
            if (!owner)
                co_return;
            if constexpr (std::is_invocable_v<Then, T>)
                then(std::move(value));
            else
                then();
        }
    } catch (...) {
        logUnawaitedFailure(owner, std::current_exception());
    }
}

}  // namespace detail

// Starts work its owner (a screen or a view) does not await, as
// QCoro::connect(task, owner, then) does: `then` runs when the work ends,
// only if the owner still exists, with the work's value if it takes one.
// A failure is logged instead of vanishing with the task. The work itself
// still checks, after each wait, that what it touches exists.
template <class T, class Then>
void fireAndForget(QObject* owner, QCoro::Task<T>&& task, Then then)
{
    detail::finishOwned(std::move(task), QPointer<QObject>(owner), std::move(then));
}

template <class T>
void fireAndForget(QObject* owner, QCoro::Task<T>&& task)
{
    fireAndForget(owner, std::move(task), [] {});
}

}  // namespace oravel
