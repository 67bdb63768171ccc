#pragma once


#include <QDateTime>
#include <QObject>

#include <qcoro/qcorotask.h>

namespace oravel {

class BackendConnection;

// App attestation. A desktop has no device attestation, so a hosted project
// uses the debug provider: a registered secret, taken from configuration at
// run time (ORAVEL_APP_CHECK_DEBUG_TOKEN), exchanged for a short-lived token
// that travels with every request. The embedded and emulator backends need
// none. The secret and tokens are never logged.
class AppCheckService : public QObject {
    Q_OBJECT
public:
    AppCheckService(BackendConnection& connection, QString debugSecret, QObject* parent = nullptr);

    bool isRequired() const;
    // Fails when a hosted project is configured without a debug secret.
    QCoro::Task<> activate();
    // The current token, renewed when close to expiry; empty when not required.
    QCoro::Task<QString> token();

private:
    QCoro::Task<> exchange();

    BackendConnection& connection_;
    QString debugSecret_;
    QString token_;
    QDateTime expiry_;
};

}  // namespace oravel
