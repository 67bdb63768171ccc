/*
 * Writes responses to the store and keeps the post's count in step. Add, update and remove check
 * the sign-in, await the write, and on failure log the cause and throw a translated error instead.
 * Remove has a second stage, a server function that clears the replies under the deleted response.
 * Collapse and uncollapse go through CommentWrites::setStatus, which logs a failed write and does
 * not throw it on.
 */
#include "content/comments/models/response_store.h"

#include "app/platform_services.h"
#include "content/comments/models/comment_writes.h"
#include "content/helpers/distributed_counter.h"
#include "content/models/failure_message.h"
#include "content/models/store_operation_error.h"
#include "core/schema.h"
#include "platform/backend/document_store_service.h"
#include "platform/backend/functions_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"

namespace oravel {

namespace {

NamedLogger& logger()
{
    return NamedLogger::get(QStringLiteral("Response"));
}

const QString noun = QStringLiteral("response");

core::ResourcePath postPath(const QString& postId)
{
    return core::ResourcePath::parse(schema::collection::kPosts).child(postId);
}

// Nobody waits for a counter: its failures are neither retried nor reported.
void countResponses(const QString& postId, qint64 change)
{
    // The counter and the amount are parameters so that they live in the coroutine itself, which
    // can still be running after countResponses has returned.
    [](DistributedCounter counter, qint64 n) -> QCoro::Task<> {
        try {
            co_await counter.incrementBy(n);
        } catch (...) {
        }
    }(DistributedCounter(postPath(postId), schema::post::kResponses), change);
}

}  // namespace

QCoro::Task<> ResponseStore::add(QString postId, Response response)
{
    // Comes before any write or count, so without a signed-in member nothing is changed.
    CommentWrites::requireSignIn(&logger());
    const OrderedFields fields = response.toJson();
    try {
        // The path uses the postId argument, while update, collapse and uncollapse build theirs
        // from response.postId. The two must name the same post, or later changes would look for
        // the response elsewhere.
        co_await documentStore().add(CommentWrites::responsesOf(postId), fields.toValueMap());
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("Failed to add response: ") + FailureMessage::forLog(error));
        logger().debug(QStringLiteral("Response: ") + fields.toText());
        throw StoreOperationError(i18n("content.couldNotAdd", noun));
    }
    // Reached only when the response was stored, and not awaited, so a slow or failed count
    // neither delays nor fails the add.
    countResponses(postId, 1);
    logger().log(QStringLiteral("Response added for post ") + postId);
}

QCoro::Task<> ResponseStore::update(Response response)
{
    CommentWrites::requireSignIn(&logger());
    const QList<QPair<core::FieldPath, core::Value>> changes = CommentWrites::editChanges(response);
    try {
        // The response must carry its responseId, as one read from the store does, because the id
        // is the last part of the path.
        co_await documentStore().update(
            CommentWrites::response(response.postId, response.responseId.value_or(QString())), changes);
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("Failed to update response: ") + FailureMessage::forLog(error));
        logger().debug(QStringLiteral("Response: ") + response.toString());
        throw StoreOperationError(i18n("content.couldNotUpdate", noun));
    }
    logger().log(QStringLiteral("Response Updated"));
}

QCoro::Task<> ResponseStore::remove(QString postId, QString responseId)
{
    CommentWrites::requireSignIn(&logger());
    try {
        co_await documentStore().remove(CommentWrites::response(postId, responseId));
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("Failed to delete response: ") + FailureMessage::forLog(error));
        logger().debug(QStringLiteral("DocRef: ") + responseId);
        throw StoreOperationError(i18n("content.couldNotDelete", noun));
    }
    // The count drops as soon as the response is gone, before the replies are cleared, so a failed
    // cleanup does not keep the deleted response in the count.
    countResponses(postId, -1);
    logger().log(QStringLiteral("Response deleted for post ") + postId);

    QVariantMap arguments;
    arguments.insert(QStringLiteral("responseId"), responseId);
    try {
        // Runs only after the response was deleted; a failed delete has already thrown, and its
        // replies are left alone.
        co_await serverFunctions().call(repliesCleanupFunction, arguments);
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("Failed to delete replies: ") + FailureMessage::forLog(error));
        logger().debug(QStringLiteral("DocRef: ") + responseId);
        // Here the response is already deleted and its decrement started. The message names the
        // replies, so this failure can be told from that of the first stage.
        throw StoreOperationError(i18n("content.couldNotDelete", QStringLiteral("response's replies")));
    }
    logger().log(QStringLiteral("Replies deleted for response ") + responseId);
}

QCoro::Task<> ResponseStore::collapse(Response response, QString reasons)
{
    // The reasons become the status context. A failed write is only logged, so completion of the
    // task does not prove that the response is hidden.
    co_await CommentWrites::setStatus(CommentWrites::response(response.postId, response.responseId.value_or(QString())),
                                      schema::status::kHidden, reasons, logger(), QStringLiteral("Response collapsed"),
                                      QStringLiteral("Failed to collapse response: "));
}

QCoro::Task<> ResponseStore::uncollapse(Response response)
{
    // Publishing again also replaces the stored reasons with an empty context.
    co_await CommentWrites::setStatus(CommentWrites::response(response.postId, response.responseId.value_or(QString())),
                                      schema::status::kPublished, QString(), logger(),
                                      QStringLiteral("Response uncollapsed"),
                                      QStringLiteral("Failed to uncollapse response: "));
}

}  // namespace oravel
