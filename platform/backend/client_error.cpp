/*
 * Builds and translates the backend failures that the services throw. Store failures arrive
 * through fromCore(), which maps each core status to a code, and account answers pass through
 * forAccountCall(), which looks up the protocol code at the front of the message. Both produce a
 * ClientError that keeps the full message text. codeName() and describe() then turn the result
 * into stable names, with the offline flag taking precedence over the code.
 */
#include "platform/backend/client_error.h"

#include "core/error.h"

#include <QHash>

namespace oravel {

using Code = ClientError::Code;

namespace {

// Ok has no failure to describe, so an error that carries it becomes Unknown. The switch has no
// default, which lets a compiler that checks enum switches point out a status added later.
Code fromStatus(core::StatusCode status)
{
    switch (status) {
    case core::StatusCode::Ok:
    case core::StatusCode::Unknown: return Code::Unknown;
    case core::StatusCode::Cancelled: return Code::Cancelled;
    case core::StatusCode::InvalidArgument: return Code::InvalidArgument;
    case core::StatusCode::DeadlineExceeded: return Code::DeadlineExceeded;
    case core::StatusCode::NotFound: return Code::NotFound;
    case core::StatusCode::AlreadyExists: return Code::AlreadyExists;
    case core::StatusCode::PermissionDenied: return Code::PermissionDenied;
    case core::StatusCode::ResourceExhausted: return Code::ResourceExhausted;
    case core::StatusCode::FailedPrecondition: return Code::FailedPrecondition;
    case core::StatusCode::Aborted: return Code::Aborted;
    case core::StatusCode::OutOfRange: return Code::OutOfRange;
    case core::StatusCode::Unimplemented: return Code::Unimplemented;
    case core::StatusCode::Internal: return Code::Internal;
    case core::StatusCode::Unavailable: return Code::Unavailable;
    case core::StatusCode::DataLoss: return Code::DataLoss;
    case core::StatusCode::Unauthenticated: return Code::Unauthenticated;
    }
    // Reached only by a value outside the listed cases, such as an integer cast to the enum.
    return Code::Unknown;
}

// The account protocol's codes; several old ones share a meaning.
const QHash<QString, Code>& accountCodes()
{
    // Built on the first call and shared by later ones. The keys must match the protocol's
    // spelling exactly, because the lookup is case-sensitive.
    static const QHash<QString, Code> codes{
        {QStringLiteral("EMAIL_EXISTS"), Code::EmailAlreadyInUse},
        {QStringLiteral("INVALID_PASSWORD"), Code::WrongPassword},
        {QStringLiteral("EMAIL_NOT_FOUND"), Code::UserNotFound},
        {QStringLiteral("USER_NOT_FOUND"), Code::UserNotFound},
        {QStringLiteral("INVALID_LOGIN_CREDENTIALS"), Code::InvalidCredential},
        {QStringLiteral("CREDENTIAL_TOO_OLD_LOGIN_AGAIN"), Code::RequiresRecentLogin},
        {QStringLiteral("INVALID_ID_TOKEN"), Code::InvalidUserToken},
        {QStringLiteral("TOKEN_EXPIRED"), Code::UserTokenExpired},
        {QStringLiteral("INVALID_REFRESH_TOKEN"), Code::InvalidUserToken},
        {QStringLiteral("USER_DISABLED"), Code::UserDisabled},
        {QStringLiteral("WEAK_PASSWORD"), Code::WeakPassword},
        {QStringLiteral("INVALID_EMAIL"), Code::InvalidEmail},
        {QStringLiteral("MISSING_PASSWORD"), Code::MissingPassword},
        {QStringLiteral("INVALID_OOB_CODE"), Code::InvalidActionCode},
        {QStringLiteral("EXPIRED_OOB_CODE"), Code::ExpiredActionCode},
        {QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"), Code::TooManyRequests},
        {QStringLiteral("OPERATION_NOT_ALLOWED"), Code::OperationNotAllowed},
    };
    return codes;
}

}  // namespace

// The base class is initialised before the members, so what() gets its copy of the text before
// message is moved into message_. Moving it any earlier would leave what() empty.
ClientError::ClientError(Code code, QString message, bool offline)
    : std::runtime_error(message.toStdString())
    , code_(code)
    , message_(std::move(message))
    , offline_(offline)
{
}

ClientError ClientError::offline(Code code, QString message)
{
    // The given code is kept and still returned by code(); only the name changes for an offline
    // error.
    return ClientError(code, std::move(message), true);
}

ClientError ClientError::fromCore(const core::Error& error)
{
    return ClientError(fromStatus(error.code()), error.message());
}

ClientError ClientError::forAccountCall(const ClientError& error)
{
    // No answer came from the server, so the message holds no protocol code to look for. Building
    // a new error below would also drop the offline flag.
    if (error.isOffline())
        return error;
    // Takes the text before the first " : ". "WEAK_PASSWORD : too short" gives "WEAK_PASSWORD",
    // while "EMAIL_EXISTS" has no separator and is used whole.
    const QString protocolCode = error.message().section(QStringLiteral(" : "), 0, 0).trimmed();
    const auto found = accountCodes().constFind(protocolCode);
    // An unlisted code keeps the status code the error came with, so nothing is lost by passing
    // any account failure through here.
    if (found == accountCodes().constEnd())
        return error;
    // The whole message is carried over, including the detail after the separator.
    return ClientError(*found, error.message());
}

QString ClientError::codeName() const
{
    // An offline error with code Unavailable is named "network-request-failed", not "unavailable".
    // The static overload knows only the code and cannot make that distinction.
    return offline_ ? QStringLiteral("network-request-failed") : codeName(code_);
}

QString ClientError::describe() const
{
    return codeName() + QStringLiteral(": ") + message_;
}

QString ClientError::codeName(Code code)
{
    // These strings are the stable names promised to callers, so renaming one changes what code
    // comparing them sees. A new Code needs a case here, or it falls through to "unknown".
    switch (code) {
    case Code::Unknown: return QStringLiteral("unknown");
    case Code::Cancelled: return QStringLiteral("cancelled");
    case Code::InvalidArgument: return QStringLiteral("invalid-argument");
    case Code::DeadlineExceeded: return QStringLiteral("deadline-exceeded");
    case Code::NotFound: return QStringLiteral("not-found");
    case Code::AlreadyExists: return QStringLiteral("already-exists");
    case Code::PermissionDenied: return QStringLiteral("permission-denied");
    case Code::ResourceExhausted: return QStringLiteral("resource-exhausted");
    case Code::FailedPrecondition: return QStringLiteral("failed-precondition");
    case Code::Aborted: return QStringLiteral("aborted");
    case Code::OutOfRange: return QStringLiteral("out-of-range");
    case Code::Unimplemented: return QStringLiteral("unimplemented");
    case Code::Internal: return QStringLiteral("internal");
    case Code::Unavailable: return QStringLiteral("unavailable");
    case Code::DataLoss: return QStringLiteral("data-loss");
    case Code::Unauthenticated: return QStringLiteral("unauthenticated");
    case Code::EmailAlreadyInUse: return QStringLiteral("email-already-in-use");
    case Code::WrongPassword: return QStringLiteral("wrong-password");
    case Code::UserNotFound: return QStringLiteral("user-not-found");
    case Code::InvalidCredential: return QStringLiteral("invalid-credential");
    case Code::RequiresRecentLogin: return QStringLiteral("requires-recent-login");
    case Code::InvalidUserToken: return QStringLiteral("invalid-user-token");
    case Code::UserTokenExpired: return QStringLiteral("user-token-expired");
    case Code::UserDisabled: return QStringLiteral("user-disabled");
    case Code::WeakPassword: return QStringLiteral("weak-password");
    case Code::InvalidEmail: return QStringLiteral("invalid-email");
    case Code::MissingPassword: return QStringLiteral("missing-password");
    case Code::InvalidActionCode: return QStringLiteral("invalid-action-code");
    case Code::ExpiredActionCode: return QStringLiteral("expired-action-code");
    case Code::TooManyRequests: return QStringLiteral("too-many-requests");
    case Code::OperationNotAllowed: return QStringLiteral("operation-not-allowed");
    case Code::NoCurrentUser: return QStringLiteral("no-current-user");
    }
    return QStringLiteral("unknown");
}

}  // namespace oravel
