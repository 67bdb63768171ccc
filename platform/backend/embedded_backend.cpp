#include "platform/backend/embedded_backend.h"

#include "backend/backend_server.h"
#include "backend/document_store.h"

namespace oravel {

EmbeddedBackend::EmbeddedBackend(const QString& dataDir)
    : dataDir_(dataDir)
{
    backend::DocumentStore::Options options;
    options.directory = dataDir;
    store_ = std::make_unique<backend::DocumentStore>(options);
    server_ = std::make_unique<backend::BackendServer>(*store_);
    port_ = server_->start(QStringLiteral("127.0.0.1"), 0);
}

EmbeddedBackend::~EmbeddedBackend()
{
    server_.reset();  // stop serving before the store closes
    store_.reset();
}

QString EmbeddedBackend::hostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

void EmbeddedBackend::stop()
{
    server_.reset();
}

void EmbeddedBackend::restart()
{
    server_.reset();
    server_ = std::make_unique<backend::BackendServer>(*store_);
    port_ = server_->start(QStringLiteral("127.0.0.1"), port_);
}

}  // namespace oravel
