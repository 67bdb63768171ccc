/*
 * Exercises PostStore against the document service that AppServices provides, checking both what a
 * call returns and what ends up stored. A test seeds documents or signs a member up, awaits a
 * store coroutine, then reads the documents back through services.documents() or looks for a line
 * in the captured log. Sign-up has to come before a write that should succeed, because without a
 * member the writes throw StoreOperationError.
 */
#include "app_services.h"

#include "content/models/store_operation_error.h"
#include "content/posts/models/post_store.h"
#include "core/document.h"
#include "platform/backend/document_store_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace oravel;
using namespace oravel::core;
using oravel::testing::await;

namespace {

// The log printer is shared by the whole process while the captured lines belong to one fixture
// object, so the printer is installed and removed around each test.
class PostStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The signed-out test looks for DEBUG lines, so the mode is set here instead of relying on
        // whatever another test left behind.
        NamedLogger::setBuildMode(BuildMode::Debug);
        // Builds entries such as "[Post] [INFO] Post added", the form the tests compare with.
        // Passing the three parts to one arg() call fills the places in a single pass, so a "%1"
        // inside a message is left as it is.
        NamedLogger::setPrinter([this](const LogRecord& record) {
            lines << QStringLiteral("[%1] [%2] %3").arg(record.loggerName, logLevelName(record.level), record.message);
        });
    }
    // The printer lambda holds a pointer to this fixture, so it has to go before the fixture does;
    // a later log call would otherwise append to a destroyed list.
    void TearDown() override { NamedLogger::resetPrinter(); }

    // Leaves author and postId unset. A test that adds under a member's name or updates an
    // existing post fills them in itself.
    static News sampleNews()
    {
        News news;
        news.title = QStringLiteral("Lights over the bay");
        news.body = QStringLiteral("Several witnesses reported three silent lights.");
        news.status = QStringLiteral("published");
        news.statusContext = QStringLiteral("--");
        news.datePublished = QDateTime::currentDateTime();
        return news;
    }

    // Counts through the document service, not through PostStore::getPostCount, which gives
    // nothing while signed out. That lets the refusal tests prove that zero posts were written.
    int documentsIn(const QString& collection)
    {
        Query query;
        query.collectionId = collection;
        return int(await(services.documents().count(query)));
    }

    oravel::testing::AppServices services;
    QStringList lines;
};

TEST_F(PostStoreTest, GetReadsEachCategoryAsItsRecordOrNothing)
{
    services.seed("posts/s1", {{"category", Value::string("story")}, {"body", Value::string("b")},
                               {"title", Value::string("t")}});
    services.seed("posts/n1", {{"category", Value::string("news")}, {"body", Value::string("b")},
                               {"views", Value::integer(4)}});
    // "poem" has no record type of its own, so get() has to fall back to the plain Post
    // alternative instead of failing or returning nothing.
    services.seed("posts/o1", {{"category", Value::string("poem")}, {"body", Value::string("b")}});

    const auto story = await(PostStore::get(QStringLiteral("s1")));
    // The optional is tested before it is dereferenced, and the ASSERT stops the test before
    // std::get could throw on the wrong alternative.
    ASSERT_TRUE(story && std::holds_alternative<Story>(*story));
    // The seed has no experience at all, so this "--" is a default filled in on reading.
    EXPECT_EQ(std::get<Story>(*story).experience.placeaddress.description, QStringLiteral("--"));
    const auto news = await(PostStore::get(QStringLiteral("n1")));
    ASSERT_TRUE(news && std::holds_alternative<News>(*news));
    EXPECT_EQ(asPost(*news).views, 4);
    // No id field was seeded, so "n1" can only come from the document's path.
    EXPECT_EQ(asPost(*news).postId, QStringLiteral("n1"));
    const auto other = await(PostStore::get(QStringLiteral("o1")));
    ASSERT_TRUE(other && std::holds_alternative<Post>(*other));
    EXPECT_FALSE(await(PostStore::get(QStringLiteral("missing"))).has_value());
}

TEST_F(PostStoreTest, WritesRefuseWhenNobodyIsSignedInAndWriteNothing)
{
    // Runs a write to its end and turns the outcome into text, so a write that wrongly succeeds
    // shows up as "<no error>" in the comparison. Other exception types are not caught here and
    // fail the test.
    const auto refuses = [](QCoro::Task<> task) {
        try {
            await(std::move(task));
            return QStringLiteral("<no error>");
        } catch (const StoreOperationError& error) {
            return error.message();
        }
    };
    Story story;
    story.body = QStringLiteral("b");
    EXPECT_EQ(refuses(PostStore::add(sampleNews())), QStringLiteral("Must be logged in"));
    EXPECT_EQ(refuses(PostStore::add(story)), QStringLiteral("Must be logged in"));
    // The id is filled in so that a missing id cannot be what stops the update.
    News edited = sampleNews();
    edited.postId = QStringLiteral("n1");
    EXPECT_EQ(refuses(PostStore::update(edited)), QStringLiteral("Must be logged in"));
    EXPECT_EQ(refuses(PostStore::remove(QStringLiteral("n1"))), QStringLiteral("Must be logged in"));
    EXPECT_EQ(documentsIn(QStringLiteral("posts")), 0);
    // contains() matches a whole entry, so logger name, level and message all have to agree. The
    // update of a news post logs under "News (Post)", not under "Post".
    EXPECT_TRUE(lines.contains(QStringLiteral("[Post] [DEBUG] User is null")));
    EXPECT_TRUE(lines.contains(QStringLiteral("[News (Post)] [DEBUG] User is null")));
}

TEST_F(PostStoreTest, SignedInAuthorAddsUpdatesCountsAndDeletes)
{
    const QString uid = services.signUp(QStringLiteral("dee@example.org"));
    // A member posts under the snippet of their own profile, which has a username by then.
    services.seed("userProfiles/" + uid, {{"username", Value::string("dee")}, {"displayName", Value::string("Dee")},
                                          {"status", Value::string("active")}});
    News news = sampleNews();
    // The author id has to be the signed-in uid; the store refuses a post that carries another
    // member's id.
    news.author = UserProfileSnippet{QStringLiteral("dee"), QStringLiteral("Dee"), uid};
    await(PostStore::add(news));
    EXPECT_TRUE(lines.contains(QStringLiteral("[Post] [INFO] Post added")));
    EXPECT_EQ(await(PostStore::getPostCount()), 1);

    Query mine = PostStore::postsQuery();
    // add() returns no id, so the new post is found by querying. The size check guards first() on
    // an empty list.
    const auto stored = await(services.documents().query(mine));
    ASSERT_EQ(stored.size(), 1);
    const QString id = stored.first().id();
    // Kept as stored, to show later that the update leaves the publishing date alone.
    const Value datePublished = stored.first().fields.value("datePublished");
    // Plants a counter shard worth 5 views under the post. The final check expects that 5 in the
    // post's own field, so the update must not wipe out the counted total.
    services.seed("posts/" + id + "/_counter_shards_/s1", {{"views", Value::integer(5)}});

    News edited = std::get<News>(*await(PostStore::get(id)));
    edited.title = QStringLiteral("Lights over the bay, seen again");
    edited.dateModified = QDateTime::currentDateTime();
    // A different author is put in on purpose: the update has to ignore it and keep the stored
    // uid.
    edited.author = UserProfileSnippet{QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("someone-else")};
    await(PostStore::update(edited));
    EXPECT_TRUE(lines.contains(QStringLiteral("[News (Post)] [INFO] Post updated")));
    const auto after = await(services.documents().get(ResourcePath::parse("posts/" + id)));
    EXPECT_EQ(after->fields.value("title"), Value::string("Lights over the bay, seen again"));
    EXPECT_EQ(after->fields.value("author").toMap().value("id"), Value::string(uid));  // author stays as stored
    EXPECT_EQ(after->fields.value("datePublished"), datePublished);
    EXPECT_EQ(after->fields.value("views"), Value::integer(5));

    await(PostStore::remove(id));
    EXPECT_TRUE(lines.contains(QStringLiteral("[Post] [INFO] Post deleted")));
    EXPECT_FALSE(await(PostStore::get(id)).has_value());
    EXPECT_EQ(await(PostStore::getPostCount()), 0);
}

TEST_F(PostStoreTest, StoryUpdateWritesTheWholeExperience)
{
    const QString uid = services.signUp(QStringLiteral("eve@example.org"));
    // The seeded experience has a place but no datetime, which lets the last check tell a full
    // write from a partial one.
    services.seed("posts/s1", {{"category", Value::string("story")},
                               {"body", Value::string("b")},
                               {"status", Value::string("published")},
                               {"statusContext", Value::string("--")},
                               {"author", Value::map({{"id", Value::string(uid)}})},
                               {"experience", Value::map({{"placeaddress",
                                   Value::map({{"description", Value::string("old place")},
                                               {"address", Value::string("1 Quay")}})}})}});
    Story story = std::get<Story>(*await(PostStore::get(QStringLiteral("s1"))));
    story.experience.placeaddress.description = QStringLiteral("The north pier");
    // An emptied optional must overwrite the stored "1 Quay". An update that skipped unset fields
    // would leave the old address behind.
    story.experience.placeaddress.address.reset();
    await(PostStore::update(story));
    // This line ends in "Updated" with a capital, unlike the one for news, and contains() is
    // case-sensitive.
    EXPECT_TRUE(lines.contains(QStringLiteral("[Story (Post)] [INFO] Post Updated")));
    const auto after = await(services.documents().get(ResourcePath::parse("posts/s1")));
    const ValueMap place = after->fields.value("experience").toMap().value("placeaddress").toMap();
    EXPECT_EQ(place.value("description"), Value::string("The north pier"));
    EXPECT_EQ(place.value("address"), Value::null());
    // Neither the seed nor the test set datetime, so its presence shows that the experience is
    // written as a whole.
    EXPECT_TRUE(after->fields.value("experience").toMap().contains("datetime"));
}

TEST_F(PostStoreTest, AStoreRefusalBecomesTheTranslatedMessage)
{
    services.signUp(QStringLiteral("fay@example.org"));
    News notMine = sampleNews();
    // The member is signed in, so the login check passes and the refusal comes from the document
    // service, because the author id is not theirs.
    notMine.author = UserProfileSnippet{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("another-member")};
    try {
        await(PostStore::add(notMine));
        // Reached only if add() did not throw.
        FAIL() << "a post in another member's name must be refused";
    } catch (const StoreOperationError& error) {
        EXPECT_EQ(error.message(), i18n("content.couldNotAdd", QStringLiteral("post")));
    }
    // The caller sees the translated text while the log keeps the cause. filter() matches part of
    // an entry, so more text may follow the code, and the size check allows one such entry.
    EXPECT_TRUE(lines.filter(QStringLiteral("[Post] [ERROR] Failed to add post: permission-denied")).size() == 1);
    EXPECT_EQ(documentsIn(QStringLiteral("posts")), 0);
}

TEST_F(PostStoreTest, NoPostCountWithoutASignedInMember)
{
    // An empty optional, not 0, keeps "cannot tell" apart from the real zero that a signed-in
    // member gets after deleting the last post.
    EXPECT_FALSE(await(PostStore::getPostCount()).has_value());
}

TEST_F(PostStoreTest, PostsQueryStartsFromThePostsCollection)
{
    // The query carries no filter of its own; the add test runs it unchanged to list what is
    // stored.
    const Query query = PostStore::postsQuery();
    EXPECT_EQ(query.collectionId, QStringLiteral("posts"));
    EXPECT_TRUE(query.parent.isRoot());
    EXPECT_TRUE(query.filters.isEmpty());
}

}  // namespace
