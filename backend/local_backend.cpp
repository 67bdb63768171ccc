#include "backend/local_backend.h"

namespace oravel::backend {

LocalBackend::LocalBackend(const QString& dataDirectory) : LocalBackend(DocumentStore::Options{dataDirectory}) {}

LocalBackend::LocalBackend(DocumentStore::Options options)
    : LocalBackend(options, BackendSettings::load(options.directory)) {}

namespace {
// Clients of a backend with rules meet the index requirement.
DocumentStore::Options forClients(DocumentStore::Options options) {
  options.clientQueriesNeedIndexes = true;
  return options;
}
}  // namespace

LocalBackend::LocalBackend(DocumentStore::Options options, BackendSettings settings)
    : store_(std::make_unique<DocumentStore>(forClients(options))),
      services_(std::make_unique<BackendServices>(options.directory, *store_, settings)),
      server_(std::make_unique<BackendServer>(*store_)) {
  server_->setLimits(settings.listener);
  server_->setQueryBudget(settings.queryRowsPerOriginPerMinute);
  services_->attach(*server_);
}

int LocalBackend::start(const QString& host, int port) {
  const int bound = server_->start(host, port);
  services_->serverStarted(host, bound);
  return bound;
}

// The server goes first: no request may reach a closed store.
LocalBackend::~LocalBackend() {
  server_.reset();
  services_.reset();
}

}  // namespace oravel::backend
