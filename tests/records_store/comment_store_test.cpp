/*
 * Drives ResponseStore and ReplyStore through adding, editing, collapsing, showing again and
 * deleting, then checks the results from outside: documents read straight from the document
 * service, counters polled until they settle, and captured log lines. The stores act as whoever is
 * signed in, and member() leaves its new member signed in, so the order of member(), postBy() and
 * signInAs() calls decides in whose name each step runs. Failures are compared as message text
 * through failureOf().
 */
#include "app_services.h"

#include "content/comments/models/reply_store.h"
#include "content/comments/models/response_store.h"
#include "content/models/store_operation_error.h"
#include "content/posts/models/post_list.h"
#include "content/posts/models/post_store.h"
#include "core/document.h"
#include "core/write.h"
#include "platform/backend/account_service.h"
#include "platform/backend/document_store_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "test_support.h"

#include <QUuid>

#include <gtest/gtest.h>

// Responses and replies through the app's real services, on a fresh embedded
// backend or unchanged on an external oravel-server (the emulator variables).
// Every test signs up members of its own, each claiming a username of its own
// (the rules tie what members write to a profile with a username), and works
// under a post it made, so tests and runs never meet.
using namespace oravel;
using namespace oravel::core;
using oravel::testing::await;
using oravel::testing::waitUntil;

namespace {

// Holds the app services, the log lines captured so far and the email of each member made by the
// test. Lines pile up across a test, so a test that needs an exact picture of one step clears them
// first.
class CommentStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set because the tests also expect lines of DEBUG level.
        NamedLogger::setBuildMode(BuildMode::Debug);
        // Each record becomes one string such as "[Response] [INFO] Response Updated", the form
        // the tests compare with. The printer holds a pointer to this fixture.
        NamedLogger::setPrinter([this](const LogRecord& record) {
            lines << QStringLiteral("[%1] [%2] %3").arg(record.loggerName, logLevelName(record.level), record.message);
        });
    }
    // The printer must be detached before the fixture goes away, since it writes into lines.
    void TearDown() override { NamedLogger::resetPrinter(); }

    // Adds ten hex digits of a fresh UUID, so sign-ups from earlier runs on a lasting server do
    // not collide.
    static QString uniqueEmail(const QString& name)
    {
        return name + QUuid::createUuid().toString(QUuid::Id128).left(10) + QStringLiteral("@example.org");
    }

    // Signs a new member up (and in), claims a username for them as a member
    // may, through the app's document store (the profile naming it and the
    // name's claim in one commit), and returns their snippet. The username is unique per run: an external
    // server keeps the names of earlier runs.
    UserProfileSnippet member(const QString& name)
    {
        const QString email = uniqueEmail(name);
        // Keyed by the short name for signInAs(). Using the same short name twice in a test would
        // replace the first email.
        emails.insert(name, email);
        const QString uid = services.signUp(email);
        // Gives names such as "ann-1a2b3c4d".
        const QString username = name + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(8);
        // The claim's document id is the username in lower case, so names that differ only in case
        // lead to the same document. The profile keeps the name as written.
        await(services.documents().commit(
            {Write::set(ResourcePath::parse("userProfiles/" + uid), {{"username", Value::string(username)},
                                                                     {"displayName", Value::string(name.toUpper())},
                                                                     {"status", Value::string("active")}}),
             Write::set(ResourcePath::parse("usernames/" + username.toLower()), {{"userid", Value::string(uid)}})}));
        return {username, name.toUpper(), uid};
    }

    // Needs an earlier member() call with the same name in this test; for an unknown name the
    // lookup gives an empty email. The stores then act as this member until the next sign-in or
    // sign-out.
    void signInAs(const QString& name)
    {
        await(services.accounts().signIn(emails.value(name), QStringLiteral("Str0ng-enough!")));
    }

    // A published post by the signed-in member; returns its id.
    QString postBy(const UserProfileSnippet& author)
    {
        News news;
        news.author = author;
        news.title = QStringLiteral("Lights over the bay");
        news.body = QStringLiteral("Three silent lights.");
        news.status = QStringLiteral("published");
        news.statusContext = QString();
        news.datePublished = QDateTime::currentDateTime();
        await(PostStore::add(news));
        // The post's id is found by asking for the author's published posts. This works only for
        // an author with a single post, so call postBy() once per member.
        const auto mine = await(services.documents().query(PostList::publishedBy(author.id)));
        EXPECT_EQ(mine.size(), 1);
        // Guards first(), which must not be called on an empty list; the check above records the
        // failure but lets the function go on.
        return mine.isEmpty() ? QString() : mine.first().id();
    }

    // Only builds the record; nothing is stored. The responseId stays unset, and tests that need
    // one fill it in.
    static Response newResponse(const UserProfileSnippet& author, const QString& postId, const QString& body)
    {
        Response response;
        response.author = author;
        response.body = body;
        response.datePublished = QDateTime::currentDateTime();
        response.postId = postId;
        response.status = QStringLiteral("published");
        response.statusContext = QString();
        response.attribution = Content::commentAttribution(author.username);
        return response;
    }

    // Lists what is stored in one collection below a parent, without going through the stores
    // under test.
    QList<Document> documentsUnder(const ResourcePath& parent, const QString& collection)
    {
        Query query;
        query.parent = parent;
        query.collectionId = collection;
        return await(services.documents().query(query));
    }

    // Empty when there is no document at the path, which is how the tests see a deletion.
    std::optional<Document> document(const QString& path)
    {
        return await(services.documents().get(ResourcePath::parse(path)));
    }

    // Counter totals follow their shards; shard writes are not awaited by the stores.
    bool countReaches(const QString& path, const QString& field, qint64 expected)
    {
        // Reads the document anew on each try. A missing document or field counts as not there yet
        // rather than as zero, so waiting for 0 needs a stored integer 0.
        return waitUntil([&] {
            const auto doc = document(path);
            return doc && doc->fields.value(field) == Value::integer(expected);
        });
    }

    // Declared first and so destroyed last, after lines is gone; by then TearDown has already
    // detached the printer.
    oravel::testing::AppServices services{oravel::testing::AppServices::Backend::AsConfigured};
    QStringList lines;
    QHash<QString, QString> emails;
};

// Runs a store operation to its end and returns its error message, or a marker text when it
// succeeds, so both outcomes can be compared in one EXPECT_EQ. Other exception types pass through
// and fail the test.
QString failureOf(QCoro::Task<> task)
{
    try {
        await(std::move(task));
        return QStringLiteral("<no error>");
    } catch (const StoreOperationError& error) {
        return error.message();
    }
}

TEST_F(CommentStoreTest, EveryOperationRefusesWhenNobodyIsSignedIn)
{
    const UserProfileSnippet ann = member(QStringLiteral("ann"));
    const QString postId = postBy(ann);
    // The post has to be made before this, while its author is still signed in. Clearing the lines
    // next keeps the setup out of the counts below.
    await(services.accounts().signOut());
    lines.clear();

    Response response = newResponse(ann, postId, QStringLiteral("b"));
    // The records carry ids although no such documents exist: the refusal must come from the
    // missing user before any document matters.
    response.responseId = QStringLiteral("r1");
    Reply reply;
    reply.postId = postId;
    reply.responseId = QStringLiteral("r1");
    reply.replyId = QStringLiteral("x1");
    const QString refused = QStringLiteral("Must be logged in");
    EXPECT_EQ(failureOf(ResponseStore::add(postId, response)), refused);
    EXPECT_EQ(failureOf(ResponseStore::update(response)), refused);
    EXPECT_EQ(failureOf(ResponseStore::remove(postId, QStringLiteral("r1"))), refused);
    EXPECT_EQ(failureOf(ReplyStore::add(reply)), refused);
    EXPECT_EQ(failureOf(ReplyStore::update(reply)), refused);
    EXPECT_EQ(failureOf(ReplyStore::remove(postId, QStringLiteral("r1"), QStringLiteral("x1"))), refused);
    // count() compares whole lines, so this means one line for each of the three operations add,
    // update and remove.
    EXPECT_EQ(lines.count(QStringLiteral("[Response] [DEBUG] User is null")), 3);
    EXPECT_EQ(lines.count(QStringLiteral("[Reply] [DEBUG] User is null")), 3);

    // Collapse and show-again refuse without a log line.
    lines.clear();
    EXPECT_EQ(failureOf(ResponseStore::collapse(response, QStringLiteral("spamming"))), refused);
    EXPECT_EQ(failureOf(ResponseStore::uncollapse(response)), refused);
    EXPECT_EQ(failureOf(ReplyStore::collapse(reply, QString())), refused);
    EXPECT_EQ(failureOf(ReplyStore::uncollapse(reply)), refused);
    EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
    // The refused add must not have left a document behind either.
    EXPECT_TRUE(documentsUnder(ResourcePath::parse("posts/" + postId), "responses").isEmpty());
}

TEST_F(CommentStoreTest, AResponseIsAddedEditedCollapsedShownAgainAndDeletedWithItsCount)
{
    const UserProfileSnippet ann = member(QStringLiteral("ann"));
    const QString postId = postBy(ann);
    // Signing bo up also signs ann out of the stores' view, so the response below is added as bo
    // under ann's post.
    const UserProfileSnippet bo = member(QStringLiteral("bo"));

    await(ResponseStore::add(postId, newResponse(bo, postId, QStringLiteral("Seen from the pier too."))));
    EXPECT_TRUE(lines.contains("[Response] [INFO] Response added for post " + postId));
    const ResourcePath post = ResourcePath::parse("posts/" + postId);
    const auto stored = documentsUnder(post, "responses");
    // Stops the test here if the response is missing, since first() below needs an element.
    ASSERT_EQ(stored.size(), 1);
    const QString responseId = stored.first().id();
    // The id lives only in the document's path, which is why fromJson takes it as a separate
    // argument.
    EXPECT_FALSE(stored.first().fields.contains("responseId"));
    EXPECT_TRUE(countReaches("posts/" + postId, "responses", 1));

    // An edit touches body and dateModified only, whatever else the record says.
    Response edited = Response::fromJson(responseId, stored.first().fields);
    edited.body = QStringLiteral("Seen from the pier, at ten.");
    edited.dateModified = QDateTime::currentDateTime();
    // Status, context and author are changed on purpose: the checks after the update expect them
    // to keep their stored values.
    edited.status = QStringLiteral("hidden");
    edited.statusContext = QStringLiteral("spamming");
    edited.author.displayName = QStringLiteral("Someone else");
    await(ResponseStore::update(edited));
    EXPECT_TRUE(lines.contains("[Response] [INFO] Response Updated"));
    const QString path = "posts/" + postId + "/responses/" + responseId;
    auto after = document(path);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->fields.value("body"), Value::string("Seen from the pier, at ten."));
    EXPECT_EQ(after->fields.value("dateModified").kind(), Value::Kind::Timestamp);
    EXPECT_EQ(after->fields.value("status"), Value::string("published"));
    EXPECT_EQ(after->fields.value("statusContext"), Value::string(""));
    // "BO" is the display name member() made by upper-casing "bo".
    EXPECT_EQ(after->fields.value("author").toMap().value("displayName"), Value::string("BO"));

    // Only the post's author may collapse; with no reason the context is empty.
    signInAs(QStringLiteral("ann"));
    // The same record serves all four steps and is not read again, so its own status stays
    // "published" even while the stored one is "hidden".
    const Response read = Response::fromJson(responseId, after->fields);
    // Collapse and show-again alternate, so each step starts from the opposite state. For example,
    // the first step stores "spamming, toxicity" and the second must empty it again; the third
    // collapses with no reason at all.
    const struct {
        QString reasons;
        bool collapse;
        QString status;
        QString line;
    } steps[] = {
        {"spamming, toxicity", true, "hidden", "[Response] [INFO] Response collapsed"},
        {"", false, "published", "[Response] [INFO] Response uncollapsed"},
        {"", true, "hidden", "[Response] [INFO] Response collapsed"},
        {"", false, "published", "[Response] [INFO] Response uncollapsed"},
    };
    for (const auto& step : steps) {
        // Without this, the second collapse would pass on the line left by the first.
        lines.clear();
        await(step.collapse ? ResponseStore::collapse(read, step.reasons) : ResponseStore::uncollapse(read));
        EXPECT_TRUE(lines.contains(step.line)) << step.line.toStdString();
        after = document(path);
        EXPECT_EQ(after->fields.value("status"), Value::string(step.status));
        EXPECT_EQ(after->fields.value("statusContext"), Value::string(step.reasons));
    }

    // Back to the response's own author for the delete.
    signInAs(QStringLiteral("bo"));
    await(ResponseStore::remove(postId, responseId));
    EXPECT_TRUE(lines.contains("[Response] [INFO] Response deleted for post " + postId));
    // Logged even though this response never had a reply.
    EXPECT_TRUE(lines.contains("[Response] [INFO] Replies deleted for response " + responseId));
    EXPECT_FALSE(document(path).has_value());
    // The counter goes back to a stored 0; the field does not disappear from the post.
    EXPECT_TRUE(countReaches("posts/" + postId, "responses", 0));
}

TEST_F(CommentStoreTest, ARepliesCountFollowsAddsAndDeletesAndADeletedResponseTakesItsReplies)
{
    // Ann writes the post, the response and the replies, so the whole test runs under one sign-in.
    const UserProfileSnippet ann = member(QStringLiteral("ann"));
    const QString postId = postBy(ann);
    await(ResponseStore::add(postId, newResponse(ann, postId, QStringLiteral("First."))));
    const QString responseId = documentsUnder(ResourcePath::parse("posts/" + postId), "responses").first().id();
    const QString responsePath = "posts/" + postId + "/responses/" + responseId;

    Reply reply;
    reply.author = ann;
    reply.body = QStringLiteral("And again the next night.");
    reply.datePublished = QDateTime::currentDateTime();
    reply.postId = postId;
    reply.responseId = responseId;
    reply.status = QStringLiteral("published");
    reply.statusContext = QString();
    await(ReplyStore::add(reply));
    // The reply has no replyId, so adding the same record again makes a second document instead of
    // replacing the first.
    await(ReplyStore::add(reply));
    EXPECT_EQ(lines.count("[Reply] [INFO] Reply added for response " + responseId), 2);
    // Replies are counted on their response, in the way responses are counted on their post.
    EXPECT_TRUE(countReaches(responsePath, "replies", 2));
    auto replies = documentsUnder(ResourcePath::parse(responsePath), "replies");
    ASSERT_EQ(replies.size(), 2);
    EXPECT_EQ(replies.first().fields.value("responseId"), Value::string(responseId));

    // Either reply will do, since both were added from the same record. fromJson fills in the
    // replyId that the later calls and paths rely on.
    Reply first = Reply::fromJson(replies.first().id(), replies.first().fields);
    first.body = QStringLiteral("Edited.");
    first.dateModified = QDateTime::currentDateTime();
    await(ReplyStore::update(first));
    await(ReplyStore::collapse(first, QStringLiteral("lackingValue")));
    auto stored = document(responsePath + "/replies/" + first.replyId.value());
    EXPECT_EQ(stored->fields.value("body"), Value::string("Edited."));
    EXPECT_EQ(stored->fields.value("status"), Value::string("hidden"));
    EXPECT_EQ(stored->fields.value("statusContext"), Value::string("lackingValue"));
    await(ReplyStore::uncollapse(first));
    // Read again because stored is a copy from before the uncollapse.
    stored = document(responsePath + "/replies/" + first.replyId.value());
    EXPECT_EQ(stored->fields.value("statusContext"), Value::string(""));
    EXPECT_TRUE(lines.contains("[Reply] [INFO] Reply Updated"));
    EXPECT_TRUE(lines.contains("[Reply] [INFO] Reply collapsed"));
    EXPECT_TRUE(lines.contains("[Reply] [INFO] Reply uncollapsed"));

    await(ReplyStore::remove(postId, responseId, first.replyId.value()));
    EXPECT_TRUE(lines.contains("[Reply] [INFO] Reply deleted for response " + responseId));
    // Two were added and one deleted. The remaining reply is needed for the last step.
    EXPECT_TRUE(countReaches(responsePath, "replies", 1));

    // One reply is still stored here, so the empty list below shows that deleting the response
    // removes its replies too.
    await(ResponseStore::remove(postId, responseId));
    EXPECT_TRUE(documentsUnder(ResourcePath::parse(responsePath), "replies").isEmpty());
}

TEST_F(CommentStoreTest, StoreRefusalsBecomeTranslatedMessagesAndLeaveTheCountsAlone)
{
    const UserProfileSnippet ann = member(QStringLiteral("ann"));
    const QString postId = postBy(ann);

    // In another member's name: refused by the store.
    Response forged = newResponse({"x", "X", "another-member"}, postId, QStringLiteral("b"));
    EXPECT_EQ(failureOf(ResponseStore::add(postId, forged)), i18n("content.couldNotAdd", QStringLiteral("response")));
    // filter() keeps the lines that contain the text, so whatever follows the error code may vary.
    // The user sees only the translated message; the cause goes to the log.
    EXPECT_EQ(lines.filter("[Response] [ERROR] Failed to add response: permission-denied").size(), 1);
    EXPECT_EQ(lines.filter("[Response] [DEBUG] Response: {").size(), 1);

    Response ghost = newResponse(ann, postId, QStringLiteral("b"));
    // The record is otherwise well formed; the update fails because no document has this id. The
    // log check stops before the cause, so it does not depend on which one is reported.
    ghost.responseId = QStringLiteral("no-such-response");
    EXPECT_EQ(failureOf(ResponseStore::update(ghost)), i18n("content.couldNotUpdate", QStringLiteral("response")));
    EXPECT_EQ(lines.filter("[Response] [ERROR] Failed to update response: ").size(), 1);

    Reply orphan;
    orphan.author = ann;
    orphan.body = QStringLiteral("b");
    orphan.datePublished = QDateTime::currentDateTime();
    orphan.postId = postId;
    // The post exists but the response does not, so the reply has nothing to belong to and the add
    // is refused.
    orphan.responseId = QStringLiteral("no-such-response");
    orphan.status = QStringLiteral("published");
    EXPECT_EQ(failureOf(ReplyStore::add(orphan)), i18n("content.couldNotAdd", QStringLiteral("reply")));
    EXPECT_EQ(lines.filter("[Reply] [ERROR] Failed to add reply: ").size(), 1);

    // A collapse the store refuses (not the post's author) completes; only the log knows.
    await(ResponseStore::add(postId, newResponse(ann, postId, QStringLiteral("mine"))));
    const auto responses = documentsUnder(ResourcePath::parse("posts/" + postId), "responses");
    ASSERT_EQ(responses.size(), 1);
    // Called for its side effect: cy is now signed in, and is the author of neither the post nor
    // the response.
    member(QStringLiteral("cy"));
    lines.clear();
    // Awaited directly rather than through failureOf(), so an exception here would fail the test.
    await(ResponseStore::collapse(Response::fromJson(responses.first().id(), responses.first().fields),
                                  QStringLiteral("spamming")));
    EXPECT_EQ(lines.filter("[Response] [ERROR] Failed to collapse response: ").size(), 1);
    EXPECT_TRUE(countReaches("posts/" + postId, "responses", 1));  // the refused add counted nothing
}

}  // namespace
