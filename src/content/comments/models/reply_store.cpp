/*
 * Writes replies to the store and keeps the parent response's count in step. Add, update and
 * remove check the sign-in, await the write, and on failure log the cause and throw a translated
 * error instead. Collapse and uncollapse hand their work to CommentWrites::setStatus. Only add and
 * remove touch the count, and only once their write has succeeded.
 */
#include "content/comments/models/reply_store.h"

#include "app/platform_services.h"
#include "content/comments/models/comment_writes.h"
#include "content/helpers/distributed_counter.h"
#include "content/models/failure_message.h"
#include "content/models/store_operation_error.h"
#include "core/schema.h"
#include "platform/backend/document_store_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"

namespace oravel {

namespace {

NamedLogger& logger()
{
    return NamedLogger::get(QStringLiteral("Reply"));
}

// Fills the argument of the translated failure messages.
const QString noun = QStringLiteral("reply");

// Nobody waits for a counter: its failures are neither retried nor reported.
void countReplies(const QString& postId, const QString& responseId, qint64 change)
{
    // The counter and the amount are parameters so that they live in the coroutine itself, which
    // can still be running after countReplies has returned.
    [](DistributedCounter counter, qint64 n) -> QCoro::Task<> {
        try {
            co_await counter.incrementBy(n);
        } catch (...) {
        }
    }(DistributedCounter(CommentWrites::response(postId, responseId), schema::comment::kReplies), change);
}

// The reply must carry its own id, as one read from the store does; a newly written one has none
// yet.
core::ResourcePath pathOf(const Reply& reply)
{
    return CommentWrites::reply(reply.postId, reply.responseId, reply.replyId.value_or(QString()));
}

}  // namespace

QCoro::Task<> ReplyStore::add(Reply reply)
{
    CommentWrites::requireSignIn(&logger());
    // Taken once, so the failure log shows the same fields that were sent.
    const OrderedFields fields = reply.toJson();
    try {
        co_await documentStore().add(CommentWrites::repliesOf(reply.postId, reply.responseId), fields.toValueMap());
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("Failed to add reply: ") + FailureMessage::forLog(error));
        logger().debug(QStringLiteral("Reply: ") + fields.toText());
        // The caller gets only this translated message; the store's own error stays in the log.
        throw StoreOperationError(i18n("content.couldNotAdd", noun));
    }
    // A failed write has already thrown by now, so a reply that was not stored is never counted.
    // The increment is not awaited and cannot make the add fail.
    countReplies(reply.postId, reply.responseId, 1);
    logger().log(QStringLiteral("Reply added for response ") + reply.responseId);
}

QCoro::Task<> ReplyStore::update(Reply reply)
{
    CommentWrites::requireSignIn(&logger());
    try {
        // Only the ids and the two edit fields of the reply matter here; differences in its other
        // fields are not written.
        co_await documentStore().update(pathOf(reply), CommentWrites::editChanges(reply));
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("Failed to update reply: ") + FailureMessage::forLog(error));
        logger().debug(QStringLiteral("Reply: ") + reply.toString());
        throw StoreOperationError(i18n("content.couldNotUpdate", noun));
    }
    logger().log(QStringLiteral("Reply Updated"));
}

QCoro::Task<> ReplyStore::remove(QString postId, QString responseId, QString replyId)
{
    CommentWrites::requireSignIn(&logger());
    try {
        co_await documentStore().remove(CommentWrites::reply(postId, responseId, replyId));
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("Failed to delete reply: ") + FailureMessage::forLog(error));
        logger().debug(QStringLiteral("DocRef: ") + replyId);
        throw StoreOperationError(i18n("content.couldNotDelete", noun));
    }
    // Mirrors the +1 of add: a reply added and then deleted leaves the count where it was,
    // provided both increments arrive.
    countReplies(postId, responseId, -1);
    logger().log(QStringLiteral("Reply deleted for response ") + responseId);
}

QCoro::Task<> ReplyStore::collapse(Reply reply, QString reasons)
{
    // The reasons are stored as the status context, next to the hidden status.
    co_await CommentWrites::setStatus(pathOf(reply), schema::status::kHidden, reasons, logger(),
                                      QStringLiteral("Reply collapsed"), QStringLiteral("Failed to collapse reply: "));
}

QCoro::Task<> ReplyStore::uncollapse(Reply reply)
{
    // The empty context overwrites the reasons that collapse stored.
    co_await CommentWrites::setStatus(pathOf(reply), schema::status::kPublished, QString(), logger(),
                                      QStringLiteral("Reply uncollapsed"),
                                      QStringLiteral("Failed to uncollapse reply: "));
}

}  // namespace oravel
