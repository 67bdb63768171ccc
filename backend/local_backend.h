#pragma once

#include <QString>
#include <memory>

#include "backend/backend_server.h"
#include "backend/backend_services.h"
#include "backend/document_store.h"

namespace oravel::backend {

// The whole local backend in one object, for embedding in the app: the
// store under a data folder behind the access rules, accounts, server
// functions and mail, and their HTTP server on 127.0.0.1. Settings come
// from the data folder's settings.ini and ORAVEL_* variables unless given.
// Start returns the port the clients should use; stop (or destruction)
// shuts down cleanly.
class LocalBackend {
 public:
  explicit LocalBackend(const QString& dataDirectory);
  explicit LocalBackend(DocumentStore::Options options);
  LocalBackend(DocumentStore::Options options, BackendSettings settings);
  ~LocalBackend();

  // Caps and timings of the HTTP listener; they take effect at the next start.
  void setLimits(const ListenerLimits& limits) { server_->setLimits(limits); }
  int start(const QString& host = QStringLiteral("127.0.0.1"), int port = 0);
  void stop() { server_->stop(); }
  int port() const { return server_->port(); }
  // How many waits are parked and were woken (for tests and diagnostics).
  ConnectionReactor::WaitCounts waitCounts() const { return server_->waitCounts(); }
  DocumentStore& store() { return *store_; }
  BackendServices& services() { return *services_; }

 private:
  std::unique_ptr<DocumentStore> store_;
  std::unique_ptr<BackendServices> services_;
  std::unique_ptr<BackendServer> server_;
};

}  // namespace oravel::backend
