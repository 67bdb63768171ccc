#include "platform/backend/backend_connection.h"

#include "platform/backend/embedded_backend.h"
#include "platform/backend/rest_transport.h"
#include "platform/log/named_logger.h"

#include "oravel/build_config.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace oravel {

namespace {

NamedLogger& logger()
{
    return NamedLogger::get(QStringLiteral("Backend"));
}

// The project the local servers answer as when the build names none.
QString localProjectId()
{
    const QString configured = QString::fromUtf8(build_config::projectId);
    return configured.isEmpty() ? QStringLiteral("oravel") : configured;
}

}  // namespace

BackendConnection::BackendConnection(QObject* parent)
    : QObject(parent)
    , transport_(new RestTransport(this))
{
}

BackendConnection::~BackendConnection()
{
    // Close the client's connections before the embedded server stops, so
    // it does not wait for them to time out.
    delete transport_;
    embedded_.reset();
}

QString BackendConnection::embeddedDataDir()
{
    const QString fromEnvironment = qEnvironmentVariable("ORAVEL_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("backend"));
}

QCoro::Task<> BackendConnection::connect()
{
    if (connected_)
        co_return;
    const auto environment = QProcessEnvironment::systemEnvironment();
    if (auto emulator = BackendEndpoints::fromEmulatorVariables(environment, localProjectId())) {
        connectTo(*emulator);
    } else if (build_config::useEmulators) {
        connectTo(BackendEndpoints::forLocalServer(QStringLiteral("127.0.0.1:8080"), BackendEndpoints::Mode::Emulator,
                                                   localProjectId()));
    } else if (QString::fromUtf8(build_config::projectId).isEmpty() == false
               && QString::fromUtf8(build_config::apiKey).isEmpty() == false) {
        connectTo(BackendEndpoints::forHostedProject(QString::fromUtf8(build_config::projectId),
                                                     QString::fromUtf8(build_config::apiKey),
                                                     QString::fromUtf8(build_config::appId)));
    } else {
        embedded_ = std::make_unique<EmbeddedBackend>(embeddedDataDir());
        connectTo(BackendEndpoints::forLocalServer(embedded_->hostAndPort(), BackendEndpoints::Mode::Embedded,
                                                   localProjectId()));
    }
    co_return;
}

void BackendConnection::connectTo(BackendEndpoints endpoints)
{
    endpoints_ = std::move(endpoints);
    connected_ = true;
    logger().info(QStringLiteral("Using the %1 backend").arg(BackendEndpoints::modeName(endpoints_.mode)));
    emit connected();
}

}  // namespace oravel
