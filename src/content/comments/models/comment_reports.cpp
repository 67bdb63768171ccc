/*
 * Turns a report into one increment of a counter on the comment's own document, started and then
 * left to itself.
 */
#include "content/comments/models/comment_reports.h"

#include "content/comments/models/comment_writes.h"
#include "content/helpers/distributed_counter.h"
#include "core/schema.h"

namespace oravel {

namespace {

void countOnce(const core::ResourcePath& document)
{
    // The counter is a parameter, not a capture: the coroutine keeps its parameters across
    // co_await, while captures would die with the temporary lambda.
    [](DistributedCounter counter) -> QCoro::Task<> {
        try {
            co_await counter.incrementBy(1);
        } catch (...) {
            // A lost report is accepted, as every count is best effort.
        }
    }(DistributedCounter(document, schema::post::kReports));
}

}  // namespace

void CommentReports::count(const Response& response)
{
    countOnce(CommentWrites::response(response.postId, response.responseId.value_or(QString())));
}

void CommentReports::count(const Reply& reply)
{
    countOnce(CommentWrites::reply(reply.postId, reply.responseId, reply.replyId.value_or(QString())));
}

}  // namespace oravel
