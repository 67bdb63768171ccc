/*
 * Runs PostList against an embedded backend and checks what happens to its items, pages, state,
 * log lines and progress reads while documents change underneath. A test typically seeds documents
 * through services_, builds a list from one of PostList's queries and waits for its state to
 * settle before looking at it. Later runs of the live query are provoked by another write and
 * recognised by a run count taken beforehand. The state table at the top needs no backend.
 */
#include "content/posts/models/post_list.h"
#include "core/write.h"
#include "backend/document_store.h"
#include "platform/backend/account_service.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/embedded_backend.h"
#include "platform/backend/internet_reachability.h"
#include "platform/backend/live_query.h"
#include "platform/backend/paged_query.h"
#include "platform/log/log_printer.h"
#include "platform/log/named_logger.h"
#include "platform/system/plugin_registry.h"

#include "app_services.h"
#include "test_support.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using core::Value;
using core::ValueMap;
using testing::waitUntil;
using State = PostList::State;
using Net = ConnectivityMonitor::Kind;

// Loading beats a failure, a failure beats everything below it, and connectivity matters only to
// an empty list.
TEST(PostListState, IsDecidedInItsOrder)
{
    // With no posts, either an unreachable store or a missing interface is enough for Offline, as
    // the fourth and fifth rows show one at a time. With two posts both are bad and the state is
    // still List.
    const struct {
        const char* name;
        PostList::Inputs inputs;
        State expected;
    } cases[] = {
        {"first page loading wins", {true, true, 3, false, Net::None}, State::Loading},
        {"a failed query wins over posts", {false, true, 3, true, Net::Wifi}, State::Failed},
        {"a failed query wins over an empty list offline", {false, true, 0, false, Net::None}, State::Failed},
        {"empty and unreachable", {false, false, 0, false, Net::Wifi}, State::Offline},
        {"empty and no interface", {false, false, 0, true, Net::None}, State::Offline},
        {"posts stay while offline", {false, false, 2, false, Net::None}, State::List},
        {"posts online", {false, false, 1, true, Net::Ethernet}, State::List},
        {"empty while online", {false, false, 0, true, Net::Ethernet}, State::Empty},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostList::stateFor(c.inputs), c.expected) << c.name;
}

// A complete post document that the tests bend to their needs: by default published and by
// "member-1", with the minute after 10:00 UTC as its place in time.
ValueMap post(const QString& title, const QString& category, int minute, const QString& authorId = QStringLiteral("member-1"),
              const QString& status = QStringLiteral("published"))
{
    const ValueMap author{{"id", Value::string(authorId)},
                          {"username", Value::string("watcher")},
                          {"displayName", Value::string("Night Watcher")}};
    const QDateTime published(QDate(2026, 11, 1), QTime(10, 0).addSecs(minute * 60), QTimeZone::utc());
    return {{"author", Value::map(author)},
            {"title", Value::string(title)},
            {"body", Value::string(QStringLiteral("Seen at ") + title)},
            {"category", Value::string(category)},
            {"status", Value::string(status)},
            {"datePublished", Value::timestamp(core::Timestamp::fromDateTime(published))}};
}

// Each test gets its own services_, and with them its own set of documents.
class PostListTest : public ::testing::Test {
protected:
    // A test may install a printer that refers to its local variables. It must not stay installed
    // once they are gone.
    void TearDown() override { NamedLogger::resetPrinter(); }

    // n published posts, the newest last: post-<i> published at minute i.
    void seedPosts(int n, int from = 0)
    {
        // Ids are padded to three digits, as in "post-007"; even numbers are stories and odd ones
        // news. With from, a later call adds to the earlier posts: seedPosts(1, 3) writes just
        // "post-003".
        for (int i = from; i < from + n; ++i)
            services_.seed(QStringLiteral("posts/post-%1").arg(i, 3, 10, QChar('0')),
                           post(QStringLiteral("Sighting %1").arg(i), i % 2 ? "news" : "story", i));
    }

    static QStringList ids(const PostList& list)
    {
        QStringList result;
        for (const PostListItem& item : list.items())
            result.append(item.id);
        return result;
    }

    // A write the list's query does not see, which still makes it run again.
    // A write the list's query runs again for (its collection changed) and
    // finds nothing new in: a draft is never listed.
    void writeElsewhere(int n)
    {
        // A different n is a different document, so repeated calls each change the collection.
        services_.seed(QStringLiteral("posts/draft-%1").arg(n),
                       post(QStringLiteral("Draft %1").arg(n), "story", n, QStringLiteral("member-1"), QStringLiteral("draft")));
    }

    // Tells that a run started after runsBefore was taken has also ended. Take the count before
    // the write or fetch: taken afterwards it may already include the run, and the wait would then
    // look for one that never comes.
    static bool ranAgain(const PostList& list, int runsBefore)
    {
        // The count alone would not do, since the list may still be fetching; a failed run
        // satisfies both parts too.
        return list.query().live().runCount() > runsBefore && !list.isFetching();
    }

    testing::AppServices services_;
};

// The draft, at minute 50, is newer than the three published posts, so it would stand first if the
// query let it through.
TEST_F(PostListTest, LoadsThenListsPublishedPostsNewestFirst)
{
    seedPosts(3);
    services_.seed(QStringLiteral("posts/draft"), post("Unfinished", "story", 50, "member-1", "draft"));
    PostList list(PostList::published());
    EXPECT_EQ(list.state(), State::Loading);
    ASSERT_TRUE(waitUntil([&] { return list.state() == State::List; }));
    EXPECT_EQ(ids(list), (QStringList{"post-002", "post-001", "post-000"}));
    // Three posts fit in the first page of eight, so there is nothing further to fetch.
    EXPECT_FALSE(list.hasMore());
}

TEST_F(PostListTest, AnEmptyListOnlineIsEmptyAndWithoutTheBackendOffline)
{
    PostList online(PostList::published());
    // Has to settle before the backend is stopped, or this list could end up offline as well.
    ASSERT_TRUE(waitUntil([&] { return online.state() == State::Empty; }));

    services_.embedded().stop();
    PluginRegistry::global().require<InternetReachability>().probe();
    // A new list has no posts to fall back on, which is what makes it Offline instead of List.
    PostList offline(PostList::published());
    ASSERT_TRUE(waitUntil([&] { return offline.state() == State::Offline; }, 15000));
    EXPECT_FALSE(offline.isConnected());
}

TEST_F(PostListTest, AListKeepsItsPostsWhenTheBackendGoesAway)
{
    // One more than the page of eight, so that a next page exists to be asked for.
    seedPosts(9);
    PostList list(PostList::published());
    ASSERT_TRUE(waitUntil([&] { return list.state() == State::List; }));
    services_.embedded().stop();
    // The next page cannot be had: an unreachable store is not a failed query.
    const int runs = list.query().live().runCount();
    list.fetchNextPage();
    ASSERT_TRUE(waitUntil([&] { return ranAgain(list, runs); }, 15000));
    // The query does record an error, but the state stays List with the eight posts already
    // loaded. Compare the next test, where the store answers and refuses: that is Failed.
    EXPECT_TRUE(list.query().error().has_value());
    EXPECT_EQ(list.state(), State::List);
    EXPECT_EQ(list.items().size(), 8);
}

TEST_F(PostListTest, AQueryTheStoreRefusesFails)
{
    seedPosts(2);
    // A valid query made invalid by one added filter, so the refusal can only come from that
    // filter.
    core::Query refused = PostList::published();
    // An inequality must be ordered first; this one is not.
    refused.filters.append({core::FieldPath::parse(QStringLiteral("title")), core::Query::Operator::GreaterThan,
                            Value::string(QStringLiteral("A"))});
    PostList list(refused);
    ASSERT_TRUE(waitUntil([&] { return list.state() == State::Failed; }));
    EXPECT_FALSE(list.errorText().isEmpty());
    EXPECT_TRUE(list.items().isEmpty());
}

// Twenty posts make pages of 8, 8 and 4, so the list passes through 8, 16 and 20 items.
TEST_F(PostListTest, KeepsItsPagesAcrossRunsAndTellsOnlyRealChanges)
{
    seedPosts(20);
    PostList list(PostList::published());
    ASSERT_TRUE(waitUntil([&] { return list.state() == State::List; }));
    EXPECT_EQ(list.items().size(), 8);
    EXPECT_TRUE(list.hasMore());

    list.fetchNextPage();
    ASSERT_TRUE(waitUntil([&] { return list.items().size() == 16 && !list.isFetching(); }));
    EXPECT_EQ(list.pages(), 2);
    // Sixteen items counted down from "post-019" end at "post-004".
    EXPECT_EQ(ids(list).first(), QStringLiteral("post-019"));
    EXPECT_EQ(ids(list).last(), QStringLiteral("post-004"));

    // A run that brings back the same posts says nothing.
    QSignalSpy itemsChanged(&list, &PostList::itemsChanged);
    // The spies are attached after the second page has settled, so the signals of loading are not
    // counted.
    QSignalSpy stateChanged(&list, &PostList::stateChanged);
    const int runs = list.query().live().runCount();
    writeElsewhere(1);
    ASSERT_TRUE(waitUntil([&] { return ranAgain(list, runs); }));
    // The run must ask for both pages again; falling back to one would cut the list to eight
    // items.
    EXPECT_EQ(list.pages(), 2);
    EXPECT_EQ(list.items().size(), 16);
    EXPECT_EQ(itemsChanged.count(), 0);
    EXPECT_EQ(stateChanged.count(), 0);

    // An edit does, and the page count stays.
    services_.seed(QStringLiteral("posts/post-010"), post("Sighting 10, corrected", "news", 10));
    ASSERT_TRUE(waitUntil([&] { return itemsChanged.count() == 1; }));
    // Newest first, index 9 is post 19 - 9 = 10. The edit kept its minute, so it also kept its
    // place.
    EXPECT_EQ(asPost(*list.items().at(9).post).title, QStringLiteral("Sighting 10, corrected"));
    EXPECT_EQ(list.items().size(), 16);

    list.fetchNextPage();
    ASSERT_TRUE(waitUntil([&] { return list.items().size() == 20 && !list.isFetching(); }));
    EXPECT_FALSE(list.hasMore());
}

TEST_F(PostListTest, ReadsEachDocumentAsItsKindOrKeepsItsPlace)
{
    QStringList errors;
    // Keeps just the errors of the "Post" logger, so that messages from elsewhere cannot disturb
    // the comparison below.
    NamedLogger::setPrinter([&](const LogRecord& record) {
        if (record.loggerName == QStringLiteral("Post") && record.level == LogLevel::Error)
            errors.append(record.message);
    });
    // A number where the body's text belongs: the document cannot be read as a post, but still
    // takes its place in the list as Unreadable.
    ValueMap unreadable = post("Broken", "story", 2);
    unreadable.insert(QStringLiteral("body"), Value::integer(7));
    // A missing category is handled like an unknown one, and the log shows it as '--'.
    ValueMap uncategorised = post("Nothing said", "news", 1);
    uncategorised.remove(QStringLiteral("category"));
    // The minutes fall from 5 to 1 down the table, so that row i is also item i. A variant of -1
    // means that the item holds no post.
    const struct {
        const char* id;
        ValueMap document;
        PostListItem::Kind kind;
        int variant;  // index in AnyPost: Post, News, Story
    } cases[] = {
        {"story", post("A story", "story", 5), PostListItem::Kind::Post, 2},
        {"news", post("A news item", "news", 4), PostListItem::Kind::Post, 1},
        {"poem", post("A poem", "poem", 3), PostListItem::Kind::UnknownCategory, -1},
        {"broken", unreadable, PostListItem::Kind::Unreadable, -1},
        {"uncategorised", uncategorised, PostListItem::Kind::UnknownCategory, -1},
    };
    for (const auto& c : cases)
        services_.seed(QStringLiteral("posts/") + c.id, c.document);
    // Newest first, the list has the order of the table.

    PostList list(PostList::published());
    ASSERT_TRUE(waitUntil([&] { return list.state() == State::List; }));
    // Must be fatal, because the loop uses the item's index to look up the row.
    ASSERT_EQ(list.items().size(), std::size(cases));
    for (qsizetype i = 0; i < list.items().size(); ++i) {
        const PostListItem& item = list.items().at(i);
        SCOPED_TRACE(cases[i].id);
        EXPECT_EQ(item.id, QString::fromLatin1(cases[i].id));
        EXPECT_EQ(item.kind, cases[i].kind);
        EXPECT_EQ(item.post.has_value(), cases[i].variant >= 0);
        if (item.post) {
            EXPECT_EQ(int(item.post->index()), cases[i].variant);
        }
    }
    // One line for each of the two category problems, in list order. The unreadable document adds
    // none to this logger at error level.
    const QStringList logged{QStringLiteral("Unknown post category 'poem' in post poem. [Clean DB]."),
                             QStringLiteral("Unknown post category '--' in post uncategorised. [Clean DB].")};
    EXPECT_EQ(errors, logged);

    // Read once per version: a run that finds them unchanged logs nothing more.
    const int runs = list.query().live().runCount();
    writeElsewhere(1);
    ASSERT_TRUE(waitUntil([&] { return ranAgain(list, runs); }));
    EXPECT_EQ(errors, logged);
}

// The hidden post at minute 9 and the deleted one at minute 7 are both newer than the published
// posts, so a missing status filter or a wrong order would show at once.
TEST_F(PostListTest, AMembersListsHoldTheirPostsOnly)
{
    services_.seed(QStringLiteral("posts/a-old"), post("Old", "story", 1, "ada"));
    services_.seed(QStringLiteral("posts/a-new"), post("New", "news", 5, "ada"));
    services_.seed(QStringLiteral("posts/a-hidden"), post("Hidden", "story", 9, "ada", "hidden"));
    services_.seed(QStringLiteral("posts/a-deleted"), post("Deleted", "story", 7, "ada", "deleted"));
    services_.seed(QStringLiteral("posts/b-post"), post("Other", "story", 3, "bo"));

    // Two views of one member: the public one holds published posts only, the own one hidden posts
    // as well. The post of "bo" belongs in neither.
    PostList publicProfile(PostList::publishedBy(QStringLiteral("ada")));
    PostList ownPosts(PostList::ownedBy(QStringLiteral("ada")));
    ASSERT_TRUE(waitUntil([&] { return publicProfile.state() == State::List && ownPosts.state() == State::List; }));
    EXPECT_EQ(ids(publicProfile), (QStringList{"a-new", "a-old"}));
    // "published" before "hidden", each newest first; deleted ones left out.
    EXPECT_EQ(ids(ownPosts), (QStringList{"a-new", "a-old", "a-hidden"}));
}

// Counts the profile documents the app asks the store for.
class ProfileReads {
public:
    // Listens to the network managers that exist at this moment. One created later would go
    // uncounted, as would any reply finished before, so build it after the setup and ahead of the
    // list under test.
    ProfileReads(BackendConnection& connection, const QString& uid)
    {
        for (QNetworkAccessManager* network : connection.findChildren<QNetworkAccessManager*>())
            QObject::connect(network, &QNetworkAccessManager::finished, &context_, [this, uid](QNetworkReply* reply) {
                // A read may be sent as a plain GET or as a custom verb spelled "GET"; both count.
                const bool get = reply->operation() == QNetworkAccessManager::GetOperation ||
                                 reply->request().attribute(QNetworkRequest::CustomVerbAttribute).toByteArray() == "GET";
                // Matching the end of the path with the uid leaves out other members' profiles and
                // writes of this one are already excluded by the verb.
                if (get && reply->url().path().endsWith(QStringLiteral("/userProfiles/") + uid))
                    ++count_;
            });
    }
    int count() const { return count_; }

private:
    // The receiver of the connections. They end when it is destroyed, so the lambda never runs
    // with a dangling this.
    QObject context_;
    int count_ = 0;
};

TEST_F(PostListTest, ReadsTheProgressOncePerChangeOfContent)
{
    const QString uid = services_.signUp(QStringLiteral("reader@example.org"));
    services_.seed(QStringLiteral("userProfiles/") + uid, {{"progress", Value::map({{"post-001", Value::real(0.4)}})}});
    seedPosts(3);
    // Counting begins after the sign-up and the seeding, but before the list exists, so the list's
    // first read is included.
    ProfileReads reads(services_.connection(), uid);

    PostList list(PostList::published());
    // progress() can be null until there is something to read, hence the check ahead of isDone().
    ASSERT_TRUE(waitUntil([&] { return list.state() == State::List && list.progress() && list.progress()->isDone(); }));
    EXPECT_DOUBLE_EQ(list.progress()->progressOf(QStringLiteral("post-001")), 0.4);
    EXPECT_EQ(reads.count(), 1);

    // Runs that find the same posts read nothing, however many there are.
    for (int i = 0; i < 3; ++i) {
        // Each write is waited for on its own, so there are three separate runs and not one run
        // covering several writes.
        const int runs = list.query().live().runCount();
        writeElsewhere(i);
        ASSERT_TRUE(waitUntil([&] { return ranAgain(list, runs); }));
    }
    // A read that should not happen cannot be waited for; this pause gives a stray one time to
    // finish and be counted.
    QTest::qWait(100);
    EXPECT_EQ(reads.count(), 1);

    // A new post is a change of content: one more read.
    QSignalSpy progressChanged(&list, &PostList::progressChanged);
    seedPosts(1, 3);
    ASSERT_TRUE(waitUntil([&] { return list.items().size() == 4 && list.progress()->isDone(); }));
    // Two things are held to one per change: the signal to listeners and the request to the store.
    EXPECT_EQ(progressChanged.count(), 1);
    EXPECT_EQ(reads.count(), 2);

    // Asked to (back from a post's page), it reads again without a change.
    list.rereadProgress();
    // The count of 3 also checks that isDone() turns false as soon as the reread is asked for;
    // otherwise this wait would end at once, with the count still at 2.
    ASSERT_TRUE(waitUntil([&] { return list.progress()->isDone(); }));
    EXPECT_EQ(reads.count(), 3);
}

}  // namespace
}  // namespace oravel
