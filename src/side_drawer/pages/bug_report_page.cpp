/*
 * Supplies the bug report's fields, texts and sending to the shared contact form, which does the
 * validating, draft keeping and reporting. On submit the base calls send(), which joins four of
 * the fields and the signature into one Markdown body and passes it on with the title. A failure
 * in the call travels back to the base as an exception.
 */
#include "side_drawer/pages/bug_report_page.h"

#include "helpers/call_create_github_issue.h"

namespace oravel {

namespace {

// The order matters: the page's accessors find a field by its position, so stepsField() is the
// second entry. Moving or inserting an entry means changing those indexes too. The draft key is
// what a stored draft is found by; with a changed key, text already kept under the old one would
// no longer be restored.
QList<ContactFormPage::Field> bugReportFields()
{
    using Lines = FormTextField::Lines;
    return {
        {{i18nKey("sideDrawer.bugReport.title"), i18nKey("sideDrawer.bugReport.titleHelper"), LengthRule::title()},
         QStringLiteral("draftBugReportTitle"), QStringLiteral("bugReportTitle")},
        {{i18nKey("sideDrawer.bugReport.steps"), i18nKey("sideDrawer.bugReport.stepsHelper"), LengthRule::longText(),
          Lines::Several, {}, QStringLiteral("1. ... \n2. ... \n3. ..."), 4},
         QStringLiteral("draftBugReportSteps"), QStringLiteral("bugReportSteps")},
        {{i18nKey("sideDrawer.bugReport.expected"), i18nKey("sideDrawer.bugReport.expectedHelper"),
          LengthRule::longText(), Lines::Several},
         QStringLiteral("draftBugReportExpectedResult"), QStringLiteral("bugReportExpected")},
        {{i18nKey("sideDrawer.bugReport.actual"), i18nKey("sideDrawer.bugReport.actualHelper"), LengthRule::longText(),
          Lines::Several},
         QStringLiteral("draftBugReportActualResult"), QStringLiteral("bugReportActual")},
        {{i18nKey("sideDrawer.bugReport.deviceInfo"), i18nKey("sideDrawer.bugReport.deviceInfoHelper"),
          LengthRule::deviceText(), Lines::Several},
         QStringLiteral("draftBugReportDeviceInfo"), QStringLiteral("bugReportDevice")},
    };
}

}  // namespace

// The outcome's texts are, in order, the logger's name, the success line, the start of the failure
// line and the message for the member. The failure is appended directly to the third, hence its
// trailing line break and space.
BugReportPage::BugReportPage(QWidget* parent)
    : ContactFormPage(QStringLiteral("BugReportPage"), i18nKey("sideDrawer.bugReport.submitBugReport"),
                      bugReportFields(),
                      {QStringLiteral("BugReportPage"), QStringLiteral("Bug report submitted successfully"),
                       QStringLiteral("Cloud function createGitHubIssue failed:\n "),
                       i18nKey("sideDrawer.bugReport.bugReportFormError")},
                      parent)
{
}

// The sender is taken by value, so the coroutine owns its copy while it is suspended. Nothing is
// caught here: submit() needs the exception to keep the form open and the drafts stored.
QCoro::Task<> BugReportPage::send(Sender sender)
{
    // Everything is read before waiting: the page may close meanwhile.
    co_await callCreateGitHubIssue(titleField()->text(), description(sender));
}

// The blank line before each later heading starts a new Markdown paragraph; without it the heading
// would run on from the text typed above.
QString BugReportPage::description(const Sender& sender) const
{
    // Bold headings, for the tracker's Markdown.
    return QStringLiteral("**Steps To Reproduce**: \n") + stepsField()->text()
        + QStringLiteral("\n\n**Expected Result**: \n") + expectedField()->text()
        + QStringLiteral("\n\n**Actual Result**: \n") + actualField()->text()
        + QStringLiteral("\n\n**Device Info**: \n") + deviceField()->text()
        + QStringLiteral("\n\n**Reported By**:\n") + sender.signature() + QStringLiteral("\n\n");
}

}  // namespace oravel
