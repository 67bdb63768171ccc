#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

namespace oravel {

namespace {

// A location is one line; anything longer is no location.
constexpr qint64 maxMessageBytes = 4096;

}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent)
    , name_(std::move(name))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::nameForUser()
{
    // One running app per user and set of folders: two runs with their own
    // preferences and data (another profile, a test) are two apps. Hashed to
    // stay short enough for a socket path.
    const QStringList folders{QDir::homePath(),
                              QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                              qEnvironmentVariable("ORAVEL_CONFIG_DIR"), qEnvironmentVariable("ORAVEL_DATA_DIR")};
    const QByteArray key = folders.join(QLatin1Char('\n')).toUtf8();
    return QStringLiteral("org.oravel.Oravel-") +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
}

bool SingleInstance::handOff(const QString& location) const
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(handOffTimeoutMs))
        return false;
    socket.write(location.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(handOffTimeoutMs))
        return false;
    // The running instance closes the connection once it has read the line.
    socket.waitForDisconnected(handOffTimeoutMs);
    return true;
}

bool SingleInstance::listen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // Nobody answered on it (handOff came first): a socket left by a run that crashed.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_))
            return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    return true;
}

void SingleInstance::onConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > maxMessageBytes)
                    socket->abort();
                return;
            }
            const QString location = QString::fromUtf8(socket->readLine(maxMessageBytes)).trimmed();
            socket->disconnectFromServer();
            emit locationReceived(location);
        });
    }
}

}  // namespace oravel
