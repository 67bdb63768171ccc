// The responses panel of a post as a reader uses it: every row reachable by
// scrolling and by keyboard above the response form, reply lists as high as
// their replies, rows that follow their documents in place without undoing
// what the reader opened or showed, and the offline state of comment lists.
#include "discussion_fixture.h"

#include "app/router.h"
#include "app/routes.h"
#include "content/comments/forms/response_form.h"
#include "content/comments/models/reply_store.h"
#include "content/comments/views/comment_detail.h"
#include "content/comments/views/comment_stream.h"
#include "content/comments/views/reply_list_item.h"
#include "content/comments/views/reply_stream.h"
#include "content/comments/views/response_detail.h"
#include "content/comments/views/response_list_item.h"
#include "content/comments/views/response_stream.h"
#include "content/posts/models/post_store.h"
#include "content/posts/pages/post_detail_page.h"
#include "content/posts/views/body.h"
#include "content/views/check_internet.h"
#include "platform/backend/embedded_backend.h"
#include "platform/l10n/localization.h"
#include "platform/backend/internet_reachability.h"
#include "platform/system/plugin_registry.h"
#include "views/expandable_panel.h"
#include "views/sliding_panel.h"

#include "test_support.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using core::Value;
using testing::await;
using testing::waitUntil;

class ResponsesPanelTest : public testing::DiscussionTest {
protected:
    static ResponseListItem* responseRow(PostDetailPage* page, const QString& id)
    {
        CommentStream* stream = page->responses()->stream();
        for (CommentItem* item : stream ? stream->commentItems() : QList<CommentItem*>{})
            if (item->comment().body.startsWith(id))
                return qobject_cast<ResponseListItem*>(item);
        return nullptr;
    }

    // Another client changes a stored comment: its fields with these on top.
    void restore(const QString& path, const core::ValueMap& changes)
    {
        core::ValueMap fields = document(path).value_or(core::ValueMap{});
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            fields.insert(it.key(), it.value());
        services->seed(path, fields);
    }

    // The rectangle of a widget in the page's coordinates.
    static QRect inPage(QWidget* widget, PostDetailPage* page)
    {
        return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
    }

    // Whether the widget shows whole in the responses list and above the form.
    static bool showsAboveTheForm(QWidget* widget, PostDetailPage* page)
    {
        const QRect shown = inPage(widget, page);
        const QRect list = inPage(page->responses()->stream()->viewport(), page);
        const QRect form = inPage(page->responseForm(), page);
        return list.contains(shown) && shown.bottom() < form.top();
    }
};

// The list used to keep a fixed height that ran under the form, so the last
// response's reply link and reply header could neither be scrolled nor
// tabbed into view.
TEST_F(ResponsesPanelTest, TheLastResponseAndItsRepliesCanBeScrolledAndTabbedIntoViewAboveTheForm)
{
    for (int i = 0; i < 6; ++i)
        seedResponse(QStringLiteral("r%1").arg(i), QStringLiteral("ann"), QStringLiteral("r%1 Saw them too.").arg(i));
    signInAs(QStringLiteral("bo"));
    PostDetailPage* page = openPost();
    const QList<CommentItem*> items = responseItems(page, 6);
    ASSERT_EQ(items.size(), 6);
    auto* last = qobject_cast<ResponseListItem*>(items.last());
    const QString lastId = last->response().responseId.value_or(QString());
    seedReply(lastId, QStringLiteral("x1"), QStringLiteral("bo"), QStringLiteral("Me too."));
    ReplyStream* replies = last->responseDetail()->replies();
    ASSERT_TRUE(waitUntil([&] { return replies->panel() != nullptr; }));
    QWidget* replyHeader = replies->panel()->findChild<QWidget*>(QStringLiteral("expandableHeader"));
    ASSERT_NE(replyHeader, nullptr);

    page->panel()->setPosition(1.0);
    QScrollBar* bar = page->responses()->stream()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));
    bar->setValue(bar->maximum());
    EXPECT_TRUE(waitUntil([&] { return showsAboveTheForm(replyHeader, page); }))
        << "scrolled to the end, the last row's reply header shows above the form";
    EXPECT_TRUE(showsAboveTheForm(last->responseDetail()->replyLink(), page));

    // From the top of the list, Tab reaches the same controls, each brought into view.
    bar->setValue(0);
    app_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app_.get()));
    items.first()->menuButton()->setFocus(Qt::TabFocusReason);
    bool reached = false;
    for (int step = 0; step < 60 && !reached; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached = QApplication::focusWidget() == last->responseDetail()->replyLink();
    }
    ASSERT_TRUE(reached) << "Tab reaches the last response's reply link";
    EXPECT_TRUE(waitUntil([&] { return showsAboveTheForm(last->responseDetail()->replyLink(), page); }));
}

// A reply list as high as its replies: one reply leaves no blank space above
// the next response.
TEST_F(ResponsesPanelTest, AnOpenReplyListIsAsHighAsItsRepliesAndStaysSoAfterAnEdit)
{
    seedResponse(QStringLiteral("r1"), QStringLiteral("ann"), QStringLiteral("r1 Saw them too."));
    seedReply(QStringLiteral("r1"), QStringLiteral("x1"), QStringLiteral("bo"), QStringLiteral("Me too."));
    signInAs(QStringLiteral("bo"));
    PostDetailPage* page = openPost();
    ASSERT_EQ(responseItems(page, 1).size(), 1);
    ReplyStream* replies = responseRow(page, QStringLiteral("r1"))->responseDetail()->replies();
    ASSERT_TRUE(waitUntil([&] { return replies->panel() && replies->stream()->count() == 1; }));
    replies->panel()->setExpanded(true, false);

    const auto blankBelowTheReply = [&] {
        const QWidget* reply = replies->stream()->itemAt(0);
        const QPoint bottom = reply->mapTo(replies->stream(), QPoint(0, reply->height()));
        return replies->stream()->height() - bottom.y();
    };
    EXPECT_TRUE(waitUntil([&] { return blankBelowTheReply() <= 24 && blankBelowTheReply() >= 0; }))
        << "blank space below the only reply: " << blankBelowTheReply();

    // The member edits the reply; the list shows it at once, without a gap.
    QPointer<QWidget> row = replies->stream()->itemAt(0);
    Reply edited = storedReply(QStringLiteral("r1"), QStringLiteral("x1"));
    edited.body = QStringLiteral("Me too, from the pier, for a good ten minutes before they faded.");
    await(ReplyStore::update(edited));
    ASSERT_TRUE(waitUntil([&] {
        auto* item = qobject_cast<ReplyListItem*>(replies->stream()->itemAt(0));
        return item && item->body() && item->body()->linkedText().text == edited.body;
    }));
    EXPECT_EQ(replies->stream()->itemAt(0), row.data()) << "the row is updated in place";
    EXPECT_TRUE(replies->panel()->isExpanded());
    EXPECT_TRUE(waitUntil([&] { return blankBelowTheReply() <= 24 && blankBelowTheReply() >= 0; }))
        << "blank space below the edited reply: " << blankBelowTheReply();
}

// A new reply, a report, an edit: the rows stay, an open reply list stays
// open and a hidden response the reader showed stays shown. A collapse by
// the post's author folds the row at once.
TEST_F(ResponsesPanelTest, ChangedResponsesKeepTheirRowsAndTheReadersViewWhileACollapseShowsLive)
{
    seedResponse(QStringLiteral("r1"), QStringLiteral("ann"), QStringLiteral("r1 Saw them too."));
    seedReply(QStringLiteral("r1"), QStringLiteral("x1"), QStringLiteral("bo"), QStringLiteral("Me too."));
    seedResponse(QStringLiteral("r2"), QStringLiteral("bo"), QStringLiteral("r2 Buy my lamps."), QStringLiteral("hidden"),
                 QStringLiteral("spamming"));
    signInAs(QStringLiteral("bo"));
    PostDetailPage* page = openPost();
    ASSERT_EQ(responseItems(page, 2).size(), 2);
    QPointer<ResponseListItem> first = responseRow(page, QStringLiteral("r1"));
    QPointer<ResponseListItem> second = responseRow(page, QStringLiteral("r2"));
    ASSERT_TRUE(first && second);
    ReplyStream* replies = first->responseDetail()->replies();
    ASSERT_TRUE(waitUntil([&] { return replies->panel() != nullptr; }));
    replies->panel()->setExpanded(true, false);
    ASSERT_FALSE(second->detail()->isShown());
    second->detail()->showLink()->click();
    ASSERT_TRUE(second->detail()->isShown());

    restore(QStringLiteral("posts/p1/responses/r1"), {{"replies", Value::integer(1)}});
    restore(QStringLiteral("posts/p1/responses/r2"), {{"body", Value::string("r2 Buy my lamps, now cheaper.")}});
    ASSERT_TRUE(waitUntil([&] {
        ResponseListItem* r1 = responseRow(page, QStringLiteral("r1"));
        ResponseListItem* r2 = responseRow(page, QStringLiteral("r2"));
        return r1 && r2 && r1->response().replies == 1 && r2->comment().body.endsWith(QStringLiteral("cheaper."));
    }));
    EXPECT_EQ(responseRow(page, QStringLiteral("r1")), first.data()) << "the row of r1 is the same";
    EXPECT_EQ(responseRow(page, QStringLiteral("r2")), second.data()) << "the row of r2 is the same";
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->responseDetail()->replies()->panel()->isExpanded()) << "the open replies stay open";
    EXPECT_TRUE(second->detail()->isShown()) << "the shown response stays shown";
    ASSERT_NE(second->body(), nullptr);
    EXPECT_EQ(second->body()->linkedText().text, QStringLiteral("r2 Buy my lamps, now cheaper."));

    restore(QStringLiteral("posts/p1/responses/r1"),
            {{"status", Value::string("hidden")}, {"statusContext", Value::string("toxicity")}});
    ASSERT_TRUE(waitUntil([&] { return first && !first->detail()->isShown(); })) << "the collapse shows live";
    EXPECT_EQ(first->detail()->collapsedLine()->text(),
              i18n("responses.responseCollapsedFor") + QStringLiteral(": ") + i18n("collapseReasons.toxicity") +
                  QStringLiteral("."));
    EXPECT_EQ(first->responseDetail()->replyLink(), nullptr);
}

// Offline, the panel asked to check the internet no more than a post list
// does: it invited a first response, and reply lists showed nothing.
TEST_F(ResponsesPanelTest, WithoutTheBackendCommentListsAskToCheckTheInternet)
{
    const auto post = await(PostStore::get(QStringLiteral("p1")));
    ASSERT_TRUE(post.has_value());
    Response response;
    response.author = snippet(QStringLiteral("ann"));
    response.body = QStringLiteral("Saw them too.");
    response.postId = QStringLiteral("p1");
    response.responseId = QStringLiteral("r1");
    response.status = QStringLiteral("published");
    services->embedded().stop();
    PluginRegistry::global().require<InternetReachability>().probe();

    app_->router().open(Routes::post(*post, false));
    auto* page = qobject_cast<PostDetailPage*>(app_->router().currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(waitUntil([&] { return qobject_cast<CheckInternet*>(page->responses()->shownView()); }, 15000));
    EXPECT_EQ(page->responses()->list().state(), CommentList::State::Offline);

    auto* replies = place(new ReplyStream(response, false, false));
    EXPECT_TRUE(waitUntil([&] { return qobject_cast<CheckInternet*>(replies->shownView()); }, 15000));
    EXPECT_GT(replies->height(), 0) << "the reply list says so instead of showing nothing";
}

}  // namespace
}  // namespace oravel
