/*
 * Creates an account from the typed e-mail and password, then goes on to the verification page.
 * submit() starts a coroutine that waits for the account and tests a QPointer before it touches
 * the form again. A failure goes to the form while it lives and to the log otherwise.
 */
#include "auth/signup.h"

#include "app/navigator.h"
#include "app/platform_services.h"
#include "app/routes.h"
#include "auth/email_field.h"
#include "auth/models/account_entry.h"
#include "auth/password_field.h"
#include "helpers/fire_and_forget.h"
#include "platform/backend/account_service.h"
#include "platform/log/named_logger.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace oravel {

namespace {

NamedLogger& log()
{
    return NamedLogger::get(QStringLiteral("SignupWidget"));
}

}  // namespace

Signup::Signup(std::function<void()> toggle, QWidget* parent)
    : CredentialForm({i18nKey("auth.signup"), i18nKey("auth.alreadyHaveAccount?"), i18nKey("auth.signin"), true},
                     std::move(toggle), parent)
{
    setObjectName(QStringLiteral("Signup"));
    if (accountService().currentUser()) {
        log().info(QStringLiteral("User has signed up!"));
        // Deferred to the next event-loop turn, so that navigation does not start inside the
        // constructor.
        QTimer::singleShot(0, this, [] { Navigator::go(Routes::verifyEmail()); });
    }
}

// The base class is destroyed after this body, so its fields can still be reached here.
Signup::~Signup()
{
    // The typed password does not outlive the form.
    passwordField()->edit()->clear();
    emailField()->edit()->clear();
}

void Signup::submit()
{
    if (isBusy() || !validate())
        return;
    beginWork(/*closableByTapOutside=*/true);
    fireAndForget(this, signUp());
}

QCoro::Task<> Signup::signUp()
{
    QPointer<Signup> self(this);
    // Copies are needed because the destructor clears both edits, and the wait may outlast the
    // form.
    const QString email = emailField()->text();
    const QString password = passwordField()->text();
    try {
        co_await AccountEntry::signUp(email, password);
        if (!self)
            co_return;
        endWork();
        Navigator::go(Routes::verifyEmail());
    } catch (const std::exception& failure) {
        if (!self) {
            log().error(QString::fromUtf8(failure.what()));
            co_return;
        }
        reportFailure(log(), failure);
    }
}

}  // namespace oravel
