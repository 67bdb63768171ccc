// Comment rows and their menus by role, the dialogs behind each entry and
// what they store, the detail views, and the access rules that keep
// moderation to the post's author and edits to the comment's author.
#include "discussion_fixture.h"

#include "app/navigator.h"
#include "app/router.h"
#include "constants/reason_lists.h"
#include "content/comments/forms/response_form.h"
#include "content/comments/models/reply_store.h"
#include "content/comments/models/response_store.h"
#include "content/comments/views/collapse_dialog.h"
#include "content/comments/views/comment_detail.h"
#include "content/comments/views/comment_stream.h"
#include "content/comments/views/reply_list_item.h"
#include "content/comments/views/reply_stream.h"
#include "content/comments/views/response_detail.h"
#include "content/comments/views/response_list_item.h"
#include "content/comments/views/response_stream.h"
#include "content/forms/body_form_field.h"
#include "content/models/store_operation_error.h"
#include "content/posts/pages/post_detail_page.h"
#include "content/posts/views/body.h"
#include "content/views/reason_row.h"
#include "platform/l10n/localization.h"
#include "platform/preferences/preference_store.h"
#include "views/overlay_stack.h"

#include "test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using testing::await;
using testing::waitUntil;

// Collects the object names of the menu's buttons that end in MenuItem, in the order the widget
// tree yields them. Callers compare whole lists, so a missing, extra or reordered entry fails.
QStringList entriesOf(OverlayLayer* menu)
{
    QStringList names;
    for (const QPushButton* item : menu->content()->findChildren<QPushButton*>())
        if (item->objectName().endsWith(QStringLiteral("MenuItem")))
            names << item->objectName();
    return names;
}

// Presses one menu entry by its object name. A missing entry ends this function with a recorded
// failure, but the calling test runs on; it is the next lookup of a dialog that then stops it.
void choose(OverlayLayer* menu, const QString& entry)
{
    QPushButton* item = menu->content()->findChild<QPushButton*>(entry);
    ASSERT_NE(item, nullptr) << entry.toStdString();
    item->click();
}

// Works on two levels: single rows placed in a bare window from responses made in memory, and
// whole pages opened over seeded documents.
class CommentItemsTest : public testing::DiscussionTest {
protected:
    void SetUp() override
    {
        DiscussionTest::SetUp();
        // The reason lists are reached through a static call and so do not belong to one test's
        // fixture; dropping them here keeps a test from depending on what ran before it.
        ReasonLists::forget();
    }

    // Builds a response in memory without storing it. Its ids, p1 and r1, are the ones the seeded
    // tests use, and the fixed date keeps rows the same from run to run.
    Response responseBy(const QString& name, const QString& status = QStringLiteral("published"))
    {
        Response response;
        response.author = snippet(name);
        response.body = QStringLiteral("Saw them too.");
        response.datePublished = QDateTime(QDate(2026, 11, 2), QTime(9, 30));
        response.postId = QStringLiteral("p1");
        response.responseId = QStringLiteral("r1");
        response.status = status;
        return response;
    }

    // Returns null when the page has no rows or the first one is not a response row, so callers
    // check it before opening a menu.
    ResponseListItem* firstResponse(PostDetailPage* page)
    {
        const auto items = responseItems(page);
        return items.isEmpty() ? nullptr : qobject_cast<ResponseListItem*>(items.first());
    }
};

TEST_F(CommentItemsTest, TheMenuFollowsTheReadersRole)
{
    // One row per role. Whether the reader wrote the post is passed to the item as a flag, while
    // whether they wrote the comment follows from who is signed in.
    struct Case {
        const char* name;
        const char* viewer;  // null: signed out
        const char* author;
        bool postAuthor;
        const char* status;
        QStringList entries;
    };
    // Two rows fix the order of the rules. Ann on her own comment gets edit and delete although
    // she also wrote the post, so authorship of the comment comes first. The status pending still
    // offers collapse, so anything other than hidden counts as visible.
    const QList<Case> cases = {
        {"own comment", "bo", "bo", false, "published", {CommentItem::editEntry, CommentItem::deleteEntry}},
        {"the post's author on their own comment", "ann", "ann", true, "published",
         {CommentItem::editEntry, CommentItem::deleteEntry}},
        {"the post's author on a published comment", "ann", "bo", true, "published", {CommentItem::collapseEntry}},
        {"the post's author on a hidden comment", "ann", "bo", true, "hidden", {CommentItem::showEntry}},
        {"the post's author on any other status", "ann", "bo", true, "pending", {CommentItem::collapseEntry}},
        {"another member", "bo", "ann", false, "published", {CommentItem::reportEntry}},
        {"signed out", nullptr, "bo", false, "published", {CommentItem::reportEntry}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case signed out, so the case without a viewer does not inherit the member of
        // the one before.
        signOut();
        if (c.viewer)
            signInAs(QString::fromLatin1(c.viewer));
        const Response response = responseBy(QString::fromLatin1(c.author), QString::fromLatin1(c.status));
        auto* item = place(new ResponseListItem(response, c.postAuthor, false));
        OverlayLayer* menu = item->openMenu();
        EXPECT_EQ(entriesOf(menu), c.entries);
        // Closes the menu before the reply's menu opens, so overlays do not pile up across the
        // cases.
        OverlayStack::of(item).closeAll();

        Reply reply;
        // Assigns just the part both types share, such as author, body and status. The reply's own
        // ids are not covered by it and are set by hand.
        static_cast<Content&>(reply) = response;
        reply.responseId = QStringLiteral("r1");
        reply.replyId = QStringLiteral("x1");
        auto* replyItem = place(new ReplyListItem(reply, c.postAuthor, false, response));
        EXPECT_EQ(entriesOf(replyItem->openMenu()), c.entries) << "replies get the same menus";
        OverlayStack::of(replyItem).closeAll();
        // Placed rows would otherwise stay in the window until the test ends, together with those
        // of the later cases.
        delete item;
        delete replyItem;
    }
}

TEST_F(CommentItemsTest, RowsShowAuthorDateAndTheEditedDateLine)
{
    Response response = responseBy(QStringLiteral("bo"));
    response.datePublished = QDateTime(QDate(2026, 3, 4), QTime(15, 7));
    auto* item = place(new ResponseListItem(response, false, false));
    EXPECT_EQ(item->authorLabel()->text(), QStringLiteral("Bo Seer"));
    // The time is written on a twelve-hour clock with no morning or afternoon mark: 15:07 reads
    // 03:07.
    EXPECT_EQ(item->dateLabel()->text(), QStringLiteral("2026 Mar 04, 03:07"));
    EXPECT_FALSE(item->menuButton()->accessibleName().isEmpty());
    // Without a modification date the line is the bare publication date; with one it turns into a
    // pair marked pub and mod. 09:01 keeps its leading zero.
    response.dateModified = QDateTime(QDate(2026, 3, 5), QTime(9, 1));
    auto* edited = place(new ResponseListItem(response, false, false));
    EXPECT_EQ(edited->dateLabel()->text(), QStringLiteral("pub 2026 Mar 04, 03:07 / mod 2026 Mar 05, 09:01"));
}

// Reasons read in the reader's language and list form, also after a change
// of language; a value this app does not know is shown as stored.
TEST_F(CommentItemsTest, HiddenCommentsNameTheirReasonsInTheReadersLanguage)
{
    // The stored text is a list of reason values parted by a comma and a space. The expected text
    // also covers the list form: Japanese joins its reasons with its own comma and no space.
    const struct {
        const char* language;
        const char* stored;
        QString expected;
    } cases[] = {
        {"en", "lackingValue", QStringLiteral("Adds nothing")},
        {"de", "lackingValue, personal", QStringLiteral("Bringt nichts Neues, Persönliche Daten")},
        {"ja", "spamming, toxicity", QStringLiteral("スパム、攻撃的・不快")},
        {"en", "spamming, somethingNew", QStringLiteral("Spam, somethingNew")},
    };
    for (const auto& c : cases) {
        // The row is built in English and the language changes afterwards, so the text must follow
        // a switch on a living widget and not just be right at construction.
        Localization::instance().setLanguage(QStringLiteral("en"));
        Response response = responseBy(QStringLiteral("bo"), QStringLiteral("hidden"));
        response.statusContext = QString::fromLatin1(c.stored);
        auto* item = place(new ResponseListItem(response, false, false));
        Localization::instance().setLanguage(QString::fromLatin1(c.language));
        QCoreApplication::processEvents();  // the change reaches widgets as an event
        auto* detail = qobject_cast<ResponseDetail*>(item->detail());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->collapsedLine()->text(),
                  i18n("responses.responseCollapsedFor") + QStringLiteral(": ") + c.expected + QStringLiteral("."))
            << c.language << " " << c.stored;
        // The sentence as a whole may look right while a raw value slips through; a value the app
        // knows must never reach the reader untranslated.
        EXPECT_FALSE(detail->collapsedLine()->text().contains(QStringLiteral("lackingValue")));
        EXPECT_EQ(detail->showLink()->text(), i18n("responses.readHiddenResponse"));
        delete item;
    }
    // The localization object is shared by the whole process, so English is put back for the tests
    // that follow.
    Localization::instance().setLanguage(QStringLiteral("en"));
}

// Walks a hidden comment through both states: at first the line of reasons and a link, with body,
// reply link and replies absent, then all three present after the link is pressed.
TEST_F(CommentItemsTest, ACollapsedCommentShowsItsReasonsAndShowsItselfOnlyHere)
{
    Response response = responseBy(QStringLiteral("bo"), QStringLiteral("hidden"));
    response.statusContext = QStringLiteral("spamming, toxicity");
    auto* item = place(new ResponseListItem(response, false, false));
    auto* detail = qobject_cast<ResponseDetail*>(item->detail());
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->isShown());
    EXPECT_EQ(detail->collapsedLine()->text(), i18n("responses.responseCollapsedFor") + ": Spam, Hostile or hurtful.");
    // The link shows the comment to this reader; the author's menu entry shows it to everyone.
    EXPECT_EQ(detail->showLink()->text(), i18n("responses.readHiddenResponse"));
    // The two texts must differ because the actions do: reading a hidden comment changes nothing
    // in the store.
    EXPECT_NE(detail->showLink()->text(), i18n("responses.showResponse"));
    EXPECT_EQ(detail->body(), nullptr);
    EXPECT_EQ(detail->replyLink(), nullptr) << "no reply link while hidden";
    EXPECT_EQ(detail->replies(), nullptr) << "no replies while hidden";
    // Opening the comment builds the missing parts within the click, so they are checked without
    // waiting.
    detail->showLink()->click();
    EXPECT_TRUE(detail->isShown());
    ASSERT_NE(detail->body(), nullptr);
    EXPECT_EQ(detail->body()->linkedText().text, QStringLiteral("Saw them too."));
    EXPECT_NE(detail->replyLink(), nullptr);
    EXPECT_NE(detail->replies(), nullptr);

    Response published = responseBy(QStringLiteral("bo"));
    // With the last argument set, the body gives the notice that no translation is available in
    // place of the comment's text.
    auto* open = place(new ResponseListItem(published, false, true));
    EXPECT_TRUE(open->detail()->isShown()) << "a published comment never starts collapsed";
    EXPECT_EQ(open->body()->linkedText().text, i18n("content.noTranslationAvailable"));
}

TEST_F(CommentItemsTest, TheCollapseDialogJoinsReasonsInTheOrderTheyWereTicked)
{
    // The clicks are reason values in the order they are pressed; a value listed twice is ticked
    // and then unticked.
    struct Case {
        const char* name;
        QStringList clicks;
        QString expected;
    };
    // In the last case spamming is ticked, toxicity follows, and the second click on spamming
    // removes it, which leaves toxicity alone.
    const QList<Case> cases = {
        {"none", {}, ""},
        {"two", {"toxicity", "spamming"}, "toxicity, spamming"},
        {"one taken back", {"spamming", "toxicity", "spamming"}, "toxicity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A starting value no dialog would produce: with an empty string, the case without reasons
        // would pass even if the callback never ran.
        QString confirmed = QStringLiteral("not confirmed");
        OverlayLayer* layer = CollapseDialog::open(window.get(), i18nKey("responses.collapseResponse?"),
                                                   [&](const QString& reasons) { confirmed = reasons; });
        auto* dialog = qobject_cast<CollapseDialog*>(layer->content());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(layer->accessibleName(), i18n("responses.collapseResponse?")) << "read by its title";
        EXPECT_FALSE(layer->dismissesOnTapOutside());
        // The dialog is opened anew for each case, so ticks left over from the previous one would
        // show here.
        for (ReasonRow* row : dialog->rows())
            EXPECT_FALSE(row->checkBox()->isChecked()) << "every opening starts unticked";
        // The outer loop runs over the clicks and the inner one just finds the matching row, so
        // the boxes are pressed in the order of the case and not in the order they appear on
        // screen.
        for (const QString& value : c.clicks)
            for (ReasonRow* row : dialog->rows())
                if (row->reason().value == value)
                    row->checkBox()->click();
        dialog->collapseButton()->click();
        // The callback has run by the time the click returns, with the reasons joined by a comma
        // and a space.
        EXPECT_EQ(confirmed, c.expected);
        EXPECT_FALSE(OverlayStack::of(window.get()).isOpen(layer));
    }
}

// Collapsing writes the reasons; every stream showing the comment turns it
// into its collapsed view as the store changes, and a reader opening the
// post later finds it collapsed too.
TEST_F(CommentItemsTest, ThePostsAuthorCollapsesAResponseForEveryoneLive)
{
    // Bo writes the response while ann signs in as the post's author, so the menu offers her
    // collapse and not edit.
    seedResponse(QStringLiteral("r1"), QStringLiteral("bo"), QStringLiteral("Saw them too."));
    signInAs(QStringLiteral("ann"));
    PostDetailPage* page = openPost();
    ResponseListItem* item = firstResponse(page);
    ASSERT_NE(item, nullptr);
    choose(item->openMenu(), CommentItem::collapseEntry);
    auto* dialog = qobject_cast<CollapseDialog*>(overlayNamed(QStringLiteral("collapseDialog")));
    ASSERT_NE(dialog, nullptr);
    // Ticked as toxicity, then spamming. The same order is expected in the stored field and, as
    // Hostile or hurtful, Spam, in the line the reader sees.
    for (const QString& value : {QStringLiteral("toxicity"), QStringLiteral("spamming")})
        for (ReasonRow* row : dialog->rows())
            if (row->reason().value == value)
                row->checkBox()->click();
    dialog->collapseButton()->click();

    EXPECT_TRUE(waitUntil([&] { return textField("posts/p1/responses/r1", "status") == "hidden"; }));
    EXPECT_EQ(textField("posts/p1/responses/r1", "statusContext"), QStringLiteral("toxicity, spamming"));
    const QString collapsedFor = i18n("responses.responseCollapsedFor") + ": Hostile or hurtful, Spam.";
    // The rows are fetched again at each poll because a change in the store may replace them. The
    // collapsed line is tested for null first, since a row that is still open has none.
    EXPECT_TRUE(waitUntil([&] {
        const auto items = responseItems(page);
        return !items.isEmpty() && items.first()->detail()->collapsedLine() &&
               items.first()->detail()->collapsedLine()->text() == collapsedFor;
    })) << "the open page follows the store";

    signOut();
    // Leaves the first page before the post is opened again, so the reader's rows come from a new
    // load and not from the page that watched the change.
    Navigator::pop();
    PostDetailPage* reader = openPost();
    ResponseListItem* seen = firstResponse(reader);
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(seen->detail()->isShown());
    // With ann signed out, the moderation entries are gone and reporting is what remains.
    EXPECT_EQ(entriesOf(seen->openMenu()), QStringList{CommentItem::reportEntry});
}

// The reverse of collapsing, tried on a reply: status and reasons are both put back, and the open
// page follows.
TEST_F(CommentItemsTest, ThePostsAuthorShowsAHiddenReplyAgain)
{
    seedResponse(QStringLiteral("r1"), QStringLiteral("bo"), QStringLiteral("Saw them too."));
    seedReply(QStringLiteral("r1"), QStringLiteral("x1"), QStringLiteral("bo"), QStringLiteral("From the pier."),
              QStringLiteral("hidden"), QStringLiteral("spamming"));
    signInAs(QStringLiteral("ann"));
    PostDetailPage* page = openPost();
    ResponseListItem* response = firstResponse(page);
    ASSERT_NE(response, nullptr);
    // The response itself is published, so its replies are present; under a hidden response this
    // would be null.
    ReplyStream* replies = response->responseDetail()->replies();
    ASSERT_NE(replies, nullptr);
    // The replies load after the response, so the inner stream is checked for null and then for
    // its single row.
    ASSERT_TRUE(waitUntil([&] { return replies->stream() && replies->stream()->commentItems().size() == 1; }));
    CommentItem* reply = replies->stream()->commentItems().first();
    EXPECT_FALSE(reply->detail()->isShown());
    choose(reply->openMenu(), CommentItem::showEntry);
    QWidget* dialog = overlayNamed(QStringLiteral("showCommentDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(OverlayStack::of(app_.get()).top()->dismissesOnTapOutside());
    dialog->findChild<QPushButton*>(QStringLiteral("showCommentDialogConfirm"))->click();
    EXPECT_TRUE(waitUntil([&] {
        return textField("posts/p1/responses/r1/replies/x1", "status") == "published";
    }));
    // Showing the comment also clears the stored reasons, so a published reply does not carry the
    // cause of its old collapse.
    EXPECT_EQ(textField("posts/p1/responses/r1/replies/x1", "statusContext"), QString());
    // Asks for the items again instead of using the earlier pointer, because the row may have been
    // rebuilt when the store changed.
    EXPECT_TRUE(waitUntil([&] {
        const auto items = replies->stream()->commentItems();
        return items.size() == 1 && items.first()->detail()->isShown();
    }));
}

TEST_F(CommentItemsTest, AMemberEditsTheirResponseFromItsTextLeavingTheNewResponseDraft)
{
    seedResponse(QStringLiteral("r1"), QStringLiteral("bo"), QStringLiteral("Saw them too."));
    signInAs(QStringLiteral("bo"));
    // Written before the post opens, so the page's own form starts with this text. The edit below
    // has to leave it alone.
    services->preferences().setString(QStringLiteral("draftBodyOfResponse_p1"), QStringLiteral("A new one"));
    PostDetailPage* page = openPost();
    ResponseListItem* item = firstResponse(page);
    ASSERT_NE(item, nullptr);
    // The edit opens in a sheet of its own, so two response forms exist at once: this one, and the
    // page's form for a new response.
    choose(item->openMenu(), CommentItem::editEntry);
    auto* form = qobject_cast<ResponseForm*>(overlayNamed(QStringLiteral("ResponseForm")));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isEditing());
    EXPECT_EQ(form->field()->text(), QStringLiteral("Saw them too.")) << "an edit starts from the comment";
    // The new words must follow the existing text, so the cursor is moved to the end before
    // typing.
    form->field()->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(form->field()->editor(), QStringLiteral(" Twice."));
    // Longer than the typing pause, so the draft of the edit is stored by the time it is read.
    QTest::qWait(700);
    EXPECT_EQ(services->preferences().getString(form->draftKey()), QStringLiteral("Saw them too. Twice."));
    // Were both forms to share a key, finishing the edit would delete the draft of the new
    // response.
    EXPECT_NE(form->draftKey(), QStringLiteral("draftBodyOfResponse_p1"));
    const QString editDraft = form->draftKey();  // the sheet closes once the edit is stored
    form->sendButton()->click();
    EXPECT_TRUE(waitUntil([&] { return textField("posts/p1/responses/r1", "body") == "Saw them too. Twice."; }));
    EXPECT_TRUE(document("posts/p1/responses/r1")->contains(QStringLiteral("dateModified")));
    // The stored edit and the removal of its draft are separate steps, so the second is waited for
    // on its own.
    EXPECT_TRUE(waitUntil([&] { return !services->preferences().contains(editDraft); }));
    EXPECT_EQ(services->preferences().getString(QStringLiteral("draftBodyOfResponse_p1")), QStringLiteral("A new one"));
    EXPECT_EQ(page->responseForm()->field()->text(), QStringLiteral("A new one"));
}

// Left open and empty after a stored edit, the sheet took whatever was typed
// next as the whole response.
TEST_F(CommentItemsTest, AStoredEditClosesItsSheetAndTheResponseKeepsTheEdit)
{
    seedResponse(QStringLiteral("r1"), QStringLiteral("bo"), QStringLiteral("Saw them too."));
    signInAs(QStringLiteral("bo"));
    PostDetailPage* page = openPost();
    ResponseListItem* item = firstResponse(page);
    ASSERT_NE(item, nullptr);
    choose(item->openMenu(), CommentItem::editEntry);
    // The sheet may be deleted when it closes. A QPointer turns null at that moment, so the test
    // can still ask about the form afterwards.
    QPointer<ResponseForm> form = qobject_cast<ResponseForm*>(overlayNamed(QStringLiteral("ResponseForm")));
    ASSERT_NE(form, nullptr);
    form->field()->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(form->field()->editor(), QStringLiteral(" Twice."));
    form->sendButton()->click();
    EXPECT_TRUE(waitUntil([&] { return textField("posts/p1/responses/r1", "body") == "Saw them too. Twice."; }));
    EXPECT_TRUE(waitUntil([&] { return OverlayStack::of(app_.get()).count() == 0; })) << "the edit sheet closed";
    EXPECT_EQ(app_->router().currentPage(), page) << "the post stays open";
    // Runs just when the sheet has stayed open: it types and sends once more, so that the final
    // check shows whether the response was overwritten. When the sheet has closed, the block is
    // skipped.
    if (form && form->isVisible()) {
        QTest::keyClicks(form->field()->editor(), QStringLiteral("Oops"));
        form->sendButton()->click();
        // Waits for the second send to finish, or for the form to go away, before the body is
        // read.
        waitUntil([&] { return !form || !form->isSending(); });
    }
    EXPECT_EQ(textField("posts/p1/responses/r1", "body"), QStringLiteral("Saw them too. Twice."));
}

// The rules refuse a signed-out reader's report: it was thanked for and
// never counted.
TEST_F(CommentItemsTest, ASignedOutReaderIsAskedToSignInToReportAComment)
{
    seedResponse(QStringLiteral("r1"), QStringLiteral("bo"), QStringLiteral("Saw them too."));
    PostDetailPage* page = openPost();
    ResponseListItem* item = firstResponse(page);
    ASSERT_NE(item, nullptr);
    choose(item->openMenu(), CommentItem::reportEntry);
    EXPECT_TRUE(waitUntil([&] { return shownBar() == i18n("general.pleaseSignInToReport"); }));
    // The entry stays in a signed-out reader's menu, but choosing it leads to the sign-in message
    // and opens no dialog.
    EXPECT_EQ(OverlayStack::of(app_.get()).count(), 0) << "no confirmation to thank for";
}

TEST_F(CommentItemsTest, AnEditStartsFromItsOwnDraftWhenOneIsKept)
{
    signInAs(QStringLiteral("bo"));
    // The key is made from the response's id, r1. With a draft under it the form shows Half
    // edited, although the response's own body reads Saw them too.
    services->preferences().setString(QStringLiteral("draftBodyOfResponseEdit_r1"), QStringLiteral("Half edited"));
    auto* form = place(new ResponseForm(QStringLiteral("p1"), responseBy(QStringLiteral("bo"))));
    EXPECT_EQ(form->field()->text(), QStringLiteral("Half edited"));
}

TEST_F(CommentItemsTest, AMemberDeletesTheirResponseAndItLeavesTheList)
{
    seedResponse(QStringLiteral("r1"), QStringLiteral("bo"), QStringLiteral("Saw them too."));
    signInAs(QStringLiteral("bo"));
    PostDetailPage* page = openPost();
    ResponseListItem* item = firstResponse(page);
    ASSERT_NE(item, nullptr);
    choose(item->openMenu(), CommentItem::deleteEntry);
    QWidget* dialog = overlayNamed(QStringLiteral("deleteCommentDialog"));
    ASSERT_NE(dialog, nullptr);
    // The warning speaks of a response, though the dialog itself is named for comments in general.
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("deleteCommentDialogText"))->text(),
              i18n("responses.deleteResponseWarning"));
    dialog->findChild<QPushButton*>(QStringLiteral("deleteCommentDialogConfirm"))->click();
    // The document has to be gone from the store, not just marked; the row then disappears from
    // the open page as a second step.
    EXPECT_TRUE(waitUntil([&] { return !document("posts/p1/responses/r1").has_value(); }));
    EXPECT_TRUE(waitUntil([&] { return page->responses()->list().items().isEmpty(); }));
}

TEST_F(CommentItemsTest, CancellingADialogChangesNothing)
{
    seedResponse(QStringLiteral("r1"), QStringLiteral("bo"), QStringLiteral("Saw them too."));
    signInAs(QStringLiteral("bo"));
    PostDetailPage* page = openPost();
    ResponseListItem* item = firstResponse(page);
    ASSERT_NE(item, nullptr);
    choose(item->openMenu(), CommentItem::deleteEntry);
    QWidget* dialog = overlayNamed(QStringLiteral("deleteCommentDialog"));
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>(QStringLiteral("deleteCommentDialogCancel"))->click();
    // Gives a deletion that was started by mistake time to reach the store before the document is
    // looked up.
    QTest::qWait(300);
    EXPECT_TRUE(document("posts/p1/responses/r1").has_value());
    EXPECT_EQ(OverlayStack::of(app_.get()).count(), 0);
}

// A confirmed report counts on the comment's own document, as a post report
// counts on the post; the reader is thanked.
TEST_F(CommentItemsTest, AReportIsCountedOnTheComment)
{
    seedResponse(QStringLiteral("r1"), QStringLiteral("ann"), QStringLiteral("Saw them too."));
    seedReply(QStringLiteral("r1"), QStringLiteral("x1"), QStringLiteral("ann"), QStringLiteral("From the pier."));
    signInAs(QStringLiteral("bo"));
    PostDetailPage* page = openPost();
    // Items are found afresh: a count landing on a document rebuilds its row.
    const auto responseItem = [&]() -> CommentItem* { return firstResponse(page); };
    // Waits by itself because replies load after their response, and a report on the response may
    // have rebuilt the row around them. Returns null if the single reply never shows up.
    const auto replyItem = [&]() -> CommentItem* {
        CommentItem* found = nullptr;
        waitUntil([&] {
            ResponseListItem* response = firstResponse(page);
            ReplyStream* replies = response ? response->responseDetail()->replies() : nullptr;
            found = replies && replies->stream() && replies->stream()->commentItems().size() == 1
                        ? replies->stream()->commentItems().first()
                        : nullptr;
            return found != nullptr;
        });
        return found;
    };
    // The item is held as a function and not as a pointer, so the row is looked up when its case
    // begins, after the previous report has landed.
    struct Case {
        const char* name;
        std::function<CommentItem*()> item;
        QString path;
        TextKey noun;
    };
    const QList<Case> cases = {
        {"response", responseItem, "posts/p1/responses/r1", i18nKey("responses.response")},
        {"reply", replyItem, "posts/p1/responses/r1/replies/x1", i18nKey("replies.reply")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommentItem* item = c.item();
        ASSERT_NE(item, nullptr);
        choose(item->openMenu(), CommentItem::reportEntry);
        QWidget* dialog = overlayNamed(QStringLiteral("reportCommentDialog"));
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton*>(QStringLiteral("reportCommentDialogConfirm"))->click();
        // The thanks name the kind of comment, so the noun is translated first and then put into
        // the sentence.
        EXPECT_EQ(shownBar(), i18n("general.somethingReported", i18n(c.noun)));
        // The two documents are counted apart: the report on the response must not raise the
        // reply's number, which is expected at 1 and not 2.
        EXPECT_TRUE(countSettlesAt(c.path, QStringLiteral("reports"), 1));
    }
}

// The store refuses moderation by anyone but the post's author and edits by
// anyone but the comment's author, and the comment stays as it was.
TEST_F(CommentItemsTest, TheRulesKeepModerationAndEditsToTheirOwners)
{
    // Sets up the roles used below: ann wrote the post and the reply, bo wrote the response.
    seedResponse(QStringLiteral("r1"), QStringLiteral("bo"), QStringLiteral("Saw them too."));
    seedReply(QStringLiteral("r1"), QStringLiteral("x1"), QStringLiteral("ann"), QStringLiteral("From the pier."));
    // An attempt takes both comments by value and uses one of them, so one signature serves
    // responses and replies, and changes made inside stay out of the test's own data.
    struct Attempt {
        const char* name;
        const char* who;
        std::function<QCoro::Task<>(Response, Reply)> write;
        const char* path;
    };
    const auto edit = [](Response response, Reply) {
        response.body = QStringLiteral("Rewritten");
        response.dateModified = QDateTime::currentDateTime();
        return ResponseStore::update(response);
    };
    const auto editReply = [](Response, Reply reply) {
        reply.body = QStringLiteral("Rewritten");
        reply.dateModified = QDateTime::currentDateTime();
        return ReplyStore::update(reply);
    };
    // Each attempt breaks one rule. Bo owns the response but not the post, so he may not hide it;
    // ann owns the post but not the response, so she may not rewrite it.
    const QList<Attempt> attempts = {
        {"a comment's author hides it under another's post", "bo",
         [](Response r, Reply) { return ResponseStore::collapse(r, QStringLiteral("spamming")); }, "posts/p1/responses/r1"},
        {"a member hides a reply under another's post", "bo",
         [](Response, Reply x) { return ReplyStore::collapse(x, QStringLiteral("spamming")); },
         "posts/p1/responses/r1/replies/x1"},
        {"the post's author edits another's response", "ann", edit, "posts/p1/responses/r1"},
        {"a member edits another's reply", "bo", editReply, "posts/p1/responses/r1/replies/x1"},
        {"signed out, a reader edits a response", nullptr, edit, "posts/p1/responses/r1"},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.name);
        signOut();
        if (a.who)
            signInAs(QString::fromLatin1(a.who));
        // Taken anew for each attempt, so the comparison covers this write alone and spans the
        // whole document, not just the field under attack.
        const auto before = document(QString::fromLatin1(a.path));
        bool refused = false;
        try {
            // The writes start from what is stored at this moment. Just the store's own error
            // counts as a refusal; another exception would fail the test.
            await(a.write(storedResponse(QStringLiteral("r1")), storedReply(QStringLiteral("r1"), QStringLiteral("x1"))));
        } catch (const StoreOperationError&) {
            refused = true;
        }
        QTest::qWait(100);
        EXPECT_EQ(document(QString::fromLatin1(a.path)), before) << "the store is unchanged";
        // Derived from the case's name: the two that contain the word hides need not throw, just
        // leave the document unchanged, while the three edits must also report the refusal.
        // Rewording a name therefore changes what is checked.
        const bool moderation = QString::fromLatin1(a.name).contains(QStringLiteral("hides"));
        EXPECT_TRUE(moderation || refused) << "an edit that is refused says so";
    }

    // The sound ones go through.
    signInAs(QStringLiteral("ann"));
    // The same kinds of write by the right people: ann collapses as the post's author, then bo
    // edits his own response, which works although it is hidden by then.
    await(ResponseStore::collapse(storedResponse(QStringLiteral("r1")), QStringLiteral("spamming")));
    EXPECT_EQ(textField("posts/p1/responses/r1", "status"), QStringLiteral("hidden"));
    signInAs(QStringLiteral("bo"));
    // The edit ignores its second argument, so an empty reply is enough.
    await(edit(storedResponse(QStringLiteral("r1")), Reply{}));
    EXPECT_EQ(textField("posts/p1/responses/r1", "body"), QStringLiteral("Rewritten"));
}

}  // namespace
}  // namespace oravel
