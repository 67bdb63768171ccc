#include "platform/backend/embedded_backend.h"

#include "backend/local_backend.h"

namespace oravel {

namespace {
const QString loopback = QStringLiteral("127.0.0.1");
}

EmbeddedBackend::EmbeddedBackend(const QString& dataDir)
    : dataDir_(dataDir)
    , local_(std::make_unique<backend::LocalBackend>(dataDir))
{
    port_ = local_->start(loopback, 0);
}

EmbeddedBackend::~EmbeddedBackend() = default;

QString EmbeddedBackend::hostAndPort() const
{
    return QStringLiteral("%1:%2").arg(loopback).arg(port_);
}

backend::DocumentStore& EmbeddedBackend::store() const
{
    return local_->store();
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
