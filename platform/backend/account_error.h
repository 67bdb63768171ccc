#pragma once

#include <QString>

#include <stdexcept>

namespace oravel {

// A failure of the account service: a short code the app can test
// ("requires-recent-login", "wrong-password", ...) and a message to show or log.
class AccountError : public std::runtime_error {
public:
    AccountError(QString code, QString message)
        : std::runtime_error(message.toStdString())
        , code_(std::move(code))
        , message_(std::move(message))
    {
    }

    const QString& code() const { return code_; }
    const QString& message() const { return message_; }

    // The short code for a protocol error code such as "EMAIL_EXISTS".
    static QString codeForProtocolCode(const QString& protocolCode);

private:
    QString code_;
    QString message_;
};

}  // namespace oravel
