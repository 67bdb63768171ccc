#pragma once


#include <QJsonValue>
#include <QObject>
#include <QVariantMap>

#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace oravel {

class BackendConnection;

// A failed server function: the protocol's status ("PERMISSION_DENIED", ...)
// and its message.
class FunctionError : public std::runtime_error {
public:
    FunctionError(QString status, QString message)
        : std::runtime_error(message.toStdString())
        , status_(std::move(status))
        , message_(std::move(message))
    {
    }
    const QString& status() const { return status_; }
    const QString& message() const { return message_; }

private:
    QString status_;
    QString message_;
};

// Calls the backend's named server functions with a map of arguments and
// returns their result data (null when a function returns no data).
class FunctionsService : public QObject {
    Q_OBJECT
public:
    explicit FunctionsService(BackendConnection& connection, QObject* parent = nullptr);

    QCoro::Task<QJsonValue> call(QString name, QVariantMap arguments);

private:
    BackendConnection& connection_;
};

}  // namespace oravel
