/*
 * Picks the backend once, starts the embedded server when no other is chosen, and owns the
 * transport. Each way of connecting ends in connectTo(), which stores the endpoints and announces
 * them.
 */
#include "platform/backend/backend_connection.h"

#include "core/error.h"
#include "platform/backend/client_error.h"
#include "platform/backend/embedded_backend.h"
#include "platform/backend/rest_transport.h"
#include "platform/log/named_logger.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace oravel {

namespace {

NamedLogger& logger()
{
    return NamedLogger::get(QStringLiteral("Backend"));
}

}  // namespace

BackendConnection::BackendConnection(QObject* parent)
    : QObject(parent)
    , transport_(new RestTransport(this))
{
}

// Left to QObject, the transport would be deleted as a child only after embedded_ had gone.
// Deleting it here also takes it off the child list, so it is not deleted twice.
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

// Never waits; being a coroutine, it hands an error from connectFor() to whoever awaits it.
QCoro::Task<> BackendConnection::connect()
{
    connectFor(BackendEndpoints::Options::fromBuild(), QProcessEnvironment::systemEnvironment());
    co_return;
}

void BackendConnection::connectFor(const BackendEndpoints::Options& options, const QProcessEnvironment& environment)
{
    // The first backend stays. A failed embedded start leaves the flag false, so connecting can be
    // tried again.
    if (connected_)
        return;
    if (BackendEndpoints::ignoresEmulatorVariables(options, environment))
        logger().warning(QStringLiteral("Emulator variables are set aside: this build talks to its hosted project"));
    if (auto chosen = BackendEndpoints::choose(options, environment)) {
        connectTo(*chosen);
        return;
    }
    try {
        embedded_ = std::make_unique<EmbeddedBackend>(embeddedDataDir());
    } catch (const core::Error& error) {
        throw ClientError::fromCore(error);
    }
    // The server is already running here, so its actual host and port can be asked for.
    connectTo(BackendEndpoints::forLocalServer(embedded_->hostAndPort(), BackendEndpoints::Mode::Embedded,
                                               options.projectId.isEmpty() ? QStringLiteral("oravel") : options.projectId));
}

void BackendConnection::connectTo(BackendEndpoints endpoints)
{
    // Endpoints and flag are set before the signal, so that its handlers can use them.
    endpoints_ = std::move(endpoints);
    connected_ = true;
    logger().info(QStringLiteral("Using the %1 backend").arg(BackendEndpoints::modeName(endpoints_.mode)));
    emit connected();
}

}  // namespace oravel
