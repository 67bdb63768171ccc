/*
 * Builds the credential headers for backend requests. The installed decorator receives the kind of
 * credentials a request wants and passes it to the headers coroutine, which waits for the tokens
 * and returns the list to add. Both services are held by guarded pointers, so one already
 * destroyed adds no header.
 */
#include "platform/backend/request_credentials.h"

#include "platform/backend/account_service.h"
#include "platform/backend/app_check_service.h"
#include "platform/backend/backend_connection.h"

namespace oravel {

void RequestCredentials::install(BackendConnection& connection, AccountService& accounts, AppCheckService& appCheck)
{
    // The coroutine gets its state as arguments: a lambda's captures would
    // not outlive a decorator replaced while a request waits.
    connection.transport().setDecorator(
        [accounts = QPointer<AccountService>(&accounts), appCheck = QPointer<AppCheckService>(&appCheck)](
            RestTransport::Credentials wanted) { return headers(accounts, appCheck, wanted); });
}

QCoro::Task<QList<RestTransport::Header>> RequestCredentials::headers(QPointer<AccountService> accounts,
                                                                       QPointer<AppCheckService> appCheck,
                                                                       RestTransport::Credentials wanted)
{
    QList<RestTransport::Header> headers;
    if (wanted == RestTransport::Credentials::Member && accounts) {
        const QString token = co_await accounts->idToken();
        // Without a token the header is left out, rather than sent as a bare "Bearer ".
        if (!token.isEmpty())
            headers.append({"Authorization", "Bearer " + token.toUtf8()});
    }
    // Tested after the wait above, during which the service may have gone. A Member request can
    // carry both headers, an AppCheck request only this one.
    if (wanted != RestTransport::Credentials::None && appCheck && appCheck->isRequired()) {
        const QString token = co_await appCheck->token();
        headers.append({"X-Firebase-AppCheck", token.toUtf8()});
    }
    co_return headers;
}

}  // namespace oravel
