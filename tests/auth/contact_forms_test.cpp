/*
 * Tests the four contact forms from the member's click to what arrives at the other end. Each test
 * opens a form through the selector page, puts text into its fields and presses submit, then looks
 * at the message bar, the drafts in the preference store, the support mailbox in the outbox or the
 * backend's reports page. The checks on a form come in a fixed order that the tests pin down:
 * field texts, then the feedback agreement, then being signed in. Two further fixtures set
 * environment variables before the backend starts, one to limit mails and one to send bug reports
 * to a local tracker.
 */
#include "auth_fixture.h"
#include "serve_in_background.h"

#include "app/app.h"
#include "app/router.h"
#include "app/routes.h"
#include "backend/mail/mail_message.h"
#include "constants/support_mailbox.h"
#include "content/forms/draft_saver.h"
#include "content/forms/submit_button.h"
#include "helpers/message_bar.h"
#include "helpers/message_bars.h"
#include "platform/backend/embedded_backend.h"
#include "platform/l10n/localization.h"
#include "platform/preferences/preference_store.h"
#include "side_drawer/pages/bug_report_page.h"
#include "side_drawer/pages/contact_form_selector_page.h"
#include "side_drawer/pages/contributor_agreement_row.h"
#include "side_drawer/pages/feedback_page.h"
#include "side_drawer/pages/general_page.h"
#include "side_drawer/pages/question_page.h"
#include "user_profiles/models/user_profile.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "views/keyed_label.h"

#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <httplib.h>

#include <mutex>
#include <thread>
#include <vector>

using namespace oravel;
using oravel::testing::waitUntil;

namespace {

const QString memberEmail = QStringLiteral("writer@example.org");
const QString memberName = QStringLiteral("Ada Writer");

// The selector's entries, in their order on the page.
enum class Form { BugReport, Question, Feedback, General };

// Sets variables the embedded backend reads when it starts, for one test;
// put first among a fixture's bases so it comes before the backend.
class BackendVariables {
public:
    // The constructor sets the variables and the destructor removes them, so an object of this
    // class has to live at least as long as the backend takes to start.
    explicit BackendVariables(QList<std::pair<const char*, QByteArray>> variables)
        : variables_(std::move(variables))
    {
        for (const auto& [name, value] : variables_)
            qputenv(name, value);
    }
    ~BackendVariables()
    {
        // The variables are removed rather than put back, so a backend started by a later fixture
        // doesn't see them.
        for (const auto& [name, value] : variables_)
            qunsetenv(name);
    }

private:
    // The names are kept as plain pointers and used again in the destructor, so they must outlive
    // this object; string literals do.
    QList<std::pair<const char*, QByteArray>> variables_;
};

// Adds the members' steps around the contact forms to the running app. Its helpers return null or
// false instead of failing, so a test can assert on the result with a message of its own.
class ContactForms : public oravel::testing::AuthTest {
protected:
    ContactFormSelectorPage* openSelector()
    {
        // Starting from home gives the same stack of pages whatever was open before, so tests can
        // call this repeatedly.
        router().go(Routes::home());
        router().open(Routes::contactFormSelector());
        return qobject_cast<ContactFormSelectorPage*>(router().currentPage());
    }

    // Opens a form from the selector, as the member does.
    template <class Page>
    Page* open(Form form)
    {
        ContactFormSelectorPage* selector = openSelector();
        if (!selector)
            return nullptr;
        // The enum value is the button's index: Form::Feedback is 2 and presses the third button.
        // A change of order on the page needs the same change in Form.
        QTest::mouseClick(selector->buttons().at(int(form)), Qt::LeftButton);
        // The cast also accepts a base class, so a test can loop over several forms as
        // SupportMailPage or ContactFormPage. Another page on top gives null.
        return qobject_cast<Page*>(router().currentPage());
    }

    // A verified member with a kept profile, signed in.
    void signInMember()
    {
        // The order matters: creating the member signs it in, and verifying works on whoever is
        // signed in.
        const QString uid = createMember(memberEmail);
        verifySignedInMember();
        // This profile goes into the local preferences, not to the backend. Its display name is
        // what the tests later expect beside the e-mail address in the mails and reports.
        UserProfile profile;
        profile.id = uid;
        profile.username = QStringLiteral("ada");
        profile.displayName = memberName;
        profile.status = QStringLiteral("active");
        UserProfilePreferences::saveToPreferences(profile);
    }

    // Puts text into a field as pasting does.
    static void enter(FormTextField* field, const QString& text)
    {
        // A field has either a one-line or a multi-line editor; a null lineEdit() means the text
        // belongs in the other one.
        if (field->lineEdit())
            field->lineEdit()->setText(text);
        else
            field->textEdit()->setPlainText(text);
    }

    void fillBugReport(BugReportPage* page)
    {
        // These texts have to pass the length rules, or submit stops at the fields. The title has
        // 14 characters, within the 8 to 256 that a title may have.
        enter(page->titleField(), QStringLiteral("Crash on start"));
        enter(page->stepsField(), QStringLiteral("1. Open the app\n2. Press home"));
        enter(page->expectedField(), QStringLiteral("The home list shows up"));
        enter(page->actualField(), QStringLiteral("The window closes at once"));
        enter(page->deviceField(), QStringLiteral("Laptop, Debian 13"));
    }

    std::optional<QString> stored(const QString& key) const { return services->preferences().getString(key); }

    // Presses submit and waits until the form has closed back to the selector.
    bool submitAndReturn(ContactFormPage* page)
    {
        QTest::mouseClick(page->submitButton(), Qt::LeftButton);
        // The selector coming back is the sign of success. A refused or failed submit leaves the
        // form open, so this returns false once the 20 seconds are over.
        return waitUntil([&] { return qobject_cast<ContactFormSelectorPage*>(router().currentPage()) != nullptr; },
                         20000);
    }

    QString fetch(const QUrl& url) const
    {
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(url));
        // The wait keeps the event loop running, which the reply needs to make progress. The text
        // is read afterwards, while the network manager that owns the reply still exists.
        EXPECT_TRUE(waitUntil([reply] { return reply->isFinished(); }, 15000));
        const QString text = QString::fromUtf8(reply->readAll());
        reply->deleteLater();
        return text;
    }

    QString reportsPage() const
    {
        // The reports are served from the same host and port as the mailbox, so swapping the path
        // is enough.
        QUrl url = services->embedded().mailboxUrl();
        url.setPath(QStringLiteral("/reports"));
        return fetch(url);
    }
};

TEST_F(ContactForms, LengthRulesCountUtf16CodeUnits)
{
    BugReportPage* page = open<BugReportPage>(Form::BugReport);
    ASSERT_NE(page, nullptr);
    const QString required = i18n("sideDrawer.warnings.textRequired");
    const QString tooShort = i18n("sideDrawer.warnings.textTooShort");
    const QString tooLong = i18n("sideDrawer.warnings.textTooLong");
    const struct {
        FormTextField* field;
        QString text;
        QString message;  // empty when accepted
    } cases[] = {
        {page->titleField(), QString(7, u'a'), tooShort},
        {page->titleField(), QString(8, u'a'), {}},
        {page->titleField(), QString(256, u'a'), {}},
        {page->titleField(), QString(257, u'a'), tooLong},
        {page->titleField(), QString(), required},
        // Four characters outside the basic plane are eight code units.
        {page->titleField(), QStringLiteral("😀😀😀😀"), {}},
        {page->titleField(), QStringLiteral("😀😀😀"), tooShort},
        {page->deviceField(), QStringLiteral("Laptop"), {}},
        {page->stepsField(), QStringLiteral("Laptop"), tooShort},
        {page->stepsField(), QString(16, u's'), {}},
        {page->stepsField(), QString(65536, u's'), {}},
        {page->stepsField(), QString(65537, u's'), tooLong},
        {page->deviceField(), QString(65537, u'd'), tooLong},
    };
    // The rows share one open page, and each text replaces the one before. The empty title comes
    // after 257 characters, so it is a real change and the field has something to react to. Three
    // emoji make 6 code units and fall short of 8, while four make exactly 8. "Laptop" passes as a
    // device but is too short for the steps.
    for (const auto& c : cases) {
        enter(c.field, c.text);
        EXPECT_EQ(c.field->messageText(), c.message) << c.field->objectName().toStdString() << " " << c.text.size();
    }
}

TEST_F(ContactForms, FieldsSpeakOnlyOnceTouchedAndSubmitChecksAll)
{
    QuestionPage* page = open<QuestionPage>(Form::Question);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleField()->messageText(), QString()) << "an untouched field is quiet";
    enter(page->titleField(), QStringLiteral("Why?"));  // a question of four characters
    EXPECT_EQ(page->titleField()->messageText(), i18n("sideDrawer.warnings.textTooShort"));
    EXPECT_EQ(page->messageField()->messageText(), QString());

    // The count is compared with itself later, so mails already in the outbox don't matter.
    const int mails = outbox().size();
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    EXPECT_EQ(page->messageField()->messageText(), i18n("sideDrawer.warnings.textRequired"));
    EXPECT_FALSE(page->isSubmitting());
    EXPECT_EQ(currentBar(), QString()) << "the fields say what is wrong";
    // A mail sent by mistake would take a moment to arrive; without this pause the count could be
    // read too early and pass wrongly.
    QTest::qWait(300);
    EXPECT_EQ(outbox().size(), mails);
}

TEST_F(ContactForms, EveryControlIsNamedAndReachedByTab)
{
    FeedbackPage* page = open<FeedbackPage>(Form::Feedback);
    ASSERT_NE(page, nullptr);
    // The list is in the expected tab order, which the loop below follows.
    QList<QWidget*> controls{page->titleField()->editor(), page->messageField()->editor(),
                             page->agreement()->checkBox(), page->submitButton()};
    page->titleField()->editor()->setFocus();
    for (qsizetype i = 0; i < controls.size(); ++i) {
        EXPECT_FALSE(controls[i]->accessibleName().isEmpty()) << i;
        // Each pass checks the focus first and presses Tab afterwards. The starting focus is
        // therefore checked as well, while the Tab after the submit button has no check.
        EXPECT_EQ(QApplication::focusWidget(), controls[i])
            << i << " " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

TEST_F(ContactForms, DraftsAreKeptAfterAPauseAndOnClosing)
{
    BugReportPage* page = open<BugReportPage>(Form::BugReport);
    ASSERT_NE(page, nullptr);
    enter(page->titleField(), QStringLiteral("Paused after typing"));
    EXPECT_FALSE(stored(QStringLiteral("draftBugReportTitle"))) << "nothing is written while the member types";
    // The draft is written after a pause in typing, so it is polled for; 3 seconds have to cover
    // that pause.
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("draftBugReportTitle")).has_value(); }, 3000));
    EXPECT_EQ(*stored(QStringLiteral("draftBugReportTitle")), QStringLiteral("Paused after typing"));

    // Leaving right after a keystroke keeps that keystroke too.
    enter(page->stepsField(), QStringLiteral("1. a\n2. b\n3. left at once"));
    // The title already has a stored draft, so the added "!" shows that closing wrote the new text
    // and didn't just leave the old one. No wait comes before pop(), so the pause can't have done
    // the saving.
    enter(page->titleField(), QStringLiteral("Paused after typing!"));
    router().pop();
    EXPECT_EQ(stored(QStringLiteral("draftBugReportSteps")), QStringLiteral("1. a\n2. b\n3. left at once"));
    EXPECT_EQ(stored(QStringLiteral("draftBugReportTitle")), QStringLiteral("Paused after typing!"));

    // A restart reads the same file; the form opens with the drafts.
    PreferenceStore reopened(services->preferences().filePath());
    // A second store on the same path has to load the file, so this proves the drafts reached the
    // disk and not just the memory of the first store.
    EXPECT_EQ(reopened.getString(QStringLiteral("draftBugReportSteps")), QStringLiteral("1. a\n2. b\n3. left at once"));
    router().pop();
    page = open<BugReportPage>(Form::BugReport);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleField()->text(), QStringLiteral("Paused after typing!"));
    EXPECT_EQ(page->stepsField()->text(), QStringLiteral("1. a\n2. b\n3. left at once"));
    EXPECT_EQ(page->expectedField()->text(), QString());
    EXPECT_EQ(page->titleField()->messageText(), QString()) << "a restored draft is not the member's typing";
}

TEST_F(ContactForms, EachMailFormKeepsItsOwnDrafts)
{
    const struct {
        Form form;
        const char* titleKey;
        const char* bodyKey;
    } cases[] = {{Form::Question, "draftQuestionTitle", "draftQuestionBody"},
                 {Form::Feedback, "draftFeedbackTitle", "draftFeedbackBody"},
                 {Form::General, "draftGeneralTitle", "draftGeneralBody"}};
    // The key's own name serves as the text. A draft saved under another form's key would then
    // show up as a wrong value, which equal texts would hide.
    for (const auto& c : cases) {
        auto* page = open<SupportMailPage>(c.form);
        ASSERT_NE(page, nullptr);
        enter(page->titleField(), QString::fromLatin1(c.titleKey));
        enter(page->messageField(), QString::fromLatin1(c.bodyKey) + QStringLiteral(" body"));
        router().pop();
        EXPECT_EQ(stored(QString::fromLatin1(c.titleKey)), QString::fromLatin1(c.titleKey));
        EXPECT_EQ(stored(QString::fromLatin1(c.bodyKey)), QString::fromLatin1(c.bodyKey) + QStringLiteral(" body"));
        page = open<SupportMailPage>(c.form);
        EXPECT_EQ(page->titleField()->text(), QString::fromLatin1(c.titleKey));
    }
}

TEST_F(ContactForms, SignedOutMembersAreAskedToSignInFirst)
{
    BugReportPage* page = open<BugReportPage>(Form::BugReport);
    ASSERT_NE(page, nullptr);
    fillBugReport(page);
    // Signing in elsewhere after the form opened does not open its gate.
    createMember(memberEmail);
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    ASSERT_EQ(currentBar(), i18n("sideDrawer.pleaseSignInFirst"));
    EXPECT_FALSE(page->isSubmitting());
    // Kept to compare by identity below: the same bar must still be there, not a new one with the
    // same words.
    MessageBar* bar = app->messageBars().current();
    // Waits longer than a bar is normally shown, so one that closes by itself would be gone by
    // now.
    QTest::qWait(MessageBars::defaultDisplayMs + 300);
    EXPECT_EQ(app->messageBars().current(), bar) << "the bar waits for the member";
    auto* action = bar->findChild<QPushButton*>();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), i18n("buttons.okGotIt"));
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_TRUE(arrivesAt(QStringLiteral("/sign-in-or-up")));
    // The button has two effects, opening the sign-in page and closing the bar, and each may take
    // a moment.
    EXPECT_TRUE(waitUntil([&] { return app->messageBars().current() == nullptr; }));
    EXPECT_FALSE(reportsPage().contains(QStringLiteral("Crash on start"))) << "no report was filed";
    EXPECT_TRUE(mailsTo(SupportMailbox::address()).isEmpty());
}

TEST_F(ContactForms, FeedbackWantsTheAgreementBeforeAnythingElse)
{
    FeedbackPage* page = open<FeedbackPage>(Form::Feedback);
    ASSERT_NE(page, nullptr);
    enter(page->titleField(), QStringLiteral("Lovely reading"));
    enter(page->messageField(), QStringLiteral("The stories are a joy to read."));
    // Two things are missing here, the tick and a signed-in member. The bar names just the first,
    // which fixes the order of the two checks.
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    EXPECT_EQ(currentBar(), i18n("sideDrawer.warnings.checkboxRequired")) << "also when nobody is signed in";

    // Ticking is kept at once: leaving straight away keeps it ticked.
    QTest::mouseClick(page->agreement()->checkBox(), Qt::LeftButton);
    ASSERT_TRUE(page->agreement()->isAccepted());
    // Nothing is waited for between the tick and the pop, unlike the text drafts, which are
    // written after a pause.
    router().pop();
    page = open<FeedbackPage>(Form::Feedback);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->agreement()->isAccepted());
    // The texts came back from their drafts and the box from its preference, so both earlier
    // checks pass and the sign-in check answers now.
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    EXPECT_EQ(currentBar(), i18n("sideDrawer.pleaseSignInFirst"));
}

// The words beside the box tick it as the box itself does, and untick it.
// Each form page starts in its first field.
TEST_F(ContactForms, EachFormStartsInItsFirstField)
{
    // ContactFormPage is the common base here, so one loop covers all four forms.
    for (const Form form : {Form::BugReport, Form::Question, Form::Feedback, Form::General}) {
        auto* page = open<ContactFormPage>(form);
        ASSERT_NE(page, nullptr);
        // Asking the page's window, not the application, finds the focused child even when the
        // window isn't the active one.
        EXPECT_TRUE(waitUntil([&] { return page->window()->focusWidget() == page->fields().first()->editor(); }))
            << int(form);
        router().pop();
    }
}

TEST_F(ContactForms, ClickingTheAgreementsWordsTicksItsBox)
{
    FeedbackPage* page = open<FeedbackPage>(Form::Feedback);
    ASSERT_NE(page, nullptr);
    ContributorAgreementRow* row = page->agreement();
    // The clicks below build on this start: the first ticks the box, the second unticks it, and
    // the right click must leave it unticked.
    ASSERT_FALSE(row->isAccepted());
    QTest::mouseClick(row->text(), Qt::LeftButton, {}, row->text()->rect().center());
    EXPECT_TRUE(row->isAccepted());
    EXPECT_TRUE(row->checkBox()->hasFocus());
    // Read without a wait, since the tick has to be stored at once. A missing key counts as not
    // ticked.
    EXPECT_TRUE(services->preferences().getBool(ContributorAgreementRow::preferenceKey).value_or(false));
    QTest::mouseClick(row->text(), Qt::LeftButton, {}, row->text()->rect().center());
    EXPECT_FALSE(row->isAccepted());
    QTest::mouseClick(row->text(), Qt::RightButton, {}, row->text()->rect().center());
    EXPECT_FALSE(row->isAccepted()) << "only the main button ticks";
}

TEST_F(ContactForms, ABugReportIsRecordedAndTheFormOpensEmptyNextTime)
{
    // The member has to be signed in before the form opens, because a form that opened signed out
    // keeps asking for a sign-in.
    signInMember();
    BugReportPage* page = open<BugReportPage>(Form::BugReport);
    ASSERT_NE(page, nullptr);
    fillBugReport(page);
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    // These three are read before the event loop runs again, so they see the form while its
    // request is still under way.
    EXPECT_TRUE(page->isSubmitting());
    EXPECT_FALSE(page->submitButton()->isEnabled());
    EXPECT_TRUE(page->submitButton()->isBusy());
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<ContactFormSelectorPage*>(router().currentPage()) != nullptr; },
                          20000));
    // The bar may show up after the form has closed, so it gets a wait of its own.
    EXPECT_TRUE(waitUntil([&] { return currentBar() == i18n("sideDrawer.contactSuccess"); }));

    const auto mails = mailsTo(SupportMailbox::address());
    // The verification mail went to the member's address, so the support mailbox holds exactly the
    // one mail for this report.
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].subject, QStringLiteral("[Bug report] Crash on start"));
    // The reply-to may carry a name beside the address; ofMailbox() takes out the address to
    // compare.
    EXPECT_EQ(backend::MailAddress::ofMailbox(mails[0].replyTo).value_or(QString()), memberEmail);
    EXPECT_TRUE(mails[0].body.contains(QStringLiteral("1. Open the app")));
    const QString reports = reportsPage();
    EXPECT_TRUE(reports.contains(QStringLiteral("Crash on start"))) << reports.left(2000).toStdString();

    // Closing a form normally saves its texts. Finding none of the five keys shows that a sent
    // report clears its drafts and that closing doesn't write them back.
    for (const char* key : {"draftBugReportTitle", "draftBugReportSteps", "draftBugReportExpectedResult",
                            "draftBugReportActualResult", "draftBugReportDeviceInfo"})
        EXPECT_FALSE(stored(QString::fromLatin1(key))) << key;
    page = open<BugReportPage>(Form::BugReport);
    ASSERT_NE(page, nullptr);
    for (FormTextField* field : page->fields())
        EXPECT_EQ(field->text(), QString()) << field->objectName().toStdString();
}

TEST_F(ContactForms, AReportTheServerDoesNotTakeLosesNothing)
{
    signInMember();
    BugReportPage* page = open<BugReportPage>(Form::BugReport);
    ASSERT_NE(page, nullptr);
    fillBugReport(page);
    // Stopped after signing in and filling the form, so the submission is the step that fails.
    services->embedded().stop();
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    // The form stays open on failure, so the end of submitting is the signal to wait for, not a
    // change of page.
    ASSERT_TRUE(waitUntil([&] { return !page->isSubmitting(); }, 20000));
    EXPECT_EQ(currentBar(), i18n("sideDrawer.bugReport.bugReportFormError"));
    EXPECT_EQ(router().currentPage(), page);
    EXPECT_TRUE(page->submitButton()->isEnabled());
    EXPECT_EQ(page->titleField()->text(), QStringLiteral("Crash on start"));
    // The device field was filled last, so its draft shows that the whole report is kept even
    // though sending failed.
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("draftBugReportDeviceInfo")).has_value(); }, 3000));

    // Once the server is back, the same report goes through.
    services->embedded().restart();
    // Uses the same page with nothing typed again, so the failed try must have left the form ready
    // for another.
    ASSERT_TRUE(submitAndReturn(page)) << currentBar().toStdString();
    EXPECT_TRUE(reportsPage().contains(QStringLiteral("Crash on start")));
}

TEST_F(ContactForms, MailFormsWriteToTheSupportMailboxWithTheMemberAsReplyTo)
{
    signInMember();
    const QString agreement = i18n("sideDrawer.contributorAgreementText");
    const struct {
        Form form;
        QString title;
        QString subject;
        bool withAgreement;
    } cases[] = {
        {Form::Question, QStringLiteral("How do I tag a member?"), QStringLiteral("[Question] How do I tag a member?"),
         false},
        {Form::Feedback, QStringLiteral("Lovely reading"), QStringLiteral("[Feedback] Lovely reading"), true},
        // The title goes into the subject exactly as typed.
        {Form::General, QStringLiteral("Hello  there,  team"), QStringLiteral("[General] Hello  there,  team"), false},
    };
    // The subject is the form's tag in brackets, a space and the title; the double spaces in the
    // last title must not be collapsed.
    for (const auto& c : cases) {
        auto* page = open<SupportMailPage>(c.form);
        ASSERT_NE(page, nullptr);
        enter(page->titleField(), c.title);
        enter(page->messageField(), QStringLiteral("A message long enough to send."));
        if (c.withAgreement)
            QTest::mouseClick(page->agreement()->checkBox(), Qt::LeftButton);
        ASSERT_TRUE(submitAndReturn(page)) << c.subject.toStdString() << " " << currentBar().toStdString();

        const auto mails = mailsTo(SupportMailbox::address());
        ASSERT_FALSE(mails.isEmpty());
        // Mails pile up over the passes and come oldest first, so the last one belongs to this
        // pass.
        const auto& mail = mails.last();
        EXPECT_EQ(mail.subject, c.subject);
        EXPECT_EQ(backend::MailAddress::ofMailbox(mail.replyTo).value_or(QString()), memberEmail);
        EXPECT_TRUE(mail.body.startsWith(QStringLiteral("A message long enough to send."))) << mail.body.toStdString();
        EXPECT_TRUE(mail.body.contains(QStringLiteral("\n\nReply To:\n") + memberName + QStringLiteral(" | ")
                                       + memberEmail))
            << mail.body.toStdString();
        EXPECT_FALSE(mail.body.contains(QStringLiteral("</br>"))) << "a plain-text mail carries no markup";
        // The agreement has to follow the message directly after a blank line. The next check
        // covers the whole body, so the other two forms can't carry the agreement in some other
        // place.
        EXPECT_EQ(mail.body.contains(QStringLiteral("send.\n\n") + agreement), c.withAgreement);
        EXPECT_EQ(mail.body.contains(agreement), c.withAgreement);
    }
    // Sent feedback unticks the agreement for the next one.
    EXPECT_FALSE(services->preferences().contains(ContributorAgreementRow::preferenceKey));
    auto* feedback = open<FeedbackPage>(Form::Feedback);
    ASSERT_NE(feedback, nullptr);
    EXPECT_FALSE(feedback->agreement()->isAccepted());
    EXPECT_EQ(feedback->titleField()->text(), QString());
}

// The service takes a reply-to address only once it is verified: an
// unverified member's questions, feedback and general messages always failed
// with "Please try again". They are told to verify first and taken there;
// their text stays, and bug reports keep working.
TEST_F(ContactForms, AnUnverifiedMemberIsAskedToVerifyBeforeMailingTheTeam)
{
    // signInMember() can't be used here because it also verifies the address; the rest of the
    // profile is set up by hand.
    const QString uid = createMember(memberEmail);  // signed in, not verified
    UserProfile profile;
    profile.id = uid;
    profile.username = QStringLiteral("ada");
    profile.displayName = memberName;
    UserProfilePreferences::saveToPreferences(profile);

    auto* page = open<SupportMailPage>(Form::Question);
    ASSERT_NE(page, nullptr);
    enter(page->titleField(), QStringLiteral("How do I tag a member?"));
    enter(page->messageField(), QStringLiteral("A message long enough to send."));
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    // The member is signed in and both texts are long enough, so the unverified address is the one
    // thing left to stop the mail.
    ASSERT_EQ(currentBar(), i18n("sideDrawer.verifyAddressFirst"));
    EXPECT_FALSE(page->isSubmitting());
    EXPECT_EQ(page->titleField()->text(), QStringLiteral("How do I tag a member?"));
    auto* action = app->messageBars().current()->findChild<QPushButton*>();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), i18n("auth.verifyEmail"));
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_TRUE(arrivesAt(QStringLiteral("/verify-email")));
    EXPECT_TRUE(mailsTo(SupportMailbox::address()).isEmpty());

    // open() goes back to home first, so it works from the verification page too. The same
    // unverified member can file a bug report.
    auto* report = open<BugReportPage>(Form::BugReport);
    ASSERT_NE(report, nullptr);
    fillBugReport(report);
    ASSERT_TRUE(submitAndReturn(report)) << currentBar().toStdString();
    EXPECT_TRUE(reportsPage().contains(QStringLiteral("Crash on start")));
}

// The server allows one message an hour per member here.
class ContactFormsRateLimited : private BackendVariables, public ContactForms {
protected:
    ContactFormsRateLimited()
        : BackendVariables({{"ORAVEL_MAILS_PER_HOUR", QByteArrayLiteral("1")}})
    {
    }
};

TEST_F(ContactFormsRateLimited, ASecondMessageIsRefusedAndNothingIsLost)
{
    // This also sends a verification mail, which must not use up the one message allowed; the
    // first submit below would fail otherwise.
    signInMember();
    auto* page = open<GeneralPage>(Form::General);
    ASSERT_NE(page, nullptr);
    enter(page->titleField(), QStringLiteral("First message"));
    enter(page->messageField(), QStringLiteral("The first one goes through."));
    // Uses up the allowance for this hour, so the next message is the one to be refused.
    ASSERT_TRUE(submitAndReturn(page));

    page = open<GeneralPage>(Form::General);
    ASSERT_NE(page, nullptr);
    enter(page->titleField(), QStringLiteral("Second message"));
    enter(page->messageField(), QStringLiteral("This one comes too soon."));
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->isSubmitting(); }, 15000));
    EXPECT_EQ(currentBar(), i18n("errors.tooManyAttempts"));
    EXPECT_TRUE(page->submitButton()->isEnabled()) << "the member may try again later";
    EXPECT_EQ(router().currentPage(), page);
    EXPECT_EQ(page->titleField()->text(), QStringLiteral("Second message"));
    // The refused text must also be in the drafts, so that closing the app now wouldn't lose it.
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("draftGeneralBody")).has_value(); }, 3000));
    EXPECT_EQ(stored(QStringLiteral("draftGeneralBody")), QStringLiteral("This one comes too soon."));
    // The one mail is the first message; the refused one left nothing in the mailbox.
    EXPECT_EQ(mailsTo(SupportMailbox::address()).size(), 1);
}

// A local stand-in for the issue tracker's API on a loopback port.
class TrackerStandIn {
public:
    TrackerStandIn()
    {
        // The two groups match the owner and the name of a repository, so any pair is accepted and
        // the test checks the path itself.
        server_.Post(R"(/repos/([^/]+)/([^/]+)/issues)", [this](const httplib::Request& request, httplib::Response& response) {
            // The handler runs on the server's side while the test reads from its own thread, so
            // both take the lock.
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
            response.status = 201;
            response.set_content(R"({"html_url":"https://tracker.example/team/app/issues/12","number":12})",
                                 "application/json");
        });
        // Binding before the thread starts makes the port known to url() as soon as the
        // constructor is done.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = oravel::testing::serveInBackground(server_);
    }
    ~TrackerStandIn()
    {
        // Stopping ends the serving loop so that join() can return. The thread has to be joined
        // before its member is destroyed, or the program would terminate.
        server_.stop();
        thread_.join();
    }
    QByteArray url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_).toUtf8(); }
    std::vector<httplib::Request> requests()
    {
        // Returns a copy made under the lock, so the test can go through it while the server may
        // still add requests.
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<httplib::Request> requests_;
};

// The order of the bases matters. The tracker comes first because the variables need its url(),
// and the backend comes last because it reads them at its start; destruction runs the other way,
// so the tracker outlives the backend. The tracker is a protected base because the test bodies,
// which are derived classes, call requests().
class ContactFormsWithTracker : protected TrackerStandIn, private BackendVariables, public ContactForms {
protected:
    ContactFormsWithTracker()
        : BackendVariables({{"ORAVEL_GITHUB_API_URL", url()},
                            {"ORAVEL_GITHUB_REPOSITORY", QByteArrayLiteral("team/app")},
                            {"ORAVEL_GITHUB_TOKEN", QByteArrayLiteral("tracker-token")}})
    {
    }
};

TEST_F(ContactFormsWithTracker, ABugReportIsFiledWithItsComposedDescription)
{
    signInMember();
    BugReportPage* page = open<BugReportPage>(Form::BugReport);
    ASSERT_NE(page, nullptr);
    fillBugReport(page);
    ASSERT_TRUE(submitAndReturn(page)) << currentBar().toStdString();

    const auto filed = requests();
    // One submit must make exactly one request, with no second try.
    ASSERT_EQ(filed.size(), 1u);
    // The path is built from the repository variable: "team/app" gives /repos/team/app/issues. The
    // token variable arrives as a bearer header.
    EXPECT_EQ(filed[0].path, "/repos/team/app/issues");
    EXPECT_EQ(filed[0].get_header_value("Authorization"), "Bearer tracker-token");
    const QJsonObject issue = QJsonDocument::fromJson(QByteArray::fromStdString(filed[0].body)).object();
    EXPECT_EQ(issue.value(QStringLiteral("title")).toString(), QStringLiteral("Crash on start"));
    // Compared as a whole, so the order of the sections, the space after the first four headings
    // and the blank lines at the end all count.
    EXPECT_EQ(issue.value(QStringLiteral("body")).toString(),
              QStringLiteral("**Steps To Reproduce**: \n1. Open the app\n2. Press home"
                             "\n\n**Expected Result**: \nThe home list shows up"
                             "\n\n**Actual Result**: \nThe window closes at once"
                             "\n\n**Device Info**: \nLaptop, Debian 13"
                             "\n\n**Reported By**:\nAda Writer | writer@example.org\n\n"));
    // This address comes from the tracker's answer, so seeing it on the reports page shows that
    // the backend read the reply and kept the link.
    EXPECT_TRUE(reportsPage().contains(QStringLiteral("tracker.example/team/app/issues/12")));
}

}  // namespace
