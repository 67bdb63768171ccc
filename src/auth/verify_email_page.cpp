/*
 * Keeps a member waiting until their address is verified, then moves them on. Two single-shot
 * timers drive the page: one starts a check, which arms the timer again if the address is still
 * unverified; the other allows a new mail after a pause. The constructor picks the course: home
 * without a member, the home tabs for a verified one, otherwise the waiting view, a mail and the
 * first check. The coroutines test a QPointer after a wait, since the page may close meanwhile,
 * and movedOn_ lets the step onward happen only once.
 */
#include "auth/verify_email_page.h"

#include "app/navigator.h"
#include "app/platform_services.h"
#include "app/routes.h"
#include "auth/auth_action_button.h"
#include "content/models/failure_message.h"
#include "helpers/fire_and_forget.h"
#include "helpers/message_bars.h"
#include "helpers/message_dialog.h"
#include "platform/backend/account_service.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/embedded_backend.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "platform/system/plugin_registry.h"
#include "platform/system/url_opener.h"
#include "theme/theme_tokens.h"
#include "theme/style_roles.h"
#include "user_profiles/models/member_session.h"
#include "user_profiles/models/user_profile_store.h"
#include "views/keyed_button.h"
#include "views/keyed_label.h"
#include "views/logo_mark.h"
#include "views/tabs.h"
#include "views/top_bar.h"

#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace oravel {

namespace {

constexpr int margin = 16;
constexpr int logoSize = 50;
constexpr int gap = 20;
constexpr int buttonHeight = 50;

NamedLogger& log()
{
    return NamedLogger::get(QStringLiteral("VerifyEmailPage"));
}

}  // namespace

VerifyEmailPage::VerifyEmailPage(QWidget* parent)
    : VerifyEmailPage(Timing{}, parent)
{
}

VerifyEmailPage::VerifyEmailPage(Timing timing, QWidget* parent)
    : PageScaffold(QStringLiteral("VerifyEmailPage"), parent)
    , timing_(timing)
    , checkTimer_(new QTimer(this))
    , resendTimer_(new QTimer(this))
{
    checkTimer_->setSingleShot(true);
    resendTimer_->setSingleShot(true);
    connect(checkTimer_, &QTimer::timeout, this, [this] { fireAndForget(this, check()); });
    connect(resendTimer_, &QTimer::timeout, this, [this] { setCanResend(true); });

    const auto& user = accountService().currentUser();
    if (!user) {
        // Every way here needs a member; without one there is nothing to verify.
        log().error(QStringLiteral("No signed-in member to verify."));
        QTimer::singleShot(0, this, [] { Navigator::go(Routes::home()); });
        return;
    }
    // Remembered so that check() can tell this member from another who signs in later.
    uid_ = user->uid;
    verified_ = user->emailVerified;
    if (verified_) {
        showHomeView();
        return;
    }
    auto* title = new KeyedLabel(i18nKey("auth.verifyEmail"));
    setTextRole(title, TextRole::TitleLarge);
    setTopBar(new TopBar(title));
    setBody(buildWaitingView());
    // Has to follow buildWaitingView(); earlier, the flag would change but there would be no
    // button to disable.
    setCanResend(false);
    fireAndForget(this, sendVerificationEmail());
    // The checks do not depend on the mail: the first comes one interval from now, 3 seconds by
    // default, even if sending fails.
    startChecking();
}

VerifyEmailPage::~VerifyEmailPage() = default;

bool VerifyEmailPage::isChecking() const
{
    // Covers both halves of the cycle, the pause before a check and the reload itself.
    return checkTimer_->isActive() || checkRunning_;
}

AuthActionButton* VerifyEmailPage::resendButton() const
{
    return resend_;
}

QPushButton* VerifyEmailPage::cancelButton() const
{
    return cancel_;
}

QWidget* VerifyEmailPage::buildWaitingView()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("verifyEmailBody"));
    auto* message = new KeyedLabel(i18nKey("auth.verificationEmailSent"), body);
    message->setObjectName(QStringLiteral("verificationEmailSent"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    setTextRole(message, TextRole::BodyLarge);

    resend_ = new AuthActionButton(
        i18nKey("auth.checkYourEmail"),
        [this] {
            // Backs up the disabled state of the button: sendVerificationEmail() clears the flag
            // before its first wait, so a repeated press finds it false.
            if (canResendEmail_)
                fireAndForget(this, sendVerificationEmail());
        },
        QStringLiteral("mail"), body);
    resend_->setObjectName(QStringLiteral("resendVerificationEmail"));

    cancel_ = new QPushButton(i18n("buttons.cancel"), body);
    cancel_->setObjectName(QStringLiteral("cancelVerification"));
    cancel_->setMinimumHeight(buttonHeight);
    cancel_->setAccessibleName(cancel_->text());
    setButtonRole(cancel_, ButtonRole::Text);
    connect(cancel_, &QPushButton::clicked, this, &VerifyEmailPage::cancel);

    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(0);
    // Together with the stretch at the end, this keeps the content vertically centred.
    column->addStretch(1);
    column->addSpacing(gap);
    column->addWidget(new LogoMark(logoSize, logoSize, body), 0, Qt::AlignHCenter);
    column->addSpacing(gap);
    column->addWidget(message);
    column->addSpacing(gap);
    // Without a hosted mail service the mail never leaves this computer: it
    // waits in the local mailbox, one click away.
    if (const auto* connection = PluginRegistry::global().find<BackendConnection>(); connection && connection->embedded()) {
        auto* where = new KeyedLabel(i18nKey("auth.mailGoesToLocalMailbox"), body);
        where->setObjectName(QStringLiteral("localMailboxNote"));
        where->setAlignment(Qt::AlignCenter);
        where->setWordWrap(true);
        setTextRole(where, TextRole::BodyMedium);
        // The connection is looked up again on each press instead of being captured, so the button
        // holds no pointer from the time the page was built.
        mailbox_ = new KeyedButton(i18nKey("auth.openLocalMailbox"), ButtonRole::Outlined, [] {
            if (const auto* connection = PluginRegistry::global().find<BackendConnection>(); connection && connection->embedded())
                UrlOpener::openWithRegistered(connection->embedded()->mailboxUrl());
        });
        mailbox_->setObjectName(QStringLiteral("openLocalMailbox"));
        column->addWidget(where);
        column->addSpacing(Spacing::sm);
        column->addWidget(mailbox_, 0, Qt::AlignHCenter);
        column->addSpacing(gap);
    }
    column->addWidget(resend_);
    column->addSpacing(Spacing::sm);
    column->addWidget(cancel_);
    column->addStretch(1);
    return body;
}

void VerifyEmailPage::showHomeView()
{
    // From moveOn() this removes the title bar of the waiting view; from the constructor there is
    // none yet.
    setTopBar(nullptr);
    setBody(new Tabs(Tabs::Tab::Posts));
}

void VerifyEmailPage::setCanResend(bool can)
{
    canResendEmail_ = can;
    // The resend timer may fire when the waiting view has already gone; the QPointer is then null
    // and only the flag changes.
    if (!resend_)
        return;
    resend_->setEnabled(can);
    resend_->setLabel(can ? i18nKey("auth.resendVerificationEmail") : i18nKey("auth.checkYourEmail"));
}

void VerifyEmailPage::changeEvent(QEvent* event)
{
    // The cancel button is a plain QPushButton holding text already translated, so it has to be
    // given new text here. It is null when the waiting view was not built.
    if (event->type() == QEvent::LanguageChange && cancel_) {
        cancel_->setText(i18n("buttons.cancel"));
        cancel_->setAccessibleName(cancel_->text());
    }
    PageScaffold::changeEvent(event);
}

QCoro::Task<> VerifyEmailPage::sendVerificationEmail()
{
    QPointer<VerifyEmailPage> self(this);
    // Done before the wait, so that the button cannot start a second mail while the first is on
    // its way.
    setCanResend(false);
    log().info(QStringLiteral("Calling sendEmailVerification which will send an email to the user."));
    try {
        co_await accountService().sendEmailVerification();
        if (self)
            MessageBars::of(this).showSuccess(i18n("auth.verificationEmailSent"));
    } catch (const std::exception& failure) {
        log().error(FailureMessage::forLog(failure));
        if (self)
            openMessageDialog(this, FailureMessage::of(failure));
    }
    if (!self)
        co_return;
    log().info(QStringLiteral("Disabling Resend Email button and starting timer to re-enable it later."));
    setCanResend(false);
    // Reached after success and failure alike, so a failed mail also has to wait out the pause, 30
    // seconds by default, before another try.
    resendTimer_->start(timing_.resendPauseMs);
}

void VerifyEmailPage::cancel()
{
    // Stops only a check that has not begun. One already waiting for its reload ends in check(),
    // where the member is compared with uid_.
    checkTimer_->stop();
    // Signed out before the first wait: a check still on its way finds nobody.
    fireAndForget(nullptr, MemberSession::leave());
    Navigator::go(Routes::home());
}

void VerifyEmailPage::startChecking()
{
    scheduleCheck();
}

void VerifyEmailPage::scheduleCheck()
{
    // One check at a time: the next is timed from the end of the last, so a
    // slow reload never overlaps another.
    if (!verified_ && !movedOn_)
        checkTimer_->start(timing_.checkIntervalMs);
}

QCoro::Task<> VerifyEmailPage::check()
{
    // Keeps to one reload at a time and starts none once the member is moving on.
    if (checkRunning_ || movedOn_)
        co_return;
    QPointer<VerifyEmailPage> self(this);
    checkRunning_ = true;
    try {
        co_await accountService().reload();
    } catch (const std::exception& failure) {
        // The next check tries again.
        log().warning(FailureMessage::forLog(failure));
    }
    if (!self)
        co_return;
    // A failed reload arrives here too, so the flag is cleared on both paths; left set, it would
    // block later checks.
    checkRunning_ = false;
    const auto& user = accountService().currentUser();
    // The member signed out (or someone else signed in) meanwhile: nothing to move on with.
    if (!user || user->uid != uid_)
        co_return;
    verified_ = user->emailVerified;
    if (!verified_) {
        // The only place that keeps the cycle going. The return above, for a changed member, and a
        // verified address both end it.
        scheduleCheck();
        co_return;
    }
    co_await moveOn();
}

QCoro::Task<> VerifyEmailPage::moveOn()
{
    if (movedOn_)
        co_return;
    // Set before the wait, so that a second call during it returns at the test above, and
    // scheduleCheck() no longer arms the timer.
    movedOn_ = true;
    checkTimer_->stop();
    QPointer<VerifyEmailPage> self(this);
    std::optional<UserProfile> profile;
    try {
        profile = co_await UserProfileStore::get(uid_);
    } catch (const std::exception& failure) {
        log().error(FailureMessage::forLog(failure));
    }
    if (!self)
        co_return;
    // Empty both when there is no profile and when reading it failed; either way the member gets
    // the home tabs in this page instead of being left waiting.
    if (!profile) {
        showHomeView();
        co_return;
    }
    // A profile without a username has to get one before the member is taken to it.
    if (!profile->username) {
        Navigator::go(Routes::chooseUsername());
        co_return;
    }
    // The waiting page is done with: the profile goes on top of home, so
    // nothing under it still waits, and going back leaves for home.
    Navigator::go(Routes::home());
    Navigator::push(Routes::privateProfile());
}

}  // namespace oravel
