#pragma once


#include <QJsonValue>
#include <QObject>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

namespace oravel {

class BackendConnection;

// Calls the backend's named server functions with a map of arguments and
// returns their result data (null when a function returns no data). A
// failure is a ClientError carrying the function's status.
class FunctionsService : public QObject {
    Q_OBJECT
public:
    explicit FunctionsService(BackendConnection& connection, QObject* parent = nullptr);

    QCoro::Task<QJsonValue> call(QString name, QVariantMap arguments);

private:
    BackendConnection& connection_;
};

}  // namespace oravel
