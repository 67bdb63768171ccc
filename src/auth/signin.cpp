/*
 * Signs a member in through a coroutine started by submit(): the account sign-in comes first, then
 * the check for a deleted account, then routing by the account's state. The form may be destroyed
 * during a wait, so a QPointer to it is tested before the form is touched again. A deletion too
 * old to undo leaves the flow through an exception type of its own, which keeps it apart from the
 * failures handed to reportFailure().
 */
#include "auth/signin.h"

#include "app/navigator.h"
#include "app/platform_services.h"
#include "app/routes.h"
#include "auth/email_field.h"
#include "auth/models/account_entry.h"
#include "auth/password_field.h"
#include "content/models/store_operation_error.h"
#include "helpers/fire_and_forget.h"
#include "helpers/message_bars.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "user_profiles/models/member_session.h"
#include "user_profiles/models/user_profile_preferences.h"

#include <QPointer>
#include <QTimer>

namespace oravel {

namespace {

NamedLogger& log()
{
    return NamedLogger::get(QStringLiteral("SigninWidget"));
}

// The refusal of an account deleted too long ago; its message bar has been shown already.
class AccountDeletedRefusal : public std::runtime_error {
public:
    AccountDeletedRefusal()
        : std::runtime_error("Account deleted")
    {
    }
};

}  // namespace

Signin::Signin(std::function<void()> toggle, QWidget* parent)
    : CredentialForm({i18nKey("auth.signin"), i18nKey("auth.dontHaveAccount?"), i18nKey("auth.signup"), false, true},
                     std::move(toggle), parent)
    , clock_([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("Signin"));
    if (accountService().currentUser()) {
        log().info(QStringLiteral("User is already signed in!"));
        // Not while the router is still building this page.
        QTimer::singleShot(0, this, [] { Navigator::go(Routes::home()); });
    }
}

void Signin::submit()
{
    if (isBusy() || !validate())
        return;
    beginWork(/*closableByTapOutside=*/false);
    fireAndForget(this, signIn());
}

QCoro::Task<> Signin::signIn()
{
    QPointer<Signin> self(this);
    // Both texts are copied before the first wait, since the fields go away with the form.
    const QString email = emailField()->text();
    const QString password = passwordField()->text();
    try {
        const UserProfile profile = co_await AccountEntry::signIn(email, password);
        if (!self)
            co_return;
        // Throws AccountDeletedRefusal for an account that cannot be restored, which skips the
        // routing below.
        co_await handleDeletedAccounts();
        if (!self)
            co_return;
        // Asked for only now, because the session may have ended during the waits above.
        const auto& user = accountService().currentUser();
        if (!user)
            throw StoreOperationError(i18n("errors.sessionExpired"));
        endWork();
        const AccountEntry::NextStep next = AccountEntry::nextStep(user->emailVerified, profile);
        if (next.push)
            Navigator::push(next.location);
        else
            Navigator::go(next.location);
    } catch (const AccountDeletedRefusal&) {
        // This handler has to stand before the one for std::exception, from which
        // AccountDeletedRefusal derives.
        log().error(QStringLiteral("Account deleted"));
        if (!self)
            co_return;
        endWork();
        Navigator::backOrHome();
    } catch (const std::exception& failure) {
        // With the form gone there is nothing to report on, so the failure is only logged.
        if (!self) {
            log().error(QString::fromUtf8(failure.what()));
            co_return;
        }
        reportFailure(log(), failure);
    }
}

QCoro::Task<> Signin::handleDeletedAccounts()
{
    // No kept profile is treated like one that is not deleted: sign-in simply goes on.
    const std::optional<UserProfile> kept = UserProfilePreferences::profile();
    if (!kept || !AccountEntry::isDeleted(*kept))
        co_return;
    QPointer<Signin> self(this);
    if (!AccountEntry::isRestorable(*kept, clock_())) {
        co_await MemberSession::leave();
        if (self)
            MessageBars::of(this).showPlain(i18n("auth.accountDeleted"));
        // Thrown even when the form has gone, so that signIn() still logs the refusal.
        throw AccountDeletedRefusal();
    }
    co_await AccountEntry::restore(kept->id);
    if (self)
        MessageBars::of(this).showSuccess(i18n("auth.accountRestored"));
    // Needs nothing from the form, hence no test of self before it.
    co_await AccountEntry::sendRestoredMail();
}

}  // namespace oravel
