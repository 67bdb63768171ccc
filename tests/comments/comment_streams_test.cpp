/*
 * Drives the response and reply streams as real widgets over seeded backend documents and checks
 * what a reader would see: header texts, order, paging, live arrivals, placeholders and folding. A
 * test first seeds documents under posts/p1, then places a stream, then polls with waitUntil,
 * because loading finishes asynchronously. The stored count and the loaded documents are seeded
 * independently, and several tests make them disagree on purpose to show which of the two a widget
 * follows. The waits test stream() for null before counting, since no inner stream exists while
 * nothing has loaded.
 */
#include "content/comments/views/comment_item.h"
#include "content/comments/views/comment_stream.h"
#include "content/comments/views/reply_stream.h"
#include "content/comments/views/response_stream.h"
#include "content/posts/views/body.h"
#include "content/views/is_fetching.h"
#include "core/timestamp.h"
#include "platform/l10n/localization.h"
#include "views/expandable_panel.h"

#include "screen_test.h"
#include "test_support.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using core::Value;
using core::ValueMap;
using testing::waitUntil;

// Builds the stored form of a published comment on p1. The minute is the only thing that sets the
// order: it is added to 09:00 UTC, so minute 30 gives 09:30. Keep it below 900, since QTime wraps
// at midnight and a later minute would sort as earlier on the same day.
ValueMap commentFields(const QString& body, int minute)
{
    const ValueMap author{{"id", Value::string("member-2")},
                          {"username", Value::string("pierwatch")},
                          {"displayName", Value::string("Pier Watch")}};
    const QDateTime published(QDate(2026, 11, 2), QTime(9, 0).addSecs(minute * 60), QTimeZone::utc());
    return {{"author", Value::map(author)},
            {"body", Value::string(body)},
            {"postId", Value::string("p1")},
            {"status", Value::string("published")},
            {"statusContext", Value::string("")},
            {"datePublished", Value::timestamp(core::Timestamp::fromDateTime(published))}};
}

// Passing nullopt gives a post that has no stored count at all, which is a different input from a
// stored 0.
Post postWith(std::optional<qint64> responses, const QString& authorId = QStringLiteral("member-1"))
{
    Post post;
    post.postId = QStringLiteral("p1");
    post.author = {QStringLiteral("watcher"), QStringLiteral("Night Watcher"), authorId};
    post.body = QStringLiteral("Lights over the ridge.");
    post.responses = responses;
    return post;
}

class CommentStreamsTest : public testing::ScreenTest {
protected:
    // n responses to p1; response-<i> published at minute i, so the last is newest.
    void seedResponses(int n, int from = 0)
    {
        // Covers from up to from + n - 1, so seedResponses(1, 30) writes just response-30 at
        // minute 30. The number is padded to two digits, and it sets id, body and time alike,
        // which lets a test recognise a response by its body. Overlapping ranges address the same
        // documents again.
        for (int i = from; i < from + n; ++i)
            services->seed(QStringLiteral("posts/p1/responses/response-%1").arg(i, 2, 10, QChar('0')),
                           commentFields(QStringLiteral("Seen it too, %1").arg(i), i));
    }

    // Returns the texts from top to bottom. Placeholders for unreadable comments are not comment
    // items, so this list can be shorter than count().
    static QStringList bodies(const CommentStream* stream)
    {
        QStringList texts;
        for (const CommentItem* item : stream->commentItems())
            texts.append(item->body()->linkedText().text);
        return texts;
    }

    // Sends a left press and release at the widget's centre. sendEvent delivers synchronously, so
    // the effect of a click can be checked on the next line without waiting. The release reports
    // no buttons held, as Qt does once the last one is up.
    static void click(QWidget* widget)
    {
        const QPointF at(widget->rect().center());
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
        QCoreApplication::sendEvent(widget, &release);
    }
};

TEST(CommentHeaders, ResponseAndReplyCountsReadAsTheirTexts)
{
    // Only 1 has a singular text. A missing count reads the same as 0, and an open reply list
    // offers to hide the replies whatever the count is.
    const struct {
        std::optional<qint64> count;
        QString responses;
        QString replies;
    } cases[] = {
        {1, i18n("posts.oneResponseCTA"), i18n("replies.viewOneReply")},
        {0, "0 " + i18n("posts.multipleResponsesCTA"), i18n("replies.viewReplies") + " (0)"},
        {std::nullopt, "0 " + i18n("posts.multipleResponsesCTA"), i18n("replies.viewReplies") + " (0)"},
        {3, "3 " + i18n("posts.multipleResponsesCTA"), i18n("replies.viewReplies") + " (3)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResponseStream::headerText(c.count), c.responses);
        EXPECT_EQ(ReplyStream::headerText(c.count, false), c.replies);
        EXPECT_EQ(ReplyStream::headerText(c.count, true), i18n("replies.hideReplies"));
    }
}

TEST_F(CommentStreamsTest, TheHeaderCountsTheStoredCountNotTheLoadedItems)
{
    seedResponses(2);
    // Two responses are loaded in every round while the stored count is 1, 0 or missing, so a
    // header built from the loaded items would read 2 and fail.
    for (const std::optional<qint64> stored : {std::optional<qint64>(1), std::optional<qint64>(0), std::optional<qint64>()}) {
        auto* stream = place(new ResponseStream(postWith(stored), 400, false));
        ASSERT_TRUE(waitUntil([&] { return stream->stream() && stream->stream()->count() == 2; }));
        EXPECT_EQ(stream->shownView()->isAncestorOf(stream->header()), true);
        EXPECT_EQ(stream->header()->text(), ResponseStream::headerText(stored));
        delete stream;
    }
}

// The stored total is kept from counter shards after the responses land,
// so the header follows the post's document, not the value it opened with.
TEST_F(CommentStreamsTest, TheHeaderFollowsTheStoredCountAsItChanges)
{
    seedResponses(3);
    // The document says 3 while the widget is opened with 2, so the header can reach 3 only by
    // reading the document.
    services->seed(QStringLiteral("posts/p1"), {{"body", Value::string("Lights.")}, {"responses", Value::integer(3)}});
    auto* stream = place(new ResponseStream(postWith(2), 400, false));
    ASSERT_TRUE(waitUntil([&] { return stream->stream() && stream->stream()->count() == 3; }));
    EXPECT_TRUE(waitUntil([&] { return stream->header()->text() == ResponseStream::headerText(3); }))
        << stream->header()->text().toStdString();

    // Two separate writes: the new response takes the loaded count from 3 to 4, and the shard adds
    // 1 to the stored total of 3. The header is expected to reach 4 through the shard, which is
    // why it gets a wait of its own. Both waits allow ten seconds for the change to travel through
    // the backend.
    seedResponses(1, 30);
    services->seed(QStringLiteral("posts/p1/_counter_shards_/s1"), {{"responses", Value::integer(1)}});
    ASSERT_TRUE(waitUntil([&] { return stream->stream()->count() == 4; }, 10000));
    EXPECT_TRUE(waitUntil([&] { return stream->header()->text() == ResponseStream::headerText(4); }, 10000))
        << stream->header()->text().toStdString();
}

TEST_F(CommentStreamsTest, APostWithoutResponsesInvitesTheFirstOne)
{
    // The post claims 3 responses but none are seeded, so the invitation has to come from the
    // empty load and not from the count. The fetching view is checked before the first wait, while
    // no events have been processed that could replace it.
    auto* stream = place(new ResponseStream(postWith(3), 400, false));
    EXPECT_NE(qobject_cast<IsFetching*>(stream->shownView()), nullptr);
    ASSERT_TRUE(waitUntil([&] { return stream->list().state() == CommentList::State::Empty; }));
    auto* invitation = qobject_cast<QLabel*>(stream->shownView());
    ASSERT_NE(invitation, nullptr);
    EXPECT_EQ(invitation->text(), i18n("posts.zeroResponsesCTA"));
    EXPECT_EQ(stream->stream(), nullptr);
}

TEST_F(CommentStreamsTest, NineResponsesShowEightUntilTheReaderScrollsNearTheEnd)
{
    // One more than the eight that load at first, so exactly one response, the oldest, is left for
    // the second load.
    seedResponses(9);
    auto* stream = place(new ResponseStream(postWith(9), 300, false));
    ASSERT_TRUE(waitUntil([&] { return stream->stream() && stream->stream()->count() == 8; }));
    EXPECT_EQ(bodies(stream->stream()).first(), QStringLiteral("Seen it too, 8"));  // newest first
    EXPECT_TRUE(stream->list().hasMore());
    // Gives an unwanted second load time to arrive; checking at once would pass even if one were
    // on its way.
    QTest::qWait(300);
    EXPECT_EQ(stream->stream()->count(), 8);  // nothing more without scrolling

    QScrollBar* bar = stream->stream()->verticalScrollBar();
    // Without a scroll range, setting the bar to its maximum would change nothing and the wait
    // below would time out for the wrong reason.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitUntil([&] { return stream->stream()->count() == 9; }));
    EXPECT_EQ(bodies(stream->stream()).last(), QStringLiteral("Seen it too, 0"));
    EXPECT_FALSE(stream->list().hasMore());
}

TEST_F(CommentStreamsTest, AResponseFromAnotherClientAppearsAtTheTopKeepingTheOthers)
{
    seedResponses(3);
    auto* stream = place(new ResponseStream(postWith(3), 400, false));
    ASSERT_TRUE(waitUntil([&] { return stream->stream() && stream->stream()->count() == 3; }));
    // Kept as a pointer so that the last check compares identity: a rebuilt list would show the
    // same text in a different widget.
    CommentItem* oldest = stream->stream()->commentItems().last();

    // Written by the server itself, as another member's app would have.
    seedResponses(1, 30);
    ASSERT_TRUE(waitUntil([&] { return stream->stream()->count() == 4; }, 10000));
    EXPECT_EQ(bodies(stream->stream()).first(), QStringLiteral("Seen it too, 30"));
    EXPECT_EQ(stream->stream()->commentItems().last(), oldest);  // kept, not rebuilt
}

TEST_F(CommentStreamsTest, AnUnreadableCommentIsAnEmptyPlaceholderInItsPlace)
{
    // Published between two readable ones.
    seedResponses(1, 0);
    seedResponses(1, 2);
    // An integer where the body text belongs makes the comment unreadable. Its minute 1 lies
    // between 0 and 2, so with the newest first it must sit at index 1. It counts towards count(),
    // giving 3, but not towards commentItems(), which holds 2.
    ValueMap broken = commentFields(QString(), 1);
    broken.insert("body", Value::integer(7));
    services->seed(QStringLiteral("posts/p1/responses/broken"), broken);

    auto* stream = place(new ResponseStream(postWith(3), 400, false));
    ASSERT_TRUE(waitUntil([&] { return stream->stream() && stream->stream()->count() == 3; }));
    EXPECT_EQ(stream->stream()->commentItems().size(), 2);
    QWidget* placeholder = stream->stream()->itemAt(1);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->objectName(), CommentStream::placeholderName);
    EXPECT_TRUE(placeholder->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(bodies(stream->stream()), QStringList({"Seen it too, 2", "Seen it too, 0"}));
}

TEST_F(CommentStreamsTest, ThePostAuthorFlagHoldsOnlyForTheSignedInAuthor)
{
    // The flag needs a signed-in user whose id equals the post's author id. The three streams
    // cover nobody signed in, a user with another id, and the author. A new stream is placed for
    // each case, after the sign-in state has been set.
    const Post post = postWith(0);
    auto* signedOut = place(new ResponseStream(post, 300, false));
    EXPECT_FALSE(signedOut->isPostAuthor());
    const QString uid = services->signUp(QStringLiteral("author@example.org"));
    auto* someoneElse = place(new ResponseStream(post, 300, false));
    EXPECT_FALSE(someoneElse->isPostAuthor());
    auto* author = place(new ResponseStream(postWith(0, uid), 300, false));
    EXPECT_TRUE(author->isPostAuthor());
}

TEST_F(CommentStreamsTest, RepliesOpenAndCloseUnderTheirHeaderAndNoneShowNothing)
{
    Response response = Response::fromJson("response-00", commentFields("Seen it too", 0));
    // The stored 3 is set before any reply exists, so the first stream shows that an empty load
    // leaves no panel and no height even when the count promises replies.
    response.replies = 3;
    auto* none = place(new ReplyStream(response, false, false));
    ASSERT_TRUE(waitUntil([&] { return none->list().state() == CommentList::State::Empty; }));
    EXPECT_EQ(none->panel(), nullptr);
    EXPECT_EQ(none->shownView()->objectName(), QStringLiteral("noReplies"));
    EXPECT_EQ(none->height(), 0);

    for (int i = 0; i < 3; ++i) {
        ValueMap reply = commentFields(QStringLiteral("Reply %1").arg(i), i);
        reply.insert("responseId", Value::string("response-00"));
        services->seed(QStringLiteral("posts/p1/responses/response-00/replies/x%1").arg(i), reply);
    }
    auto* replies = place(new ReplyStream(response, true, false));
    ASSERT_TRUE(waitUntil([&] { return replies->panel() && replies->stream()->count() == 3; }));
    EXPECT_TRUE(replies->isPostAuthor());
    auto* title = replies->panel()->findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), i18n("replies.viewReplies") + " (3)");
    EXPECT_FALSE(replies->panel()->isExpanded());
    // The same title label is read before and after each click, so its text has to change in place
    // as the panel opens and closes.
    click(replies->panel()->findChild<QWidget*>(QStringLiteral("expandableHeader")));
    EXPECT_TRUE(replies->panel()->isExpanded());
    EXPECT_EQ(title->text(), i18n("replies.hideReplies"));
    // As high as the three replies, up to the list height.
    EXPECT_GT(replies->stream()->height(), 0);
    EXPECT_LE(replies->stream()->height(), ReplyStream::listHeight);
    // Maps the bottom edge of the last reply into the stream's coordinates; if it lies within the
    // stream's height, all three replies fit without being cut off.
    const QWidget* lastReply = replies->stream()->itemAt(2);
    EXPECT_LE(lastReply->mapTo(replies->stream(), QPoint(0, lastReply->height())).y(), replies->stream()->height());
    click(replies->panel()->findChild<QWidget*>(QStringLiteral("expandableHeader")));
    EXPECT_EQ(title->text(), i18n("replies.viewReplies") + " (3)");
}

}  // namespace
}  // namespace oravel
