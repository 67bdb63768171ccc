/*
 * Lays out the shared form and keeps the busy state around the work a subclass does in submit().
 * The button and Enter in the password field both lead to submit(), for which validate(),
 * beginWork(), endWork() and reportFailure() are the building blocks. beginWork() sets busy_ and
 * progress_ together, and endWork() resets both, so work once begun has to finish through
 * endWork() or reportFailure(), or the form stays busy.
 */
#include "auth/credential_form.h"

#include "auth/alt_auth_action.h"
#include "auth/auth_action_button.h"
#include "auth/auth_header.h"
#include "auth/email_field.h"
#include "auth/forgot_password_link.h"
#include "auth/link_button.h"
#include "auth/password_field.h"
#include "auth/terms_of_service_notice.h"
#include "content/models/failure_message.h"
#include "helpers/message_bars.h"
#include "helpers/progress_dialog.h"
#include "platform/log/named_logger.h"
#include "theme/theme_tokens.h"
#include "views/overlay_layer.h"
#include "views/overlay_stack.h"

#include <QLineEdit>
#include <QToolButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravel {

namespace {

constexpr int margin = 20;
constexpr int fieldGap = 20;
constexpr int buttonGap = 60;

}  // namespace

// The button's lambda calls the virtual submit() only on a press, after construction, so it
// reaches the subclass's version.
CredentialForm::CredentialForm(const Texts& texts, std::function<void()> toggle, QWidget* parent)
    : QWidget(parent)
    , email_(new EmailField)
    , password_(new PasswordField)
    , button_(new AuthActionButton(texts.title, [this] { submit(); }))
    , alt_(new AltAuthAction(texts.prompt, texts.otherForm, std::move(toggle)))
    , forgot_(new ForgotPasswordLink)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("credentialFormContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(0);
    column->addWidget(new AuthHeader(texts.title));
    column->addWidget(alt_);
    column->addSpacing(fieldGap);
    column->addWidget(email_);
    column->addSpacing(fieldGap);
    column->addWidget(password_);
    column->addSpacing(buttonGap);
    column->addWidget(button_);
    column->addSpacing(Spacing::sm);
    column->addWidget(forgot_);
    // Set after the link has joined the column: making a widget visible while it has no parent
    // would open it as a window of its own.
    forgot_->setVisible(texts.withForgotPassword);
    // The link gets a function instead of a text, so it reads the address as it stands when it is
    // pressed.
    forgot_->setAddress([this] { return email_->text().trimmed(); });
    if (texts.withTerms)
        column->addWidget(new TermsOfServiceNotice);
    column->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // Enter in the address moves on to the password; Enter there runs the form.
    connect(email_->edit(), &QLineEdit::returnPressed, password_->edit(), qOverload<>(&QWidget::setFocus));
    connect(password_, &PasswordField::finished, this, [this] { submit(); });
    // Tab order can only be set between widgets of one window, so these calls come after the
    // column has been put together. They lead from the link to the other form through address,
    // password and visibility toggle to the button.
    setTabOrder(alt_->action(), email_->edit());
    setTabOrder(email_->edit(), password_->edit());
    setTabOrder(password_->edit(), password_->visibilityToggle());
    setTabOrder(password_->visibilityToggle(), button_);
}

bool CredentialForm::validate()
{
    // Both checks run before the results are combined; a direct && would skip the password's
    // message whenever the address fails.
    const bool emailValid = email_->validate();
    const bool passwordValid = password_->validate();
    return emailValid && passwordValid;
}

void CredentialForm::beginWork(bool closableByTapOutside)
{
    busy_ = true;
    progress_ = buildProgressIndicator(this);
    if (progress_)
        progress_->setDismissOnTapOutside(closableByTapOutside);
}

void CredentialForm::endWork()
{
    busy_ = false;
    // Only the dialog this form opened: if the member already closed it, the
    // page under it must stay.
    if (progress_ && !progress_->isFinished())
        progress_->finish();
    progress_.clear();
}

// Ends the work as well. A further endWork() after it finds progress_ empty and changes nothing.
void CredentialForm::reportFailure(NamedLogger& log, const std::exception& failure)
{
    log.error(FailureMessage::forLog(failure));
    MessageBars::of(this).showFailure(FailureMessage::of(failure));
    endWork();
}

}  // namespace oravel
