#pragma once

#include <QString>

#include <stdexcept>

namespace oravel {

// A store operation of a record failed; the message is already translated
// (or is one of the fixed texts such as "Must be logged in") and is meant
// for a message bar.
class StoreOperationError : public std::runtime_error {
public:
    explicit StoreOperationError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    const QString& message() const { return message_; }

    static StoreOperationError mustBeLoggedIn() { return StoreOperationError(QStringLiteral("Must be logged in")); }

private:
    QString message_;
};

}  // namespace oravel
