/*
 * Sorts a caught exception by its dynamic type and answers from there: a StoreOperationError
 * brings its own message, a ClientError is judged by its offline state and code, and anything else
 * gets a general answer. Callers must pass the exception as caught by reference, since a copy
 * sliced to std::exception would lose the type these casts look for.
 */
#include "content/models/failure_message.h"

#include "content/models/store_operation_error.h"
#include "platform/backend/client_error.h"
#include "platform/l10n/localization.h"

namespace oravel {

namespace {

using Code = ClientError::Code;

QString forBackend(const ClientError& error)
{
    // Tested before the code, so an offline failure gets the connection text whatever code it
    // carries.
    if (error.isOffline())
        return i18n("general.checkInternet");
    switch (error.code()) {
    // A wrong password and an unknown user share one text, so this message does not reveal which
    // of the two it was.
    case Code::WrongPassword:
    case Code::UserNotFound:
    case Code::InvalidCredential:
        return i18n("errors.wrongCredentials");
    case Code::EmailAlreadyInUse: return i18n("errors.emailInUse");
    case Code::WeakPassword: return i18n("errors.weakPassword");
    case Code::InvalidEmail: return i18n("auth.warnings.emailAddressInvalid");
    case Code::MissingPassword: return i18n("auth.warnings.passwordRequired");
    case Code::UserDisabled: return i18n("errors.accountDisabled");
    case Code::TooManyRequests:
    case Code::ResourceExhausted:
        return i18n("errors.tooManyAttempts");
    case Code::RequiresRecentLogin: return i18n("auth.requiresRecentSignin");
    case Code::InvalidUserToken:
    case Code::UserTokenExpired:
    case Code::Unauthenticated:
    case Code::NoCurrentUser:
        return i18n("errors.sessionExpired");
    case Code::PermissionDenied: return i18n("errors.permissionDenied");
    case Code::InvalidActionCode:
    case Code::ExpiredActionCode:
        return i18n("errors.linkExpired");
    // Codes without a case end here. Because of this default, compilers do not normally warn about
    // an unhandled new code.
    default: return i18n("general.somethingWentWrong");
    }
}

}  // namespace

QString FailureMessage::of(const std::exception& failure)
{
    if (const auto* record = dynamic_cast<const StoreOperationError*>(&failure))
        return record->message();
    if (const auto* backend = dynamic_cast<const ClientError*>(&failure))
        return forBackend(*backend);
    return i18n("general.somethingWentWrong");
}

QString FailureMessage::forLog(const std::exception& failure)
{
    // A StoreOperationError is not singled out here, so the log gets its what() rather than the
    // message shown to the member.
    if (const auto* backend = dynamic_cast<const ClientError*>(&failure))
        return backend->describe();
    return QString::fromUtf8(failure.what());
}

bool FailureMessage::needsRecentSignIn(const std::exception& failure)
{
    const auto* backend = dynamic_cast<const ClientError*>(&failure);
    // Offline failures are excluded first, as in forBackend, so the question and the displayed
    // text agree.
    return backend && !backend->isOffline() && backend->code() == Code::RequiresRecentLogin;
}

bool FailureMessage::isOffline(const std::exception& failure)
{
    const auto* backend = dynamic_cast<const ClientError*>(&failure);
    return backend && backend->isOffline();
}

bool FailureMessage::isRateLimited(const std::exception& failure)
{
    const auto* backend = dynamic_cast<const ClientError*>(&failure);
    // These are the two codes forBackend answers with errors.tooManyAttempts; keep both places in
    // step.
    return backend && !backend->isOffline()
        && (backend->code() == Code::ResourceExhausted || backend->code() == Code::TooManyRequests);
}

}  // namespace oravel
