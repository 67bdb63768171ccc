#include "backend/local_backend.h"

namespace oravel::backend {

LocalBackend::LocalBackend(const QString& dataDirectory) : LocalBackend(DocumentStore::Options{dataDirectory}) {}

LocalBackend::LocalBackend(DocumentStore::Options options)
    : store_(std::make_unique<DocumentStore>(std::move(options))), server_(std::make_unique<BackendServer>(*store_)) {}

// The server goes first: no request may reach a closed store.
LocalBackend::~LocalBackend() { server_.reset(); }

}  // namespace oravel::backend
