#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <thread>

namespace oravel::backend {

class DocumentStore;
class DocumentsApi;
class HttpListener;

// Serves a DocumentStore over HTTP (the documents REST API) on a host and
// port, from its own threads. The app starts one in-process on 127.0.0.1
// with port 0; `oravel-server serve` starts one for several clients.
class BackendServer {
 public:
  explicit BackendServer(DocumentStore& store);
  ~BackendServer();  // stops
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  // Binds and starts serving; port 0 lets the system choose. Returns the
  // bound port. Throws Error(UNAVAILABLE) when the address cannot be bound.
  int start(const QString& host = QStringLiteral("127.0.0.1"), int port = 0);
  // Stops accepting, ends pending long polls and waits for the threads.
  void stop();
  int port() const { return port_; }

  static constexpr size_t kMaxBodyBytes = 10 * 1024 * 1024;
  static constexpr int kWorkerThreads = 32;

 private:
  std::unique_ptr<DocumentsApi> api_;
  std::unique_ptr<HttpListener> listener_;
  std::thread thread_;
  std::atomic<bool> listening_ = false;
  int port_ = 0;
};

}  // namespace oravel::backend
