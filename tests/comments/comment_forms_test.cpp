// The response and reply forms: drafts kept as the member types (once per
// pause, and when the form closes), new comments and replies sent and their
// drafts removed, discard, the sign-in gate and a failed send.
#include "discussion_fixture.h"

#include "app/navigator_key.h"
#include "app/router.h"
#include "content/comments/forms/comment_form_actions.h"
#include "content/comments/forms/reply_form.h"
#include "content/comments/forms/response_form.h"
#include "content/comments/views/comment_stream.h"
#include "content/comments/views/response_detail.h"
#include "content/comments/views/response_list_item.h"
#include "content/comments/views/response_stream.h"
#include "content/forms/body_form_field.h"
#include "content/forms/discard_button.h"
#include "content/forms/show_discard_dialog.h"
#include "content/posts/pages/post_detail_page.h"
#include "helpers/message_bar.h"
#include "helpers/message_bars.h"
#include "core/query.h"
#include "core/resource_path.h"
#include "platform/backend/document_store_service.h"
#include "platform/l10n/localization.h"
#include "platform/preferences/preference_store.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "views/overlay_stack.h"

#include "test_support.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using testing::await;
using testing::waitUntil;

// The key joins a fixed prefix and the post's id, so the draft belongs to post p1; a reply's key
// ends in the response's id instead.
const QString responseDraft = QStringLiteral("draftBodyOfResponse_p1");

// Builds on the discussion fixture with two helpers: a pair that counts preference writes to one
// key, and a query that reads a stored collection back.
class CommentFormsTest : public testing::DiscussionTest {
protected:
    // How often the key was written from now on.
    std::unique_ptr<QSignalSpy> writesOf(const QString& key)
    {
        // The spy records changes to any preference. The key is remembered in the fixture for
        // count(), so after a second call count() matches the newer key, whichever spy it is
        // given.
        auto spy = std::make_unique<QSignalSpy>(&services->preferences(), &PreferenceStore::changed);
        key_ = key;
        return spy;
    }
    int count(const QSignalSpy& spy) const
    {
        int n = 0;
        // Each recorded call carries the changed key as its first argument; the comparison adds 1
        // for a match and 0 for a write to some other preference.
        for (const QList<QVariant>& call : spy)
            n += call.first().toString() == key_;
        return n;
    }

    // Reads straight from the document store instead of the page, so a test sees what was really
    // saved. The path is split in two: posts/p1/responses becomes the parent posts/p1 and the
    // collection id responses.
    QList<core::Document> documentsIn(const QString& collection)
    {
        core::Query query;
        const auto path = core::ResourcePath::parse(collection);
        query.parent = path.parent();
        query.collectionId = path.lastSegment();
        return await(services->documents().query(query));
    }

    // The key count() compares with; empty until writesOf() has been called.
    QString key_;
};

// Pins the save delay from both sides: a pause of 600 ms must be long enough to store the draft,
// and gaps of 200 ms must be too short.
TEST_F(CommentFormsTest, ThreeLettersAndAPauseStoreOnceAndQuickPressesStoreOnceAfterTheLast)
{
    signInAs(QStringLiteral("bo"));
    ResponseForm* form = openPost()->responseForm();
    ASSERT_NE(form, nullptr);
    QWidget* editor = form->field()->editor();

    auto spy = writesOf(responseDraft);
    QTest::keyClicks(editor, QStringLiteral("abc"));
    QTest::qWait(600);
    EXPECT_EQ(count(*spy), 1);
    EXPECT_EQ(services->preferences().getString(responseDraft), QStringLiteral("abc"));

    // A fresh spy starts again at zero, leaving out the write already counted for abc.
    spy = writesOf(responseDraft);
    // Four presses 200 ms apart span 800 ms, longer than the pause that stored abc. The count
    // stays at 0 only if a press restarts the wait, not if the wait runs from the first press.
    for (const char key : {'d', 'e', 'f', 'g'}) {
        QTest::keyClick(editor, key);
        QTest::qWait(200);
    }
    EXPECT_EQ(count(*spy), 0) << "nothing while the member keeps typing";
    // Together with the 200 ms after the last press this makes 700 ms of quiet, enough for exactly
    // one write holding the whole text.
    QTest::qWait(500);
    EXPECT_EQ(count(*spy), 1);
    EXPECT_EQ(services->preferences().getString(responseDraft), QStringLiteral("abcdefg"));
}

// Closing the form right after a keystroke keeps that keystroke, and the
// draft comes back after the app starts again.
TEST_F(CommentFormsTest, ADraftSurvivesClosingTheFormMidTypingAndARestart)
{
    signInAs(QStringLiteral("bo"));
    PostDetailPage* page = openPost();
    QTest::keyClicks(page->responseForm()->field()->editor(), QStringLiteral("Lights again"));
    // No wait comes between the last key and the close, so the draft is expected from the closing
    // itself and not from the typing pause.
    page->close();
    EXPECT_TRUE(waitUntil([&] { return !qobject_cast<PostDetailPage*>(app_->router().currentPage()); }));
    EXPECT_EQ(services->preferences().getString(responseDraft), QStringLiteral("Lights again"));

    // A new run reads the same preference file afresh.
    const PreferenceStore restarted(services->preferences().filePath());
    EXPECT_EQ(restarted.getString(responseDraft), QStringLiteral("Lights again"));
    // The old window is destroyed before the new one is built; assigning directly would construct
    // the second App while the first was still alive. The root key must then be attached to the
    // new router, as the old router is gone.
    app_.reset();
    app_ = std::make_unique<App>(NavigatorKey::root());
    NavigatorKey::root().attach(&app_->router());
    app_->resize(480, 800);
    app_->show();
    EXPECT_EQ(openPost()->responseForm()->field()->text(), QStringLiteral("Lights again"));
}

TEST_F(CommentFormsTest, SendingAResponseStoresItSignedAndClearsTheDraft)
{
    signInAs(QStringLiteral("bo"));
    PostDetailPage* page = openPost();
    ResponseForm* form = page->responseForm();
    QTest::keyClicks(form->field()->editor(), QStringLiteral("Seen from the pier."));
    form->sendButton()->click();
    QList<core::Document> stored;
    // The assignment inside the condition keeps the result of the last query, so once the wait
    // succeeds, stored holds the one document that the checks below read.
    ASSERT_TRUE(waitUntil([&] { return (stored = documentsIn("posts/p1/responses")).size() == 1; }));
    const Response response = Response::fromJson(stored.first().id(), stored.first().fields);
    EXPECT_EQ(response.body, QStringLiteral("Seen from the pier."));
    EXPECT_EQ(response.author, snippet(QStringLiteral("bo")));
    EXPECT_EQ(response.status, QStringLiteral("published"));
    EXPECT_EQ(response.statusContext, QString());
    // The publication time is expected in whole seconds, with no milliseconds left in it.
    EXPECT_EQ(response.datePublished.time().msec(), 0);
    EXPECT_EQ(stored.first().fields.value(QStringLiteral("attribution")).toString(),
              QStringLiteral("This comment by @bo released under CC BY 4.0."));
    // The response is stored before the form hears back; the draft may
    // never have been written (its save waits for a pause in typing).
    EXPECT_TRUE(waitUntil([&] { return form->field()->text().isEmpty(); })) << form->field()->text().toStdString();
    EXPECT_FALSE(services->preferences().contains(responseDraft));
    EXPECT_EQ(app_->router().currentPage(), page) << "the form stays open";
    // The list is filled from the store on its own schedule, so it is waited for separately from
    // the form being emptied.
    EXPECT_TRUE(waitUntil([&] { return page->responses()->list().items().size() == 1; })) << "and the list shows it";
}

TEST_F(CommentFormsTest, AnEmptyTextIsNotSent)
{
    signInAs(QStringLiteral("bo"));
    ResponseForm* form = openPost()->responseForm();
    form->sendButton()->click();
    EXPECT_EQ(form->field()->messageText(), i18n("general.writeSomething"));
    // The absence of a response proves something only after a wrongly sent one has had time to
    // arrive.
    QTest::qWait(300);
    EXPECT_TRUE(documentsIn("posts/p1/responses").isEmpty());
    // With an empty field there is nothing to confirm, so discard() returns null where it would
    // otherwise return the dialog's layer.
    EXPECT_EQ(form->discard(), nullptr) << "discarding nothing asks nothing";
}

// One key press is enough to trigger the gate: the page leaves the router and a message bar asks
// the reader to sign in.
TEST_F(CommentFormsTest, TypingSignedOutClosesThePageAndAsksToSignIn)
{
    PostDetailPage* page = openPost();
    ResponseForm* form = page->responseForm();
    EXPECT_FALSE(form->wasSignedIn());
    QTest::keyClick(form->field()->editor(), 'a');
    EXPECT_TRUE(waitUntil([&] { return app_->router().currentPage() != page; }));
    EXPECT_EQ(shownBar(), i18n("responses.pleaseSignInToRespond"));
    // Waits longer than the typing pause, so that a save still pending when the page closed would
    // have shown up by now.
    QTest::qWait(600);
    EXPECT_FALSE(services->preferences().contains(responseDraft));
}

TEST_F(CommentFormsTest, AFailedSendClosesTheScreenSaysWhyAndKeepsTheDraft)
{
    signInAs(QStringLiteral("bo"));
    PostDetailPage* page = openPost();
    ResponseForm* form = page->responseForm();
    QTest::keyClicks(form->field()->editor(), QStringLiteral("Unsigned"));
    // The profile goes after the page is open and the text is typed, so the form has passed the
    // sign-in gate and the failure happens in the send itself.
    UserProfilePreferences::reset();  // no kept profile to sign the comment with
    form->sendButton()->click();
    EXPECT_TRUE(waitUntil([&] { return app_->router().currentPage() != page; }));
    EXPECT_FALSE(shownBar().isEmpty());
    // The failed send must leave the text recoverable: the page is gone, so the draft is the one
    // place the member can get it back from.
    EXPECT_EQ(services->preferences().getString(responseDraft), QStringLiteral("Unsigned"));
    EXPECT_TRUE(documentsIn("posts/p1/responses").isEmpty());
}

// Responding without a display name closed the post with "The kept profile
// has no display name": the member now learns what to add and where.
TEST_F(CommentFormsTest, RespondingWithoutADisplayNameKeepsThePageAndTextAndOffersTheProfile)
{
    signInAs(QStringLiteral("bo"));
    // Signing in keeps a profile, which this dereference relies on. The changed copy is saved
    // before the post opens, so the form works with a member who is signed in but has no display
    // name.
    UserProfile profile = *UserProfilePreferences::profile();
    profile.displayName = QString();
    UserProfilePreferences::saveToPreferences(profile);
    PostDetailPage* page = openPost();
    ResponseForm* form = page->responseForm();
    QTest::keyClicks(form->field()->editor(), QStringLiteral("Seen from the pier."));
    form->sendButton()->click();
    // Unlike the send without any profile, this case can be mended by the member, so the page and
    // the text stay and the bar names what is missing.
    EXPECT_TRUE(waitUntil([&] { return shownBar() == i18n("userProfile.addDisplayName"); }));
    EXPECT_EQ(app_->router().currentPage(), page) << "the post stays open";
    EXPECT_EQ(form->field()->text(), QStringLiteral("Seen from the pier."));
    EXPECT_EQ(services->preferences().getString(responseDraft), QStringLiteral("Seen from the pier."));
    EXPECT_TRUE(documentsIn("posts/p1/responses").isEmpty());

    // The bar must carry an action and not just text; pressing it leads to the member's own
    // profile page.
    MessageBar* bar = MessageBars::of(app_.get()).current();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->actionButton(), nullptr);
    EXPECT_EQ(bar->actionButton()->text(), i18n("buttons.openProfile"));
    bar->actionButton()->click();
    EXPECT_TRUE(waitUntil([&] { return app_->router().location() == QStringLiteral("/private-profile"); }));
}

// Adds the way to an open reply sheet. The tests of the base class are not run again for this one,
// since they are registered under the base's name.
class ReplyFormTest : public CommentFormsTest {
protected:
    // Seeds response r1 by ann, signs in as bo, opens the post and presses the reply link. Returns
    // null when the row never appears or the overlay is not a reply form, so callers check the
    // result before using it.
    ReplyForm* openReplySheet()
    {
        seedResponse(QStringLiteral("r1"), QStringLiteral("ann"), QStringLiteral("Saw them too."));
        signInAs(QStringLiteral("bo"));
        PostDetailPage* page = openPost();
        ResponseListItem* item = nullptr;
        // The stream may not exist yet and its rows arrive later, so both are looked up again at
        // each poll. The result of the wait is not needed: item stays null if it timed out.
        waitUntil([&] {
            CommentStream* stream = page->responses()->stream();
            item = stream && !stream->commentItems().isEmpty()
                       ? qobject_cast<ResponseListItem*>(stream->commentItems().first())
                       : nullptr;
            return item != nullptr;
        });
        if (!item)
            return nullptr;
        item->responseDetail()->replyLink()->click();
        return qobject_cast<ReplyForm*>(overlayNamed(QStringLiteral("ReplyForm")));
    }
};

TEST_F(ReplyFormTest, AReplyIsSentFromItsSheetWhichThenCloses)
{
    ReplyForm* form = openReplySheet();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->field()->editor()->placeholderText(), i18n("replies.replyToHintText", QStringLiteral("Ann Watcher")));
    // The draft hangs on the response being answered, so replies to different responses do not
    // overwrite one another's drafts.
    EXPECT_EQ(form->draftKey(), QStringLiteral("draftBodyOfReply_r1"));
    QTest::keyClicks(form->field()->editor(), QStringLiteral("Same here."));
    form->sendButton()->click();
    QList<core::Document> stored;
    ASSERT_TRUE(waitUntil([&] { return (stored = documentsIn("posts/p1/responses/r1/replies")).size() == 1; }));
    const Reply reply = Reply::fromJson(stored.first().id(), stored.first().fields);
    EXPECT_EQ(reply.body, QStringLiteral("Same here."));
    EXPECT_EQ(reply.responseId, QStringLiteral("r1"));
    EXPECT_EQ(reply.postId, QStringLiteral("p1"));
    EXPECT_TRUE(waitUntil([&] { return OverlayStack::of(app_.get()).count() == 0; })) << "the sheet closed";
    EXPECT_FALSE(services->preferences().contains(QStringLiteral("draftBodyOfReply_r1")));
}

TEST_F(ReplyFormTest, RRepliesToTheFocusedResponseAndCtrlEnterSends)
{
    ASSERT_NE(openReplySheet(), nullptr);  // seeds the response and opens the page
    // Closes the sheet opened by the link and waits until no overlay is left; otherwise the form
    // found after the key press could be this old one.
    OverlayStack::of(app_.get()).top()->finish();
    ASSERT_TRUE(waitUntil([&] { return OverlayStack::of(app_.get()).count() == 0; }));
    // Qt has a focus widget only while a window of the application is active, and the key press
    // below is sent to that widget.
    app_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app_.get()));
    auto* page = qobject_cast<PostDetailPage*>(app_->router().currentPage());
    ASSERT_NE(page, nullptr);
    auto* item = qobject_cast<ResponseListItem*>(page->responses()->stream()->commentItems().first());
    // Focus sits on a link inside the response, not on the row itself, so the shortcut has to find
    // the response around the focused widget.
    item->responseDetail()->replyLink()->setFocus(Qt::TabFocusReason);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R);
    ReplyForm* form = nullptr;
    // The sheet may open after the key event has returned, so it is polled for; the inner
    // assignment keeps the pointer that ended the wait.
    ASSERT_TRUE(waitUntil([&] { return (form = qobject_cast<ReplyForm*>(overlayNamed(QStringLiteral("ReplyForm")))); }));
    form->field()->editor()->setFocus();
    QTest::keyClicks(form->field()->editor(), QStringLiteral("Same here."));
    QTest::keyClick(form->field()->editor(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return documentsIn("posts/p1/responses/r1/replies").size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return OverlayStack::of(app_.get()).count() == 0; })) << "the sheet closed";
}

TEST_F(ReplyFormTest, AConfirmedDiscardDropsTheDraftAndClosesTheSheetWithTheDialog)
{
    ReplyForm* form = openReplySheet();
    ASSERT_NE(form, nullptr);
    QTest::keyClicks(form->field()->editor(), QStringLiteral("Never mind"));
    // The draft must really be stored first, or finding it missing at the end would prove nothing
    // about the discard.
    QTest::qWait(600);
    EXPECT_TRUE(services->preferences().contains(QStringLiteral("draftBodyOfReply_r1")));
    OverlayLayer* dialog = form->discard();
    ASSERT_NE(dialog, nullptr);
    // Two layers are open: the reply sheet and the confirmation above it.
    EXPECT_EQ(OverlayStack::of(app_.get()).count(), 2);
    // The confirmation takes effect within the click, so the checks follow without a wait. Both
    // layers close, taking the count from 2 to 0, while the page underneath remains.
    dialog->content()->findChild<QPushButton*>(discard_dialog::name + QStringLiteral("Yes"))->click();
    EXPECT_EQ(OverlayStack::of(app_.get()).count(), 0);
    EXPECT_FALSE(services->preferences().contains(QStringLiteral("draftBodyOfReply_r1")));
    EXPECT_TRUE(qobject_cast<PostDetailPage*>(app_->router().currentPage())) << "the page stays";
}

// The counterpart to discarding a reply: this form is part of the page and not a sheet, so a
// confirmed discard empties it and closes just the dialog.
TEST_F(CommentFormsTest, AConfirmedDiscardEmptiesTheResponseFormWhichStays)
{
    signInAs(QStringLiteral("bo"));
    PostDetailPage* page = openPost();
    ResponseForm* form = page->responseForm();
    QTest::keyClicks(form->field()->editor(), QStringLiteral("Never mind"));
    form->discardButton()->click();
    QPushButton* yes = nullptr;
    // Pressing the button gives no layer back, so the dialog is looked for on top of the overlay
    // stack, and its Yes button is kept for the click.
    ASSERT_TRUE(waitUntil([&] {
        OverlayLayer* top = OverlayStack::of(app_.get()).top();
        return top && (yes = top->content()->findChild<QPushButton*>(discard_dialog::name + QStringLiteral("Yes")));
    }));
    yes->click();
    EXPECT_EQ(form->field()->text(), QString());
    EXPECT_EQ(OverlayStack::of(app_.get()).count(), 0);
    EXPECT_EQ(app_->router().currentPage(), page);
    // Typing started a delayed save and emptying the field is a change too; after this wait
    // neither may have brought the draft back.
    QTest::qWait(600);
    EXPECT_FALSE(services->preferences().contains(responseDraft));
}

// The send arrow points the way the text runs: to the left in Arabic.
TEST_F(CommentFormsTest, TheSendArrowPointsTheWayTheTextRuns)
{
    // The action row is built alone with empty callbacks, as nothing is pressed here; just the
    // icon is compared.
    CommentFormActions actions({}, {});
    const auto* send = actions.findChild<QToolButton*>(QStringLiteral("sendButton"));
    ASSERT_NE(send, nullptr);
    const QImage leftToRight = send->icon().pixmap(24).toImage();
    actions.setLayoutDirection(Qt::RightToLeft);
    const QImage rightToLeft = send->icon().pixmap(24).toImage();
    // Checked before the mirror comparison because a symmetrical icon would equal its own mirror
    // image and pass without having turned at all.
    EXPECT_NE(rightToLeft, leftToRight);
    // The first argument flips the image left to right, the second would flip it top to bottom.
    EXPECT_EQ(rightToLeft, leftToRight.mirrored(true, false));
}

}  // namespace
}  // namespace oravel
