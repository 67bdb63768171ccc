#include "backend_fixture.h"

#include "backend/document_store.h"
#include "platform/backend/document_watch.h"
#include "platform/backend/live_query.h"
#include "platform/backend/paged_query.h"
#include "test_support.h"

#include <QElapsedTimer>

using namespace oravel;
using namespace oravel::core;
using oravel::testing::await;
using oravel::testing::waitUntil;

namespace {

class LiveUpdates : public oravel::testing::BackendFixture {
protected:
    Query newestPublished() const
    {
        Query query;
        query.collectionId = collection("posts");
        query.filters = {{FieldPath::parse("status"), Query::Operator::Equal, Value::string("published")}};
        query.orderBy = {{FieldPath::parse("datePublished"), Query::Direction::Descending}};
        return query;
    }

    ValueMap post(qint64 second) const
    {
        return {{"status", Value::string("published")},
                {"datePublished", Value::timestamp(Timestamp::fromMicros(second * 1000000))}};
    }

    static QStringList ids(const QList<Document>& documents)
    {
        QStringList result;
        for (const auto& doc : documents)
            result << doc.id();
        return result;
    }
};

TEST_F(LiveUpdates, OwnWriteIsSeenAtOnce)
{
    LiveQuery live(*store_, *feed_, newestPublished());
    live.start();
    ASSERT_TRUE(waitUntil([&] { return live.hasLoaded(); }));
    EXPECT_TRUE(live.documents().isEmpty());

    await(store_->set(path("posts/mine"), post(1)));
    // No waiting for the change signal: the own write triggers the re-run.
    ASSERT_TRUE(waitUntil([&] { return live.documents().size() == 1; }, 1000));
    EXPECT_EQ(live.documents().first().id(), QStringLiteral("mine"));
}

TEST_F(LiveUpdates, AnotherClientsWriteIsSeenWithinSeconds)
{
    LiveQuery live(*store_, *feed_, newestPublished());
    live.start();
    ASSERT_TRUE(waitUntil([&] { return live.hasLoaded(); }));

    auto other = otherClient();
    DocumentStoreService otherStore(*other);
    QElapsedTimer clock;
    clock.start();
    await(otherStore.set(path("posts/theirs"), post(5)));
    ASSERT_TRUE(waitUntil([&] { return live.documents().size() == 1; }, 5000));
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST_F(LiveUpdates, NothingRunsWhileNothingChanges)
{
    LiveQuery live(*store_, *feed_, newestPublished());
    live.start();
    ASSERT_TRUE(waitUntil([&] { return live.hasLoaded(); }));
    const int runs = live.runCount();
    QTest::qWait(1500);
    EXPECT_EQ(live.runCount(), runs);
}

TEST_F(LiveUpdates, PagesOfEightWithOneMoreToKnowWhetherMoreRemain)
{
    for (int i = 1; i <= 9; ++i)
        await(store_->set(path(QStringLiteral("posts/p%1").arg(i)), post(i)));
    PagedQuery paged(*store_, *feed_, newestPublished());
    paged.start();
    ASSERT_TRUE(waitUntil([&] { return paged.hasLoaded(); }));
    EXPECT_EQ(paged.live().query().limit, 9);
    EXPECT_EQ(paged.documents().size(), 8);
    EXPECT_EQ(ids(paged.documents()).first(), QStringLiteral("p9"));
    EXPECT_TRUE(paged.hasMore());

    paged.fetchNextPage();
    paged.fetchNextPage();  // already fetching: ignored
    EXPECT_EQ(paged.pages(), 2);
    ASSERT_TRUE(waitUntil([&] { return !paged.isFetching(); }));
    EXPECT_EQ(paged.live().query().limit, 17);
    EXPECT_EQ(paged.documents().size(), 9);
    EXPECT_FALSE(paged.hasMore());

    paged.fetchNextPage();  // nothing more: no new page
    EXPECT_EQ(paged.pages(), 2);

    // A new post keeps the loaded pages: 10 posts over two pages.
    await(store_->set(path("posts/p10"), post(10)));
    ASSERT_TRUE(waitUntil([&] { return paged.documents().size() == 10; }));
    EXPECT_EQ(ids(paged.documents()).first(), QStringLiteral("p10"));
}

// A re-run keeps the documents it already decoded when they come back at
// the same version, and decodes the changed and the new ones afresh.
TEST_F(LiveUpdates, ARerunDecodesOnlyWhatChanged)
{
    for (int i = 1; i <= 3; ++i)
        await(store_->set(path(QStringLiteral("posts/p%1").arg(i)), post(i)));
    LiveQuery live(*store_, *feed_, newestPublished());
    live.start();
    ASSERT_TRUE(waitUntil([&] { return live.hasLoaded(); }));
    const QList<Document> before = live.documents();
    ASSERT_EQ(ids(before), (QStringList{"p3", "p2", "p1"}));

    ValueMap changed = post(2);
    changed.insert("title", Value::string("Lights over the lake"));
    await(store_->set(path("posts/p2"), changed));
    await(store_->set(path("posts/p4"), post(4)));
    ASSERT_TRUE(waitUntil([&] { return live.documents().size() == 4 && !live.isFetching(); }));
    const QList<Document> after = live.documents();
    ASSERT_EQ(ids(after), (QStringList{"p4", "p3", "p2", "p1"}));

    EXPECT_TRUE(after[1].fields.isSharedWith(before[0].fields));
    EXPECT_TRUE(after[3].fields.isSharedWith(before[2].fields));
    EXPECT_EQ(after[1].updateTime, before[0].updateTime);
    // The changed post carries its new content and version.
    EXPECT_FALSE(after[2].fields.isSharedWith(before[1].fields));
    EXPECT_EQ(after[2].fields.value("title"), Value::string("Lights over the lake"));
    EXPECT_GT(after[2].updateTime, before[1].updateTime);
    EXPECT_EQ(after[0].fields.value("status"), Value::string("published"));
}

TEST_F(LiveUpdates, WatchReportsEachStateOfOneDocument)
{
    const ResourcePath doc = path("userProfiles/u1");
    DocumentWatch watch(*store_, *feed_, doc);
    QList<std::optional<Document>> states;
    QObject::connect(&watch, &DocumentWatch::changed, [&](const auto& state) { states << state; });
    watch.start();
    ASSERT_TRUE(waitUntil([&] { return states.size() == 1; }));
    EXPECT_FALSE(states[0].has_value());

    auto other = otherClient();
    DocumentStoreService otherStore(*other);
    await(otherStore.set(doc, {{"displayName", Value::string("Ann")}}));
    ASSERT_TRUE(waitUntil([&] { return states.size() == 2; }));
    EXPECT_EQ(states[1]->fields.value("displayName"), Value::string("Ann"));

    await(store_->set(path("userProfiles/someoneElse"), {{"x", Value::integer(1)}}));
    QTest::qWait(300);
    EXPECT_EQ(states.size(), 2);  // other documents' changes are not this one's states

    await(store_->remove(doc));
    ASSERT_TRUE(waitUntil([&] { return states.size() == 3; }));
    EXPECT_FALSE(states[2].has_value());
}

// Lists re-run only for changes to what they show: another member's profile
// edits leave the post list alone, and a post wakes it as before.
TEST_F(LiveUpdates, ListsRerunOnlyForChangesToTheirCollection)
{
    LiveQuery posts(*store_, *feed_, newestPublished());
    posts.start();
    ASSERT_TRUE(waitUntil([&] { return posts.hasLoaded(); }));
    Query profilesQuery;
    profilesQuery.collectionId = collection("userProfiles");
    // Started while the post list's wait is out: that wait is abandoned for
    // one that asks for profiles too.
    ASSERT_TRUE(waitUntil([&] { return feed_->lastSequence() >= 0; }));
    LiveQuery profiles(*store_, *feed_, profilesQuery);
    profiles.start();
    ASSERT_TRUE(waitUntil([&] { return profiles.hasLoaded(); }));
    const int postRuns = posts.runCount();

    auto other = otherClient();
    DocumentStoreService otherStore(*other);
    constexpr int profileWrites = 12;
    for (int i = 0; i < profileWrites; ++i)
        await(otherStore.set(path(QStringLiteral("userProfiles/u%1").arg(i)), {{"n", Value::integer(i)}}));
    // Seen within the post list's wait time (25 s) only if the wait asked for profiles.
    ASSERT_TRUE(waitUntil([&] { return profiles.documents().size() == profileWrites && !profiles.isFetching(); }, 15000));
    EXPECT_EQ(posts.runCount(), postRuns);

    await(otherStore.set(path("posts/theirs"), post(5)));
    ASSERT_TRUE(waitUntil([&] { return posts.documents().size() == 1; }, 15000));
    EXPECT_EQ(posts.runCount(), postRuns + 1);
}

// A watch started while the feed's wait is out learns of a change to its
// document well before that wait would have ended.
TEST_F(LiveUpdates, AWatchOfANewCollectionIsWokenByItsFirstChange)
{
    LiveQuery posts(*store_, *feed_, newestPublished());
    posts.start();
    ASSERT_TRUE(waitUntil([&] { return posts.hasLoaded() && feed_->lastSequence() >= 0; }));

    const ResourcePath doc = path("userProfiles/u1");
    DocumentWatch watch(*store_, *feed_, doc);
    QList<std::optional<Document>> states;
    QObject::connect(&watch, &DocumentWatch::changed, [&](const auto& state) { states << state; });
    watch.start();
    ASSERT_TRUE(waitUntil([&] { return states.size() == 1; }));

    auto other = otherClient();
    DocumentStoreService otherStore(*other);
    await(otherStore.set(doc, {{"displayName", Value::string("Ann")}}));
    ASSERT_TRUE(waitUntil([&] { return states.size() == 2; }, 15000));
    EXPECT_EQ(states[1]->fields.value("displayName"), Value::string("Ann"));
}

TEST_F(LiveUpdates, ListRecoversWhenTheBackendComesBack)
{
    if (isExternal())
        GTEST_SKIP() << "needs the in-process backend to stop and start it";
    LiveQuery live(*store_, *feed_, newestPublished());
    QList<bool> offline;
    QObject::connect(&live, &LiveQuery::failed, [&](const ClientError& e) { offline << e.isOffline(); });
    live.start();
    ASSERT_TRUE(waitUntil([&] { return live.hasLoaded(); }));

    embedded()->stop();
    // Our own write fails while it is down, and the list reports the outage.
    EXPECT_THROW(await(store_->set(path("posts/lost"), post(1))), ClientError);
    live.setLimit(5);
    ASSERT_TRUE(waitUntil([&] { return live.error().has_value(); }));
    EXPECT_TRUE(offline.last());

    // Another writer reaches the store directly while the server is down.
    embedded()->store().commit({Write::set(path("posts/written"), post(2))});
    embedded()->restart();
    ASSERT_TRUE(waitUntil([&] { return live.documents().size() == 1; }, 8000));
    EXPECT_FALSE(live.error().has_value());
    EXPECT_EQ(live.documents().first().id(), QStringLiteral("written"));
}

}  // namespace
