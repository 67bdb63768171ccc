/*
 * Adds one to a post's view or report counter in a detached task, so callers return without a
 * result to check.
 */
#include "content/posts/models/post_counters.h"

#include "content/helpers/distributed_counter.h"
#include "core/schema.h"

#include <qcoro/qcorotask.h>

namespace oravel {

namespace {

void incrementOnce(const QString& postId, const QString& field)
{
    // The counter is a parameter, not a capture: parameters are kept in the coroutine's own frame,
    // while captures would die with the temporary lambda. The returned task is dropped, and a
    // QCoro task runs on without it.
    [](DistributedCounter counter) -> QCoro::Task<> {
        try {
            co_await counter.incrementBy(1);
        } catch (...) {
            // A lost increment is accepted: counts are best effort.
        }
    }(DistributedCounter(core::ResourcePath::parse(schema::collection::kPosts).child(postId), field));
}

}  // namespace

void PostCounters::countView(const QString& postId)
{
    incrementOnce(postId, schema::post::kViews);
}

void PostCounters::countReport(const QString& postId)
{
    incrementOnce(postId, schema::post::kReports);
}

}  // namespace oravel
