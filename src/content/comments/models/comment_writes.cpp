/*
 * Gives the response and reply stores their shared paths, sign-in check, edit fields and status
 * write. The paths build on one another, from a post's responses down to a single reply, so a
 * change to an outer step moves all that lies below it. Only setStatus writes to the store; the
 * other methods prepare or guard a write.
 */
#include "content/comments/models/comment_writes.h"

#include "app/platform_services.h"
#include "content/models/failure_message.h"
#include "content/models/store_operation_error.h"
#include "core/schema.h"
#include "platform/backend/account_service.h"
#include "platform/backend/document_store_service.h"
#include "platform/log/named_logger.h"

namespace oravel {

core::ResourcePath CommentWrites::responsesOf(const QString& postId)
{
    return core::ResourcePath::parse(schema::collection::kPosts).child(postId).child(schema::collection::kResponses);
}

core::ResourcePath CommentWrites::response(const QString& postId, const QString& responseId)
{
    return responsesOf(postId).child(responseId);
}

core::ResourcePath CommentWrites::repliesOf(const QString& postId, const QString& responseId)
{
    return response(postId, responseId).child(schema::collection::kReplies);
}

core::ResourcePath CommentWrites::reply(const QString& postId, const QString& responseId, const QString& replyId)
{
    return repliesOf(postId, responseId).child(replyId);
}

QList<QPair<core::FieldPath, core::Value>> CommentWrites::editChanges(const Content& comment)
{
    // Taking the values from toFields() gives an edit the same stored form as the record's full
    // document.
    const core::ValueMap fields = comment.toFields();
    QList<QPair<core::FieldPath, core::Value>> changes;
    for (const QString key : {QString(schema::content::kBody), QString(schema::content::kDateModified)})
        changes.append({core::FieldPath::parse(key), fields.value(key)});
    return changes;
}

// This is a plain function, so it throws on the spot; inside a store coroutine the exception
// reaches whoever awaits the task.
void CommentWrites::requireSignIn(NamedLogger* logger)
{
    if (accountService().currentUser())
        return;
    if (logger)
        logger->debug(QStringLiteral("User is null"));
    throw StoreOperationError::mustBeLoggedIn();
}

// The path and strings are taken by value because the coroutine uses them after it suspends. The
// logger is only referenced and must outlive the write.
QCoro::Task<> CommentWrites::setStatus(core::ResourcePath document, QString status, QString statusContext,
                                       NamedLogger& logger, QString successLine, QString failurePrefix)
{
    // Stands outside the try block, so a missing sign-in does reach the caller, unlike a failed
    // update.
    requireSignIn(nullptr);
    QList<QPair<core::FieldPath, core::Value>> changes;
    changes.append({core::FieldPath::parse(schema::content::kStatus), core::Value::string(status)});
    changes.append({core::FieldPath::parse(schema::content::kStatusContext), core::Value::string(statusContext)});
    try {
        co_await documentStore().update(document, changes);
    } catch (const std::exception& error) {
        logger.error(failurePrefix + FailureMessage::forLog(error));
        co_return;
    }
    logger.log(successLine);
}

}  // namespace oravel
