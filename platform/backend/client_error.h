#pragma once

#include <QString>

#include <stdexcept>

namespace oravel {

namespace core {
class Error;
}

// The one failure of the backend services (document store, account service,
// server functions, App Check and their transport): what went wrong as a
// code, whether the backend could not be reached at all, and the message the
// server gave (or ours when it gave none). Records turn it into the text a
// member reads; nothing above them looks at protocol codes.
class ClientError : public std::runtime_error {
public:
    enum class Code {
        // The store's and the functions' statuses.
        Unknown,
        Cancelled,
        InvalidArgument,
        DeadlineExceeded,
        NotFound,
        AlreadyExists,
        PermissionDenied,
        ResourceExhausted,
        FailedPrecondition,
        Aborted,
        OutOfRange,
        Unimplemented,
        Internal,
        Unavailable,
        DataLoss,
        Unauthenticated,
        // The account service's refusals.
        EmailAlreadyInUse,
        WrongPassword,
        UserNotFound,
        InvalidCredential,
        RequiresRecentLogin,
        InvalidUserToken,
        UserTokenExpired,
        UserDisabled,
        WeakPassword,
        InvalidEmail,
        MissingPassword,
        InvalidActionCode,
        ExpiredActionCode,
        TooManyRequests,
        OperationNotAllowed,
        NoCurrentUser,
    };

    ClientError(Code code, QString message, bool offline = false);

    // No answer came: the backend is unreachable or did not answer in time.
    static ClientError offline(Code code, QString message);
    // A failure of the shared store types (a bad path, an unreadable answer).
    static ClientError fromCore(const core::Error& error);
    // Refines an account-service answer ("CODE" or "CODE : detail") into its
    // account code; other failures are returned as they are.
    static ClientError forAccountCall(const ClientError& error);

    Code code() const { return code_; }
    bool isOffline() const { return offline_; }
    const QString& message() const { return message_; }
    // The short, stable name of the code: "requires-recent-login",
    // "permission-denied", and "network-request-failed" whenever offline.
    QString codeName() const;
    // For log lines: the code's name and the message.
    QString describe() const;

    static QString codeName(Code code);

private:
    Code code_;
    QString message_;
    bool offline_;
};

}  // namespace oravel
