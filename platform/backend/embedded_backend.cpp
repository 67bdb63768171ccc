#include "platform/backend/embedded_backend.h"

#include "backend/backend_settings.h"
#include "backend/listener_limits.h"
#include "backend/local_backend.h"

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
    port_ = local_->start(loopback, 0);
}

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
