/*
 * Follows a report from the button on the post through the confirmation and the reasons dialog to
 * the "reports" total in the store. SetUp signs a member in and opens the post, and the helpers
 * press through one dialog and return the next, found by its object name. ReasonLists keeps its
 * lists beyond a single dialog, so they are forgotten before and after each test of the fixture.
 * The last test needs no app and checks the fixed values and their document form.
 */
#include "post_detail_fixture.h"

#include "app/router.h"
#include "app/routes.h"
#include "constants/reason_lists.h"
#include "content/posts/pages/post_detail_page.h"
#include "content/posts/views/report_button.h"
#include "content/posts/views/report_reasons_dialog.h"
#include "content/views/reason_row.h"
#include "helpers/message_bar.h"
#include "helpers/message_bars.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "views/icon_view.h"
#include "views/overlay_stack.h"

#include "test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using testing::waitUntil;

class ReportTest : public testing::PostDetailTest {
protected:
    void SetUp() override
    {
        // The base comes first because it provides the app and the services. The sign-up comes
        // before openPost, so the page is opened by a member.
        PostDetailTest::SetUp();
        ReasonLists::forget();
        seedPost();
        services->signUp(QStringLiteral("reporter@example.org"));  // reports are members' business
        page_ = openPost();
    }

    void TearDown() override
    {
        // A test may leave lists with German titles behind, which must not reach the next one.
        ReasonLists::forget();
        PostDetailTest::TearDown();
    }

    // Presses the report button; returns the confirmation dialog's panel.
    QWidget* pressReport()
    {
        // Dialogs are found by name, so one that is still closing could be taken for the new one.
        waitUntil([&] { return !app_->window()->findChild<QWidget*>(QStringLiteral("reportPostDialog")) &&
                               !app_->window()->findChild<QWidget*>(QStringLiteral("reportReasonsDialog")); },
                  3000);
        page_->reportButton()->button()->click();
        return overlayContent(QStringLiteral("reportPostDialog"));
    }

    // Returns null when the dialog does not appear in time, so callers check the result before
    // using it.
    QWidget* overlayContent(const QString& name)
    {
        QWidget* found = nullptr;
        // A dialog that closed a moment ago may still be on its way out.
        waitUntil([&] { return OverlayStack::of(app_.get()).count() > 0; }, 2000);
        waitUntil([&] { return (found = app_->window()->findChild<QWidget*>(name)) != nullptr; }, 2000);
        return found;
    }

    ReportReasonsDialog* reasonsDialog()
    {
        // Also null when a widget of that name has another type.
        return qobject_cast<ReportReasonsDialog*>(overlayContent(QStringLiteral("reportReasonsDialog")));
    }

    // Confirms the report; returns the reasons dialog.
    ReportReasonsDialog* confirmReport()
    {
        QWidget* confirmation = pressReport();
        EXPECT_NE(confirmation, nullptr);
        confirmation->findChild<QPushButton*>(QStringLiteral("reportPostDialogReport"))->click();
        return reasonsDialog();
    }

    // An empty string stands for no bar, which lets tests check for silence with isEmpty().
    QString shownBar() const
    {
        MessageBar* bar = MessageBars::of(app_.get()).current();
        return bar ? bar->text() : QString();
    }

    // Built with the fixture object, before SetUp runs, so it is in the language set at that
    // moment.
    const QString thanks = i18n("general.somethingReported", i18n("posts.post"));
    // The page opened last. A test that pops it has to set this again before using pressReport.
    PostDetailPage* page_ = nullptr;
};

TEST_F(ReportTest, AReportCountsWithOrWithoutReasonsAndTwiceCountsTwo)
{
    ReportReasonsDialog* first = confirmReport();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->accessibleName(), i18n("posts.reportPost?")) << "read by its title";
    EXPECT_TRUE(shownBar().isEmpty());  // nothing is reported yet
    // Nothing is ticked here: a report without reasons counts as well.
    first->reportButton()->click();
    EXPECT_TRUE(countSettlesAt("posts/p1", "reports", 1));
    EXPECT_EQ(shownBar(), thanks);

    ReportReasonsDialog* second = confirmReport();
    ASSERT_NE(second, nullptr);
    // Rows follow the order of ReasonLists::reportValues(), so rows 1 and 3 are "spamming" and
    // "personal".
    second->rows().at(1)->checkBox()->click();
    second->rows().at(3)->checkBox()->click();
    EXPECT_EQ(second->selection(), QStringList({"spamming", "personal"}));
    second->reportButton()->click();
    // The same member reports the same post again, and the total goes to 2: reports are counted,
    // not reporters.
    EXPECT_TRUE(countSettlesAt("posts/p1", "reports", 2));
}

// Leaves the flow at three points: on the confirmation, with the cancel button of the reasons
// dialog, and by a tap beside that dialog.
TEST_F(ReportTest, CancellingAnywhereCountsNothingAndShowsNoBar)
{
    QWidget* confirmation = pressReport();
    ASSERT_NE(confirmation, nullptr);
    confirmation->findChild<QPushButton*>(QStringLiteral("reportPostDialogCancel"))->click();
    EXPECT_EQ(OverlayStack::of(app_.get()).count(), 0);

    ReportReasonsDialog* reasons = confirmReport();
    ASSERT_NE(reasons, nullptr);
    reasons->cancelButton()->click();

    ASSERT_NE(confirmReport(), nullptr);
    OverlayStack::of(app_.get()).dismissTop();  // a tap outside

    // A total of 0 can hold from the start, so it is the longer watch in countSettlesAt that would
    // catch a late count.
    EXPECT_TRUE(countSettlesAt("posts/p1", "reports", 0));
    EXPECT_TRUE(shownBar().isEmpty());
}

// The rules refuse a signed-out reader's report: it was thanked for and
// never counted. The reader is asked to sign in, and taken there.
TEST_F(ReportTest, ASignedOutReaderIsAskedToSignInAndNothingIsCounted)
{
    testing::await(services->accounts().signOut());
    // The page from SetUp was opened by a member, so it is replaced by one opened signed out.
    app_->router().pop();
    page_ = openPost();
    page_->reportButton()->button()->click();
    EXPECT_TRUE(waitUntil([&] { return shownBar() == i18n("general.pleaseSignInToReport"); }));
    EXPECT_EQ(OverlayStack::of(app_.get()).count(), 0) << "no confirmation to thank for";
    MessageBar* bar = MessageBars::of(app_.get()).current();
    ASSERT_NE(bar->actionButton(), nullptr);
    // The bar's button has to lead to the sign-in page, so the message is more than a refusal.
    bar->actionButton()->click();
    EXPECT_TRUE(waitUntil([&] { return app_->router().location() == QStringLiteral("/sign-in-or-up"); }));
    EXPECT_TRUE(countSettlesAt("posts/p1", "reports", 0));
}

// Reporting a post without an id threw "Path segments must not be empty" out
// of the click handler.
TEST_F(ReportTest, APostWithoutAnIdIsRefusedWithTheCouldNotMessage)
{
    AnyPost post = storedPost();
    // AnyPost is a variant, so the visitor clears the id whatever kind of post it holds. Only this
    // copy changes, and p1 stays in the store for the count below.
    std::visit([](auto& p) { p.postId.reset(); }, post);
    app_->router().open(Routes::post(post, false));
    auto* page = qobject_cast<PostDetailPage*>(app_->router().currentPage());
    ASSERT_NE(page, nullptr);
    page->reportButton()->button()->click();
    EXPECT_TRUE(waitUntil([&] { return shownBar() == i18n("content.couldNotUpdate", QStringLiteral("post")); }));
    EXPECT_EQ(OverlayStack::of(app_.get()).count(), 0);
    EXPECT_TRUE(countSettlesAt("posts/p1", "reports", 0));
}

TEST_F(ReportTest, TheConfirmationIgnoresATapOutside)
{
    ASSERT_NE(pressReport(), nullptr);
    // False means that the overlay refused, and the count of 1 confirms that the confirmation is
    // still up.
    EXPECT_FALSE(OverlayStack::of(app_.get()).dismissTop());
    EXPECT_EQ(OverlayStack::of(app_.get()).count(), 1);
}

TEST_F(ReportTest, EveryOpeningStartsUntickedAndTicksFollowTheSelection)
{
    ReportReasonsDialog* first = confirmReport();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->accessibleName(), i18n("posts.reportPost?")) << "read by its title";
    ASSERT_EQ(first->rows().size(), 4);
    QCheckBox* spam = first->rows().at(1)->checkBox();
    spam->click();
    spam->click();  // off again: out of the selection
    // With row 1 ticked and unticked, row 2 alone is left, so the selection is just "toxicity".
    first->rows().at(2)->checkBox()->click();
    EXPECT_EQ(first->selection(), QStringList({"toxicity"}));
    first->reportButton()->click();

    // Comes after a report that was sent with a tick, so ticks kept in the shared lists would show
    // up here.
    ReportReasonsDialog* again = confirmReport();
    ASSERT_NE(again, nullptr);
    for (ReasonRow* row : again->rows())
        EXPECT_FALSE(row->checkBox()->isChecked()) << row->reason().value.toStdString();
    EXPECT_TRUE(again->selection().isEmpty());
    // Each row explains itself.
    EXPECT_EQ(again->rows().at(1)->info()->toolTip(), i18n("reportExplanations.spamming"));
    EXPECT_EQ(again->rows().at(1)->checkBox()->text(), i18n("reportReasons.spamming"));
}

// Titles are made when a list is first asked for and then kept, so a later change of language does
// not reach them until the lists are forgotten.
TEST_F(ReportTest, ReasonTitlesKeepTheLanguageTheyWereFirstShownIn)
{
    Localization::instance().setLanguage(QStringLiteral("de"));
    // Both expected texts are taken while German is set, as i18n answers in the current language.
    const QString german = i18n("reportReasons.notAnomalyRelated");
    const QString germanCollapse = i18n("collapseReasons.lackingValue");
    ReportReasonsDialog* dialog = confirmReport();
    ASSERT_NE(dialog, nullptr);
    dialog->cancelButton()->click();
    // Asks for the collapse list while German is still set, which fixes its titles too.
    EXPECT_EQ(ReasonLists::collapse().first().label, germanCollapse);

    Localization::instance().setLanguage(QStringLiteral("en"));
    // If both languages had the same text, the check below would prove nothing.
    ASSERT_NE(german, i18n("reportReasons.notAnomalyRelated"));
    dialog = confirmReport();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->rows().at(0)->checkBox()->text(), german);
    EXPECT_EQ(ReasonLists::collapse().first().label, germanCollapse);
}

TEST(ReasonLists, ValuesAndTheirDocumentFormAreFixed)
{
    EXPECT_EQ(ReasonLists::reportValues(), QStringList({"notAnomalyRelated", "spamming", "toxicity", "personal"}));
    // The report values in the same order, with "lackingValue" in front.
    EXPECT_EQ(ReasonLists::collapseValues(),
              QStringList({"lackingValue", "notAnomalyRelated", "spamming", "toxicity", "personal"}));
    ReportReason reason;
    reason.label = QStringLiteral("Spam");
    reason.value = QStringLiteral("spamming");
    reason.explanation = QStringLiteral("Repeats itself.");
    // Checks the order of the keys too. "selected" is written although it was not set above, and
    // comes out false.
    EXPECT_EQ(reason.toJson().keys(), QStringList({"label", "value", "selected", "explanation"}));
    const core::ValueMap fields = reason.toJson().toValueMap();
    EXPECT_EQ(fields.value("selected"), core::Value::boolean(false));
    EXPECT_EQ(fields.value("value"), core::Value::string("spamming"));
}

}  // namespace
}  // namespace oravel
