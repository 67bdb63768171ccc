#pragma once

#include "platform/backend/rest_transport.h"

#include <QPointer>

namespace oravel {

class AccountService;
class AppCheckService;
class BackendConnection;

// Puts on each backend request the credentials it asks for: the member's ID
// token for documents and functions, and the App Check token (on a hosted
// project) for those and for the account calls too.
class RequestCredentials {
public:
    static void install(BackendConnection& connection, AccountService& accounts, AppCheckService& appCheck);

    static QCoro::Task<QList<RestTransport::Header>> headers(QPointer<AccountService> accounts,
                                                             QPointer<AppCheckService> appCheck,
                                                             RestTransport::Credentials wanted);
};

}  // namespace oravel
