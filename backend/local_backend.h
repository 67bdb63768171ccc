#pragma once

#include <QString>
#include <memory>

#include "backend/backend_server.h"
#include "backend/document_store.h"

namespace oravel::backend {

// The whole local backend in one object, for embedding in the app: the
// store under a data folder and its HTTP server on 127.0.0.1. Start returns
// the port the clients should use; stop (or destruction) shuts down cleanly.
class LocalBackend {
 public:
  explicit LocalBackend(const QString& dataDirectory);
  explicit LocalBackend(DocumentStore::Options options);
  ~LocalBackend();

  int start(const QString& host = QStringLiteral("127.0.0.1"), int port = 0) { return server_->start(host, port); }
  void stop() { server_->stop(); }
  int port() const { return server_->port(); }
  DocumentStore& store() { return *store_; }

 private:
  std::unique_ptr<DocumentStore> store_;
  std::unique_ptr<BackendServer> server_;
};

}  // namespace oravel::backend
