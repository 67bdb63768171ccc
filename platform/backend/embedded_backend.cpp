/*
 * Runs a local backend inside the process and serves it on the loopback address. Construction
 * loads the settings, opens the store, sets the listener's limits and only then binds a port. The
 * bound port is held in port_, from which the address and the mailbox URL are built, and in a file
 * in the data folder, which the next run tries first.
 */
#include "platform/backend/embedded_backend.h"

#include "backend/backend_settings.h"
#include "backend/listener_limits.h"
#include "backend/local_backend.h"
#include "core/error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace oravel {

namespace {
const QString loopback = QStringLiteral("127.0.0.1");
}  // namespace

namespace {

std::unique_ptr<backend::LocalBackend> openLocalBackend(const QString& dataDir, bool administered)
{
    backend::BackendSettings settings = backend::BackendSettings::load(dataDir);
    settings.emulator = administered;
    return std::make_unique<backend::LocalBackend>(backend::DocumentStore::Options{dataDir}, std::move(settings));
}

}  // namespace

EmbeddedBackend::EmbeddedBackend(const QString& dataDir, bool administered)
    : dataDir_(dataDir)
    , local_(openLocalBackend(dataDir, administered))
{
    local_->setLimits(backend::ListenerLimits::forOneLocalClient());
    port_ = startOnKeptPort();
}

int EmbeddedBackend::startOnKeptPort()
{
    QFile file(QDir(dataDir_).filePath(portFileName));
    int kept = 0;
    if (file.open(QIODevice::ReadOnly)) {
        bool ok = false;
        kept = QString::fromLatin1(file.readAll()).trimmed().toInt(&ok);
        // Text that is no number, or one outside 1 to 65535, counts as no kept port: "70000"
        // parses but becomes 0, so the system picks.
        if (!ok || kept <= 0 || kept > 65535)
            kept = 0;
        file.close();
    }
    if (kept > 0) {
        try {
            return local_->start(loopback, kept);
        } catch (const core::Error&) {
            // Taken by another program meanwhile: another port, kept from now on.
        }
    }
    // Port 0 lets the system choose. An error here is not caught and leaves the constructor.
    const int bound = local_->start(loopback, 0);
    // The old file is replaced only on commit, so an interrupted write leaves it whole.
    QSaveFile save(file.fileName());
    if (save.open(QIODevice::WriteOnly)) {
        save.write(QByteArray::number(bound));
        save.commit();
    }
    return bound;
}

// Defined here because the header only declares LocalBackend, and unique_ptr needs the full type
// to delete it.
EmbeddedBackend::~EmbeddedBackend() = default;

QString EmbeddedBackend::hostAndPort() const
{
    return QStringLiteral("%1:%2").arg(loopback).arg(port_);
}

backend::BackendServices& EmbeddedBackend::services() const
{
    return local_->services();
}

backend::DocumentStore& EmbeddedBackend::store() const
{
    return local_->store();
}

QUrl EmbeddedBackend::mailboxUrl() const
{
    return QUrl(QStringLiteral("http://") + hostAndPort() + local_->services().mailboxPath());
}

void EmbeddedBackend::stop()
{
    local_->stop();
}

void EmbeddedBackend::restart()
{
    local_->stop();
    port_ = local_->start(loopback, port_);
}

}  // namespace oravel
