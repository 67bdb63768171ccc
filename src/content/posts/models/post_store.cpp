/*
 * Reads, writes and counts posts in the document store through coroutines. Each write first checks
 * that someone is signed in, then awaits the store and logs a failure; adding and updating also
 * raise a translated StoreOperationError. Both updates run through one shared helper, and the
 * count narrows the same base query that postsQuery() gives out.
 */
#include "content/posts/models/post_store.h"

#include "app/platform_services.h"
#include "content/models/failure_message.h"
#include "content/models/store_operation_error.h"
#include "core/schema.h"
#include "platform/backend/account_service.h"
#include "platform/backend/document_store_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"

namespace oravel {

namespace {

NamedLogger& postLogger()
{
    return NamedLogger::get(QStringLiteral("Post"));
}

bool requireSignIn(NamedLogger& logger)
{
    // Only reports the result; the callers throw. As they are coroutines, that exception reaches
    // whoever awaits the task, not the line that merely calls the function.
    if (accountService().currentUser())
        return true;
    logger.debug(QStringLiteral("User is null"));
    return false;
}

core::ResourcePath postPath(const QString& postId)
{
    return core::ResourcePath::parse(PostStore::collection).child(postId);
}

// Both kinds of update share everything but their logger, fields and log line.
QCoro::Task<> updatePost(QString postId, QList<QPair<core::FieldPath, core::Value>> changes, QString postText,
                         QString loggerName, QString successLine)
{
    NamedLogger& logger = NamedLogger::get(loggerName);
    if (!requireSignIn(logger))
        throw StoreOperationError::mustBeLoggedIn();
    try {
        co_await documentStore().update(postPath(postId), changes);
    } catch (const std::exception& error) {
        logger.error(QStringLiteral("Failed to update post: ") + FailureMessage::forLog(error));
        logger.debug(QStringLiteral("Post: ") + postText);
        throw StoreOperationError(i18n("content.couldNotUpdate", QStringLiteral("post")));
    }
    logger.log(successLine);
}

}  // namespace

QCoro::Task<std::optional<AnyPost>> PostStore::get(QString postId)
{
    // No sign-in is needed to read. A document that does not exist gives an empty result, while a
    // RecordFormatError from readAnyPost() passes through to the awaiting caller, unlike in
    // PostListItem::read().
    const auto document = co_await documentStore().get(postPath(postId));
    if (!document)
        co_return std::nullopt;
    co_return readAnyPost(document->id(), document->fields);
}

QCoro::Task<> PostStore::add(const Post& post)
{
    if (!requireSignIn(postLogger()))
        throw StoreOperationError::mustBeLoggedIn();
    // The post is held by reference and may be gone once the coroutine suspends, so both the
    // fields and the text for the failure log are taken before the first co_await.
    const core::ValueMap fields = post.toFields();
    const QString postText = post.toString();
    try {
        co_await documentStore().add(core::ResourcePath::parse(collection), fields);
    } catch (const std::exception& error) {
        postLogger().error(QStringLiteral("Failed to add post: ") + FailureMessage::forLog(error));
        postLogger().debug(QStringLiteral("Post: ") + postText);
        throw StoreOperationError(i18n("content.couldNotAdd", QStringLiteral("post")));
    }
    postLogger().log(QStringLiteral("Post added"));
}

QCoro::Task<> PostStore::update(News news)
{
    co_await updatePost(news.postId.value_or(QString()), news.updateChanges(), news.toString(),
                        QStringLiteral("News (Post)"), QStringLiteral("Post updated"));
}

QCoro::Task<> PostStore::update(Story story)
{
    co_await updatePost(story.postId.value_or(QString()), story.updateChanges(), story.toString(),
                        QStringLiteral("Story (Post)"), QStringLiteral("Post Updated"));
}

QCoro::Task<> PostStore::remove(QString postId)
{
    if (!requireSignIn(postLogger()))
        throw StoreOperationError::mustBeLoggedIn();
    try {
        co_await documentStore().remove(postPath(postId));
        postLogger().log(QStringLiteral("Post deleted"));
    } catch (const std::exception& error) {
        // The exception stops here, so the task ends normally after a failed delete. A missing
        // sign-in is different: it is thrown outside this try and does reach an awaiting caller.
        postLogger().error(QStringLiteral("Failed to delete post: ") + FailureMessage::forLog(error));
    }
}

core::Query PostStore::postsQuery()
{
    core::Query query;
    query.collectionId = collection;
    return query;
}

QCoro::Task<std::optional<qint64>> PostStore::getPostCount()
{
    const auto user = accountService().currentUser();
    // An empty result lets the caller tell "nobody signed in" from a member whose count is 0.
    if (!user)
        co_return std::nullopt;
    core::Query query = postsQuery();
    // Both filters must hold, so the member's own posts in any other status are not counted.
    query.filters = {{core::FieldPath::parse(schema::content::kAuthorIdPath), core::Query::Operator::Equal,
                      core::Value::string(user->uid)},
                     {core::FieldPath::parse(schema::content::kStatus), core::Query::Operator::Equal,
                      core::Value::string(schema::status::kPublished)}};
    query.orderBy = {{core::FieldPath::parse(schema::content::kDatePublished), core::Query::Direction::Descending}};
    co_return co_await documentStore().count(query);
}

}  // namespace oravel
