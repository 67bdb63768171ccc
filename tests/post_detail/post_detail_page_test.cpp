/*
 * Exercises the post detail page inside a running app window, from opening and view counting to
 * progress, dialogs, the responses panel and closing. A test seeds documents through services,
 * opens the page through the router, acts on its widgets and then looks at the page, the overlays
 * or the store. Writes land some time after the action that causes them, so expected values are
 * polled, while the absence of a write is checked after a fixed wait. Who is signed in when the
 * page opens affects tracking and the buttons shown, so accounts and documents are put in place
 * before openPost.
 */
#include "post_detail_fixture.h"

#include "app/not_found_page.h"
#include "app/router.h"
#include "app/routes.h"
#include "content/comments/forms/response_form.h"
#include "content/comments/views/response_stream.h"
#include "content/forms/body_form_field.h"
#include "content/forms/discard_button.h"
#include "content/posts/models/reading_progress.h"
#include "content/posts/pages/post_by_id_page.h"
#include "content/posts/pages/post_detail_page.h"
#include "content/posts/views/body.h"
#include "constants/community_site.h"
#include "content/posts/views/delete_button.h"
#include "content/posts/views/report_button.h"
#include "content/posts/views/post_card.h"
#include "content/posts/views/title.h"
#include "core/query.h"
#include "platform/backend/account_service.h"
#include "platform/backend/document_store_service.h"
#include "platform/backend/embedded_backend.h"
#include "platform/l10n/localization.h"
#include "theme/display_preferences.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "helpers/message_bar.h"
#include "helpers/message_bars.h"
#include "views/chip.h"
#include "views/overlay_stack.h"
#include "views/sliding_panel.h"

#include "test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using core::Value;
using core::ValueMap;
using testing::await;
using testing::waitUntil;

// Adds helpers for reading progress, kept in the member's profile as a map from post id to a
// fraction, where 1.0 is a finished post.
class PostDetailPageTest : public testing::PostDetailTest {
protected:
    // A member with a profile document holding progress for another post.
    QString memberWithProfile(const ValueMap& progress)
    {
        // Signing up also leaves the member signed in, so a test of a signed-out reader has to
        // sign out after calling memberWithProfile.
        const QString uid = services->signUp(QStringLiteral("reader@example.org"));
        services->seed(QStringLiteral("userProfiles/") + uid,
                       {{"username", Value::string("reader")},
                        {"displayName", Value::string("Reader")},
                        {"status", Value::string("active")},
                        {"progress", Value::map(progress)}});
        return uid;
    }

    // Reads the store anew on each call, so it can be polled. A missing profile gives an empty
    // map, which looks the same as a profile without entries.
    ValueMap storedProgress(const QString& uid)
    {
        const auto profile = await(services->documents().get(core::ResourcePath::parse("userProfiles/" + uid)));
        return profile ? profile->fields.value("progress").toMap() : ValueMap{};
    }

    // Polls until the entry is a Double exactly equal to the value. An integer 1 would not pass
    // for 1.0, nor would a sum such as 3 * 0.2, which is 0.6000000000000001, pass for 0.6.
    bool progressReaches(const QString& uid, const QString& postId, double value)
    {
        return waitUntil([&] {
            const Value stored = storedProgress(uid).value(postId);
            return stored.kind() == Value::Kind::Double && stored.toDouble() == value;
        });
    }

    // Takes a fraction of the bar's maximum, cut to a whole step: with a maximum of 1001, 0.45
    // gives 450. A page that fits its view has a maximum of 0 and would stay at the top for any
    // fraction, so the progress tests use longBody().
    static void scrollTo(PostDetailPage* page, double fraction)
    {
        QScrollBar* bar = page->scrollArea()->verticalScrollBar();
        bar->setValue(int(bar->maximum() * fraction));
    }

    // 45 characters repeated 120 times give 5400, enough to make the page scroll.
    static QString longBody() { return QStringLiteral("The lights came back every night for a week. ").repeated(120); }
};

// The view belongs to the opening of a page, so changes that may rebuild or restyle its widgets
// must not count again.
TEST_F(PostDetailPageTest, AnOpeningCountsOneViewWhateverIsToggledResizedOrRestyled)
{
    seedPost();
    PostDetailPage* page = openPost();
    // The same pointer is clicked twice, so the card has to keep its chip when the translation
    // flips.
    Chip* chip = page->card()->translateChip();
    chip->click();
    chip->click();
    EXPECT_FALSE(page->translate());
    app_->resize(620, 700);
    Theme::instance().apply(darkThemeData());
    // Ends on the light theme, as it ends on English below, because both settings live in shared
    // instances rather than in this page.
    Theme::instance().apply(lightThemeData());
    Localization::instance().setLanguage(QStringLiteral("ar"));
    Localization::instance().setLanguage(QStringLiteral("en"));
    // Lets the events queued by the changes above run, so that a second count caused by them would
    // be on its way before the total is checked.
    QTest::qWait(50);
    EXPECT_TRUE(countSettlesAt("posts/p1", "views", 1));

    // Closes the first page, so the second count comes from a new page and not from the old one
    // shown again. The page and chip pointers are not to be used from here on.
    app_->router().pop();
    openPost();  // a second opening
    EXPECT_TRUE(countSettlesAt("posts/p1", "views", 2));
}

// The chip names what a click will do, not the present state: a post opened translated offers to
// untranslate. One click has to change the page's flag, the body and the chip together.
TEST_F(PostDetailPageTest, TheTranslateChipFlipsThePostInPlace)
{
    seedPost();
    PostDetailPage* page = openPost(true);
    EXPECT_EQ(page->card()->translateChip()->text(), i18n("buttons.untranslate"));
    page->card()->translateChip()->click();
    EXPECT_FALSE(page->translate());
    EXPECT_FALSE(page->card()->body()->translate());
    EXPECT_EQ(page->card()->translateChip()->text(), i18n("buttons.translate"));
    // The page's own title does not open the post again.
    EXPECT_EQ(page->card()->title()->focusPolicy(), Qt::NoFocus);
}

// Opening stores 0.2 for a post without an entry, and scrolling raises it in steps of 0.2 up to
// 1.0.
TEST_F(PostDetailPageTest, AnOpeningMarksAFirstReadAndScrollingWritesEachMilestoneOnce)
{
    seedPost(QStringLiteral("member-1"), longBody());
    const QString uid = memberWithProfile({{"other", Value::real(0.6)}});
    PostDetailPage* page = openPost();
    // Waiting for the first write makes the next check meaningful: a write that replaced the whole
    // map would by now have dropped the other post's entry.
    ASSERT_TRUE(progressReaches(uid, "p1", 0.2));
    EXPECT_EQ(storedProgress(uid).value("other"), Value::real(0.6));  // other posts keep theirs

    // The stored value is a step, not the scroll position: a quarter of the way down stores 0.4,
    // and 1.0 is stored at the very end.
    const struct {
        double scrolled;
        double stored;
    } steps[] = {{0.25, 0.4}, {0.45, 0.6}, {0.65, 0.8}, {1.0, 1.0}};
    for (const auto& step : steps) {
        // Each step waits for its value before the next scroll, so the intermediate values are
        // seen in the store and not just the last one.
        scrollTo(page, step.scrolled);
        EXPECT_TRUE(progressReaches(uid, "p1", step.stored)) << step.scrolled;
    }
    // Five values were stored but four milestones count, as the 0.2 comes from the opening and not
    // from scrolling.
    EXPECT_EQ(page->progress().milestonesReached(), 4);

    // Once each: a milestone passed again writes nothing.
    services->seed(QStringLiteral("userProfiles/") + uid,
                   {{"status", Value::string("active")}, {"progress", Value::map({{"p1", Value::real(0.3)}})}});
    // The profile now holds 0.3, which no milestone writes, so a repeated write would show. Going
    // to the top and back to the end passes the four positions again.
    scrollTo(page, 0);
    scrollTo(page, 1.0);
    // There is no event to wait for when nothing should happen, so a late write gets 400 ms to
    // arrive.
    QTest::qWait(400);
    EXPECT_EQ(storedProgress(uid).value("p1"), Value::real(0.3));
}

// Progress only moves forward: reading a finished post again keeps it finished.
TEST_F(PostDetailPageTest, ReadingAFinishedPostAgainKeepsItsEntry)
{
    seedPost(QStringLiteral("member-1"), longBody());
    // With an entry already at 1.0, neither the opening's 0.2 nor a milestone's 0.4 may replace
    // it.
    const QString uid = memberWithProfile({{"p1", Value::real(1.0)}});
    PostDetailPage* page = openPost();
    QTest::qWait(400);
    EXPECT_EQ(storedProgress(uid).value("p1"), Value::real(1.0));  // no 0.2 over an entry
    scrollTo(page, 0.25);
    // The page still counts the milestone it passed although the store keeps 1.0, so this count
    // tells what was reached, not what was written.
    EXPECT_EQ(page->progress().milestonesReached(), 1);
    QTest::qWait(400);
    EXPECT_EQ(storedProgress(uid).value("p1"), Value::real(1.0));
}

// The profile is made before signing out, so there is a stored map that a stray write could
// change.
TEST_F(PostDetailPageTest, NobodySignedInWritesNoProgress)
{
    seedPost(QStringLiteral("member-1"), longBody());
    const QString uid = memberWithProfile({{"other", Value::real(0.6)}});
    await(services->accounts().signOut());
    PostDetailPage* page = openPost();
    EXPECT_FALSE(page->progress().isTracking());
    scrollTo(page, 1.0);
    QTest::qWait(400);
    // Without tracking, even a scroll to the very end reaches no milestone.
    EXPECT_EQ(page->progress().milestonesReached(), 0);
    // signUp was given just the address, so the password here has to match the one it sets for its
    // accounts, or this sign-in fails.
    await(services->accounts().signIn(QStringLiteral("reader@example.org"), QStringLiteral("Str0ng-enough!")));
    // Compares the whole map, so an added p1 entry fails the test as surely as a changed one.
    EXPECT_EQ(storedProgress(uid), ValueMap({{"other", Value::real(0.6)}}));
}

// Opens the page three times, signed out, as another member and as the author, since a page opened
// earlier says nothing about a later sign-in.
TEST_F(PostDetailPageTest, OnlyThePostsAuthorGetsTheDeleteButton)
{
    seedPost();
    EXPECT_EQ(openPost()->deleteButton(), nullptr);  // signed out
    services->signUp(QStringLiteral("someone@example.org"));
    EXPECT_EQ(openPost()->deleteButton(), nullptr);
    const QString uid = services->signUp(QStringLiteral("author@example.org"));
    // The author's id is known only after signing up, so the post is stored again under the same
    // path with that id.
    services->seed(QStringLiteral("posts/p1"), postFields(uid));
    EXPECT_NE(openPost()->deleteButton(), nullptr);
}

// A confirmation opens on its safe button; Escape and Alt+Left answer it
// with that button, as on any desktop dialog, while a tap outside still
// leaves it open. Nothing is reported or deleted and the page stays.
TEST_F(PostDetailPageTest, EscapeAnswersAConfirmationWithItsSafeButton)
{
    // One member serves all cases. Storing p1 again with this id or with "member-1" decides
    // whether the page offers Delete or Report.
    const QString uid = services->signUp(QStringLiteral("author@example.org"));
    const struct {
        bool ownPost;  // the member's own post offers Delete, another's Report
        const char* dialog;
        const char* safe;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {false, "reportPostDialog", "reportPostDialogCancel", Qt::Key_Escape, Qt::NoModifier},
        {false, "reportPostDialog", "reportPostDialogCancel", Qt::Key_Left, Qt::AltModifier},
        {true, "deletePostDialog", "deletePostDialogCancel", Qt::Key_Escape, Qt::NoModifier},
        {true, "deletePostDialog", "deletePostDialogCancel", Qt::Key_Left, Qt::AltModifier},
    };
    OverlayStack& overlays = OverlayStack::of(app_.get());
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.dialog);
        services->seed(QStringLiteral("posts/p1"), postFields(c.ownPost ? uid : QStringLiteral("member-1")));
        PostDetailPage* page = openPost();
        ASSERT_NE(page, nullptr) << c.dialog;
        // Taken before the dialog opens: Escape also closes the page when no dialog is up, so one
        // key press must not do both.
        const int pages = app_->router().pageCount();
        // The two buttons have different types, and the conditional operator needs a common one,
        // hence the casts to their base.
        ActionButton* opener = c.ownPost ? static_cast<ActionButton*>(page->deleteButton())
                                         : static_cast<ActionButton*>(page->reportButton());
        ASSERT_NE(opener, nullptr) << c.dialog;
        opener->button()->click();
        ASSERT_EQ(overlays.count(), 1) << c.dialog;
        auto* safe = app_->window()->findChild<QPushButton*>(QString::fromLatin1(c.safe));
        ASSERT_NE(safe, nullptr) << c.dialog;
        // The key below goes to the focused widget, so the answer depends on the safe button
        // having the focus from the start.
        EXPECT_EQ(QApplication::focusWidget(), safe) << c.dialog;

        // dismissTop plays the tap outside and returns false when the top overlay refuses to go.
        EXPECT_FALSE(overlays.dismissTop()) << "a tap outside leaves " << c.dialog << " open";
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_EQ(overlays.count(), 0) << c.dialog;
        EXPECT_EQ(app_->router().pageCount(), pages) << c.dialog;
        EXPECT_EQ(app_->router().currentPage(), page) << c.dialog;
        // The overlay is off the stack before its widget is gone. The next case may look for a
        // dialog and button of the same names, so the old ones have to be gone first.
        EXPECT_TRUE(waitUntil([&] { return !app_->window()->findChild<QWidget*>(name); })) << c.dialog;
        // Confirming a report leads on to the reasons dialog, so its absence shows that the key
        // cancelled.
        EXPECT_FALSE(app_->window()->findChild<QWidget*>(QStringLiteral("reportReasonsDialog"))) << c.dialog;
        EXPECT_EQ(asPost(storedPost()).postId, std::optional<QString>(QStringLiteral("p1"))) << "still stored after " << c.dialog;
        // Returns to the page below, so the pages of earlier cases do not pile up.
        app_->router().pop();
    }
}

// Every control on the action row does something: Share copies the post's
// address on the community site and says so, Rate is not offered, and
// nobody is offered to report their own post.
TEST_F(PostDetailPageTest, TheActionRowOffersOnlyWhatWorks)
{
    const QString uid = services->signUp(QStringLiteral("author@example.org"));
    // The first round shows another member's post and the second the reader's own. Report and
    // Delete swap between them, while Share stays.
    for (const bool own : {false, true}) {
        services->seed(QStringLiteral("posts/p1"), postFields(own ? uid : QStringLiteral("member-1")));
        PostDetailPage* page = openPost();
        ASSERT_NE(page, nullptr);
        QWidget* row = page->findChild<QWidget*>(QStringLiteral("postActions"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->findChild<QWidget*>(QStringLiteral("RateButton")), nullptr) << own;
        EXPECT_EQ(page->reportButton() != nullptr, !own);
        // Looks inside the row as well as asking the page, so a button that exists but sits
        // elsewhere does not pass.
        EXPECT_EQ(row->findChild<QWidget*>(QStringLiteral("ReportButton")) != nullptr, !own);
        EXPECT_EQ(page->deleteButton() != nullptr, own);

        auto* share = row->findChild<ActionButton*>(QStringLiteral("ShareButton"));
        ASSERT_NE(share, nullptr);
        // Both rounds copy the same address, so without clearing, the second could pass on what
        // the first left behind.
        QApplication::clipboard()->clear();
        QTest::mouseClick(share->button(), Qt::LeftButton);
        const QString copied = QApplication::clipboard()->text();
        EXPECT_EQ(copied, CommunitySite::post(QStringLiteral("p1")).toString());
        EXPECT_TRUE(copied.endsWith(QStringLiteral("/post/p1"))) << copied.toStdString();
        EXPECT_TRUE(QUrl(copied).isValid());
        const MessageBar* bar = app_->messageBars().current();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->text(), i18n("posts.linkCopied"));
        app_->router().pop();
    }
}

// The close control, Escape and the mouse's back button all hand back the flag.
TEST_F(PostDetailPageTest, ClosingByAnyWayReturnsTheTranslateFlag)
{
    seedPost();
    const AnyPost post = storedPost();
    const std::function<void(PostDetailPage*)> ways[] = {
        [](PostDetailPage* page) { page->closeButton()->click(); },
        [this](PostDetailPage*) {
            // Goes to the window itself and not to a focused widget, so closing does not depend on
            // where the focus is.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(app_->window(), &escape);
        },
        [](PostDetailPage* page) {
            // The press lands on the post's body, deep inside the page, so the back button has to
            // work over the content and not just at the page's edge.
            QWidget* target = page->card()->body();
            const QPointF at(2, 2);
            QMouseEvent back(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::BackButton, Qt::BackButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(target, &back);
        },
    };
    for (int way = 0; way < 3; ++way) {
        const auto& close = ways[way];
        SCOPED_TRACE(way);
        // The task finishes with the page's result once the page is closed, so it is kept until
        // then. The page opens with false and one click on the chip makes it true, so a result
        // that merely repeated the opening flag would fail.
        QCoro::Task<QVariant> result = app_->router().push(Routes::post(post, false));
        auto* page = qobject_cast<PostDetailPage*>(app_->router().currentPage());
        ASSERT_NE(page, nullptr);
        page->card()->translateChip()->click();
        close(page);
        // A way that closes nothing fails here after 3 seconds, before the result is awaited.
        ASSERT_TRUE(waitUntil([&] { return app_->router().pageCount() == 1; }, 3000));
        const QVariant flag = await(std::move(result));
        EXPECT_EQ(flag, QVariant(true));
        EXPECT_EQ(app_->router().pageCount(), 1);
    }
}

// The collapsed panel is never so low that the response form at its foot is
// cut or squeezed: the field stays whole above the discard and send row at
// every text size, also while it grows with a long draft.
TEST_F(PostDetailPageTest, TheCollapsedPanelKeepsTheResponseFormWholeAtEveryTextSize)
{
    seedPost();
    PostDetailPage* page = openPost();
    // Sizes and positions mean little until the page has been shown and laid out.
    ASSERT_TRUE(waitUntil([&] { return page->isVisible(); }));
    SlidingPanel* panel = page->panel();
    ASSERT_NE(page->responseForm(), nullptr);
    ResponseForm* form = page->responseForm();
    QWidget* field = form->field()->editor();
    ASSERT_TRUE(waitUntil([&] { return field->isVisible(); }));
    // Run again after each change of text size or draft, with a word on the occasion for the
    // failure message.
    const auto expectFormWhole = [&](const char* when) {
        // The field, the form and the panel each follow in a turn of the loop.
        EXPECT_TRUE(waitUntil([&] { return form->height() >= form->minimumSizeHint().height(); }, 2000))
            << when << ": the form has " << form->height() << " of " << form->minimumSizeHint().height();
        // The field is nested in the form, so its corner is mapped into the panel's coordinates
        // before the two are compared.
        const QRect inPanel(field->mapTo(panel, QPoint(0, 0)), field->size());
        EXPECT_TRUE(panel->rect().contains(inPanel)) << when << ": " << inPanel.y() << "+" << inPanel.height() << " in " << panel->height();
        // QRect::bottom() is the last row inside the rectangle: a field at 10 that is 40 high ends
        // at 49, and a button right below it starts at 50.
        EXPECT_LE(inPanel.bottom(), form->discardButton()->mapTo(panel, QPoint(0, 0)).y()) << when;
        // Both rectangles are in the parent's coordinates, so equal bottoms mean that the panel
        // sits flush on the parent's foot, however high it has grown.
        EXPECT_EQ(panel->geometry().bottom(), panel->parentWidget()->rect().bottom()) << when;
    };

    // The constant is a lower bound, as the form may need more room than that.
    EXPECT_GE(panel->currentHeight(), PostDetailPage::collapsedPanelHeight);
    expectFormWhole("at 100 %");
    const int atDesignSize = panel->currentHeight();
    DisplayPreferences::instance().setTextSize(DisplayPreferences::largestTextSize, &services->preferences());
    ASSERT_TRUE(waitUntil([&] { return panel->currentHeight() > atDesignSize; }, 2000));
    expectFormWhole("at the largest text size");
    const int atLargest = panel->currentHeight();
    // Shows that the panel shrinks again and does not just grow, and puts the shared setting back
    // to 100.
    DisplayPreferences::instance().setTextSize(100, &services->preferences());
    ASSERT_TRUE(waitUntil([&] { return panel->currentHeight() < atLargest; }, 2000));
    expectFormWhole("back at 100 %");

    // A draft of several lines (typing would ask a reader who is not signed
    // in to sign in first).
    const int before = panel->currentHeight();
    // Three line breaks make four lines, so the field has to grow and the panel with it.
    form->field()->setText(QStringLiteral("Seen from the pier too.\nAnd again.\nAnd again.\nAnd again."));
    ASSERT_TRUE(waitUntil([&] { return panel->currentHeight() > before; }, 2000));
    EXPECT_GT(form->field()->shownLines(), 1);
    expectFormWhole("with a long response");
}

// Walking the page with Tab never leaves the focus behind the collapsed
// responses panel: every stop of the post is brought up above it.
TEST_F(PostDetailPageTest, EveryTabStopOfThePostIsScrolledClearOfThePanel)
{
    seedPost(QStringLiteral("member-1"), longBody() + QStringLiteral("See https://example.org/a and @watcher."));
    // In a window this narrow and low the long post is much taller than its view, so stops near
    // its end are seen only after scrolling.
    app_->resize(480, 600);
    PostDetailPage* page = openPost();
    ASSERT_TRUE(waitUntil([&] { return page->isVisible() && page->panel()->isVisible(); }));
    app_->activateWindow();
    // Qt gives the keyboard focus only to a widget of the active window. Without this,
    // focusWidget() below could be null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(app_.get()));
    QWidget* content = page->scrollArea()->widget();
    // The focus chain is a ring through the whole window. The walk stops at the first visible
    // widget inside the post that takes Tab, and arriving back at content means there is none.
    QWidget* first = content;
    do
        first = first->nextInFocusChain();
    while (first != content &&
           !(content->isAncestorOf(first) && first->isVisible() && (first->focusPolicy() & Qt::TabFocus) == Qt::TabFocus));
    ASSERT_NE(first, content);
    // Gives Tab as the reason, so code that looks at how the focus arrived treats this first stop
    // like the later ones.
    first->setFocus(Qt::TabFocusReason);
    int checked = 0;
    // The limit of 12 ends the walk even if the focus never leaves the post.
    for (int press = 0; press < 12; ++press) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (!content->isAncestorOf(focused))
            break;  // into the panel: the post's stops are done
        // Positions are compared on the screen because the widgets have different parents. This
        // bottom is the row just after the widget: one at 300 that is 40 high gives 340, which may
        // equal the panel's top without overlap.
        const int bottom = focused->mapToGlobal(QPoint(0, focused->height())).y();
        const int panelTop = page->panel()->mapToGlobal(QPoint(0, 0)).y();
        const int top = focused->mapToGlobal(QPoint(0, 0)).y();
        const int viewTop = page->scrollArea()->viewport()->mapToGlobal(QPoint(0, 0)).y();
        // Whole when it fits between the top of the view and the panel, else in sight.
        if (focused->height() <= panelTop - viewTop) {
            EXPECT_LE(bottom, panelTop) << "stop " << press << ": " << focused->metaObject()->className() << " "
                                        << focused->objectName().toStdString();
            EXPECT_GE(top, viewTop) << "stop " << press;
        } else {
            // A stop taller than the free space cannot be whole, so some part of it between the
            // view's top and the panel is enough.
            EXPECT_TRUE(top < panelTop && bottom > viewTop) << "stop " << press;
        }
        ++checked;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    // Without this, a post with hardly any stops would pass by having nothing to check.
    EXPECT_GE(checked, 4) << "the post has stops below its long body";
}

TEST_F(PostDetailPageTest, ThePanelStartsCollapsedAndOpensToTheWindowLessItsMargin)
{
    seedPost();
    PostDetailPage* page = openPost();
    ASSERT_TRUE(waitUntil([&] { return page->isVisible(); }));
    SlidingPanel* panel = page->panel();
    EXPECT_EQ(panel->currentHeight(), panel->collapsedHeight());
    EXPECT_GE(panel->collapsedHeight(), PostDetailPage::collapsedPanelHeight);
    // The smaller of two limits counts. With a window of 700, a margin of 60 and a parent 620
    // high, the panel would open to 620 and not 640.
    EXPECT_EQ(panel->openHeight(), qMin(app_->window()->height() - PostDetailPage::panelTopMargin,
                                         panel->parentWidget()->height()));
    page->findChild<QToolButton*>(QStringLiteral("responsesPanelToggle"))->click();
    // The panel is also not animating before it starts to move, so the position has to be checked
    // as well.
    ASSERT_TRUE(waitUntil([&] { return !panel->isAnimating() && panel->position() == 1.0; }));
    ASSERT_NE(page->responses(), nullptr);
}

// A post that does not exist and a store that cannot be reached must give different messages.
TEST_F(PostDetailPageTest, APostReachedByIdOpensUntranslatedOrSaysWhyNot)
{
    seedPost();
    app_->router().go(QStringLiteral("/post/p1"));
    auto* byId = qobject_cast<PostByIdPage*>(app_->router().currentPage());
    ASSERT_NE(byId, nullptr);
    // Checked without waiting: the page is up before its post has arrived, and detail() stays null
    // until then.
    EXPECT_TRUE(byId->isLoading());
    ASSERT_TRUE(waitUntil([&] { return byId->detail() != nullptr; }));
    EXPECT_FALSE(byId->detail()->translate());
    EXPECT_EQ(asPost(byId->detail()->post()).postId, QStringLiteral("p1"));

    app_->router().go(QStringLiteral("/post/nothing-here"));
    // Looked up again after each go, as the earlier pointer may belong to a page that has been
    // replaced.
    byId = qobject_cast<PostByIdPage*>(app_->router().currentPage());
    ASSERT_TRUE(waitUntil([&] { return !byId->isLoading(); }));
    EXPECT_EQ(byId->message(), QStringLiteral("Post not found"));
    EXPECT_EQ(byId->detail(), nullptr);

    // Comes last, since nothing can be loaded from the backend after this. The post exists, so the
    // message can only come from the failed load.
    services->embedded().stop();
    app_->router().go(QStringLiteral("/post/p1"));
    byId = qobject_cast<PostByIdPage*>(app_->router().currentPage());
    // A lost connection can take long to be reported, hence the generous limit.
    ASSERT_TRUE(waitUntil([&] { return !byId->isLoading(); }, 20000));
    EXPECT_EQ(byId->message(), QStringLiteral("Error loading post"));
}

// This location relies on a post handed over by the navigation, as Routes::post does. A bare go
// has none to give, so the page for unknown locations appears in place of an empty detail page.
TEST_F(PostDetailPageTest, APostLocationWithoutItsPostShowsTheMissingPage)
{
    app_->router().go(QStringLiteral("/post"));
    EXPECT_EQ(qobject_cast<PostDetailPage*>(app_->router().currentPage()), nullptr);
    EXPECT_NE(qobject_cast<NotFoundPage*>(app_->router().currentPage()), nullptr);
}

}  // namespace
}  // namespace oravel
