/*
 * Takes an address, has the account service mail a reset and goes home once that succeeds. The
 * button and Enter in the field both start resetPassword(), a coroutine that covers the whole run
 * from the check to the final message. busy_ keeps a second run from starting while one is
 * waiting, and progress_ points at the dialog of the current run. After a failure the page stays
 * with the typed address, ready for another try.
 */
#include "auth/forgot_password_page.h"

#include "app/navigator.h"
#include "app/platform_services.h"
#include "app/routes.h"
#include "auth/auth_action_button.h"
#include "auth/email_field.h"
#include "content/models/failure_message.h"
#include "helpers/fire_and_forget.h"
#include "helpers/message_bars.h"
#include "helpers/progress_dialog.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "theme/style_roles.h"
#include "views/keyed_label.h"
#include "views/logo_mark.h"
#include "views/overlay_layer.h"
#include "views/top_bar.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravel {

namespace {

constexpr int margin = 20;
constexpr int logoSize = 50;
constexpr int gap = 20;
constexpr int buttonGap = 60;

NamedLogger& log()
{
    return NamedLogger::get(QStringLiteral("ForgotPasswordPage"));
}

}  // namespace

ForgotPasswordPage::ForgotPasswordPage(const QString& email, QWidget* parent)
    : PageScaffold(QStringLiteral("ForgotPasswordPage"), parent)
    , email_(new EmailField(/*withIcon=*/false))
    , button_(new AuthActionButton(i18nKey("auth.resetPassword"), [this] { fireAndForget(this, resetPassword()); },
                                   QStringLiteral("mail")))
{
    auto* title = new KeyedLabel(i18nKey("auth.forgotPassword"));
    setTextRole(title, TextRole::TitleLarge);
    setTopBar(new TopBar(title));

    auto* heading = new KeyedLabel(i18nKey("auth.forgotPassword"));
    setTextRole(heading, TextRole::HeadlineSmall);
    auto* explanation = new KeyedLabel(i18nKey("auth.enterEmail"));
    explanation->setWordWrap(true);
    setTextRole(explanation, TextRole::BodyMedium);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("forgotPasswordContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(0);
    column->addSpacing(gap);
    column->addWidget(new LogoMark(logoSize, logoSize), 0, Qt::AlignLeading);
    column->addSpacing(gap);
    column->addWidget(heading);
    column->addSpacing(gap);
    column->addWidget(explanation);
    column->addSpacing(gap);
    column->addWidget(email_);
    column->addSpacing(buttonGap);
    column->addWidget(button_);
    column->addSpacing(gap);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    setBody(scroll);

    connect(email_->edit(), &QLineEdit::returnPressed, this, [this] { fireAndForget(this, resetPassword()); });
    // Goes through the field's whitespace filter but does not validate, so a page opened without
    // an address shows no message yet.
    email_->setText(email);
    setFirstField(email_->edit());
}

QCoro::Task<> ForgotPasswordPage::resetPassword()
{
    // busy_ is tested first, so a press during a run leaves the field and its message alone.
    if (busy_ || !email_->validate())
        co_return;
    // Copied before the wait, so later typing in the field cannot change which address is used.
    const QString email = email_->text().trimmed();
    // The page can be destroyed while the coroutine waits. This guarded pointer then turns null,
    // and no member may be touched after the wait until it has been tested.
    QPointer<ForgotPasswordPage> self(this);
    busy_ = true;
    progress_ = buildProgressIndicator(this);
    try {
        co_await accountService().sendPasswordReset(email);
        if (!self)
            co_return;
        busy_ = false;
        closeProgress();
        MessageBars::of(this).showSuccess(i18n("auth.resetEmailSent"));
        // Nothing touches the page after this call, which matters if the navigation destroys it.
        Navigator::go(Routes::home());
    } catch (const std::exception& failure) {
        // Logged before the test of self and without using a member, so the failure is recorded
        // even when the page is gone.
        log().error(FailureMessage::forLog(failure));
        if (!self)
            co_return;
        busy_ = false;
        MessageBars::of(this).showFailure(FailureMessage::of(failure));
        closeProgress();
    }
}

void ForgotPasswordPage::closeProgress()
{
    // The dialog may already be finished or destroyed by now; the guarded pointer covers the
    // second case, and finish() is not called twice.
    if (progress_ && !progress_->isFinished())
        progress_->finish();
    progress_.clear();
}

}  // namespace oravel
