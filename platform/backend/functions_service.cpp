#include "platform/backend/functions_service.h"

#include "core/error.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/rest_transport.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace oravel {

FunctionsService::FunctionsService(BackendConnection& connection, QObject* parent)
    : QObject(parent)
    , connection_(connection)
{
}

QCoro::Task<QJsonValue> FunctionsService::call(QString name, QVariantMap arguments)
{
    static const QRegularExpression validName(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]{0,62}$"));
    if (!validName.match(name).hasMatch())
        throw FunctionError(QStringLiteral("INVALID_ARGUMENT"), QStringLiteral("Not a function name: ") + name);
    const QJsonObject body{{QStringLiteral("data"), QJsonObject::fromVariantMap(arguments)}};
    try {
        const QJsonValue answer = co_await connection_.transport().send(
            RestTransport::Request::post(QUrl(connection_.endpoints().functions.toString() + name), body));
        co_return answer.toObject().value(QStringLiteral("result"));
    } catch (const core::Error& error) {
        throw FunctionError(error.statusName(), error.message());
    }
}

}  // namespace oravel
