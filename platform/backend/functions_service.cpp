/*
 * Checks a function's name, posts its arguments through the connection's transport and hands back
 * the "result" member of the answer.
 */
#include "platform/backend/functions_service.h"

#include "platform/backend/client_error.h"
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
    // The name is appended to the endpoint's URL as it stands, so slashes and dots must not get
    // in: "a/b" throws InvalidArgument before anything is sent.
    static const QRegularExpression validName(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]{0,62}$"));
    if (!validName.match(name).hasMatch())
        throw ClientError(ClientError::Code::InvalidArgument, QStringLiteral("Not a function name: ") + name);
    const QJsonObject body{{QStringLiteral("data"), QJsonObject::fromVariantMap(arguments)}};
    const QJsonValue answer = co_await connection_.transport().send(
        RestTransport::Request::post(QUrl(connection_.endpoints().functions.toString() + name), body));
    co_return answer.toObject().value(QStringLiteral("result"));
}

}  // namespace oravel
