/*
 * Turns a title and a message into one plain text mail to the support mailbox. The constructor
 * describes both fields to the base form and adds an agreement row where the setup asks for one.
 * readyToSend() refuses while that row is unticked, and send() joins prefix and title into the
 * subject and takes the text from body().
 */
#include "side_drawer/pages/support_mail_page.h"

#include "constants/support_mailbox.h"
#include "helpers/call_send_mail.h"
#include "helpers/message_bars.h"
#include "platform/l10n/localization.h"
#include "side_drawer/pages/contributor_agreement_row.h"

namespace oravel {

namespace {

constexpr int checkboxBarMs = 6000;

// The order matters: titleField() reads field 0 and messageField() field 1, so swapping the
// entries would mail the message as the subject.
QList<ContactFormPage::Field> mailFields(const SupportMailPage::Setup& setup)
{
    return {
        {{setup.texts.titleLabel, setup.texts.titleHelper, LengthRule::title(), FormTextField::Lines::One,
          QStringLiteral("edit")},
         setup.titleDraftKey, QStringLiteral("mailTitle")},
        {{setup.texts.messageLabel, setup.texts.messageHelper, LengthRule::longText(), FormTextField::Lines::Several,
          QStringLiteral("question_answer")},
         setup.messageDraftKey, QStringLiteral("mailMessage")},
    };
}

}  // namespace

SupportMailPage::SupportMailPage(const Setup& setup, QWidget* parent)
    : ContactFormPage(setup.name, setup.texts.pageTitle, mailFields(setup),
                      {setup.name, QStringLiteral("Cloud function supportEmail was called succesfully."),
                       QStringLiteral("Cloud function supportEmail failed:\n "), i18nKey("sideDrawer.somethingWentWrong")},
                      parent)
    , subjectPrefix_(setup.subjectPrefix)
{
    if (setup.withAgreement) {
        agreement_ = new ContributorAgreementRow(preferences());
        addRow(agreement_);
    }
}

bool SupportMailPage::readyToSend()
{
    // A form without the row has nothing to accept and passes.
    if (!agreement_ || agreement_->isAccepted())
        return true;
    MessageBars::of(this).showPlain(i18n("sideDrawer.warnings.checkboxRequired"), checkboxBarMs);
    return false;
}

// The sender is taken by value, so the coroutine keeps its own copy while it waits; a reference
// could dangle by then.
QCoro::Task<> SupportMailPage::send(Sender sender)
{
    // Everything is read before waiting: the page may close meanwhile.
    co_await callSendMail(SupportMailbox::address(), sender.email, subjectPrefix_ + titleField()->text(),
                          body(sender));
}

QStringList SupportMailPage::extraKeys() const
{
    return agreement_ ? QStringList{ContributorAgreementRow::preferenceKey} : QStringList{};
}

// Only the row's presence is tested here, not its tick: readyToSend() is what ties the two
// together. A message "Hi" with the agreement gives "Hi", a blank line, the agreement text, a
// blank line, "Reply To:" and the signature.
QString SupportMailPage::body(const Sender& sender) const
{
    QString text = messageField()->text();
    if (agreement_)
        text += QStringLiteral("\n\n") + i18n("sideDrawer.contributorAgreementText");
    // The mail is plain text: its line breaks are new lines, not markup.
    return text + QStringLiteral("\n\nReply To:\n") + sender.signature() + QStringLiteral("\n");
}

}  // namespace oravel
