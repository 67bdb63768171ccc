/*
 * Trades the configured debug secret for an App Check token and keeps that token in memory until
 * it nears its expiry. activate() makes the exchange at once, while token() makes it on demand; in
 * modes other than hosted both finish without a request.
 */
#include "platform/backend/app_check_service.h"

#include "platform/backend/backend_connection.h"
#include "platform/backend/client_error.h"
#include "platform/backend/rest_transport.h"

#include <QJsonObject>
#include <QUrlQuery>

namespace oravel {

AppCheckService::AppCheckService(BackendConnection& connection, QString debugSecret, QObject* parent)
    : QObject(parent)
    , connection_(connection)
    , debugSecret_(std::move(debugSecret))
{
}

bool AppCheckService::isRequired() const
{
    return connection_.endpoints().mode == BackendEndpoints::Mode::Hosted;
}

QCoro::Task<> AppCheckService::activate()
{
    if (!isRequired())
        co_return;
    if (debugSecret_.isEmpty())
        throw ClientError(ClientError::Code::FailedPrecondition,
                          QStringLiteral("App Check needs a debug token: set ORAVEL_APP_CHECK_DEBUG_TOKEN"));
    co_await exchange();
}

QCoro::Task<QString> AppCheckService::token()
{
    if (!isRequired())
        co_return QString();
    // A token with 300 seconds left is still handed out, one with 299 is replaced. The empty test
    // comes first because expiry_ has no value before the first exchange.
    if (token_.isEmpty() || QDateTime::currentDateTimeUtc().secsTo(expiry_) < 300)
        co_await exchange();
    co_return QString(token_);  // a copy: this compiler moves members named in co_return
}

QCoro::Task<> AppCheckService::exchange()
{
    QUrl url = connection_.endpoints().appCheck;
    url.setQuery(QUrlQuery{{QStringLiteral("key"), connection_.endpoints().apiKey}});
    const QJsonObject body{{QStringLiteral("debugToken"), debugSecret_}, {QStringLiteral("limitedUse"), false}};
    auto request = RestTransport::Request::post(url, body);
    request.credentials = RestTransport::Credentials::None;  // this request obtains them
    const QJsonObject answer = (co_await connection_.transport().send(request)).toObject();
    token_ = answer.value(QStringLiteral("token")).toString();
    // Dropping the unit turns "3600s" into 3600. Text that does not parse as a whole number, such
    // as "1.5s", gives 0 and so gets the 3600 seconds used below.
    const int ttl = answer.value(QStringLiteral("ttl")).toString().chopped(1).toInt();  // "3600s"
    expiry_ = QDateTime::currentDateTimeUtc().addSecs(ttl > 0 ? ttl : 3600);
}

}  // namespace oravel
