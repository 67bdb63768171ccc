#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "backend/accounts/client_origin.h"
#include "backend/connection_reactor.h"
#include "backend/http_exchange.h"
#include "backend/listener_limits.h"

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

  using Handler = std::function<HttpResponse(const HttpRequest&)>;
  // Sends requests whose path starts with `pathPrefix` to `handler` instead
  // of the documents API (longest prefix wins). Call before start; the
  // handler runs on the server's threads and must be thread-safe.
  void route(const QString& pathPrefix, Handler handler);
  using Matcher = std::function<bool(const QString& path)>;
  // Sends requests whose path `matches` accepts to `handler`, after the
  // prefix routes and before the documents API.
  void route(Matcher matches, Handler handler);

  // Binds and starts serving; port 0 lets the system choose. Returns the
  // bound port. Throws Error(UNAVAILABLE) when the address cannot be bound.
  int start(const QString& host = QStringLiteral("127.0.0.1"), int port = 0);
  // Stops accepting, ends pending long polls and waits for the threads.
  void stop();
  int port() const { return port_; }
  // How the long waits have fared since the start (for diagnostics and tests).
  ConnectionReactor::WaitCounts waitCounts() const;
  // Reverse proxies whose forwarded client address is believed. Call before start.
  void setTrustedProxies(const QStringList& proxies) { origins_ = ClientOrigin(proxies); }
  // Caps per client and timings of the listener; takes effect at the next start.
  void setLimits(const ListenerLimits& limits) { limits_ = limits; }
  // Documents one client origin's queries and counts may visit per minute. Call before start.
  void setQueryBudget(qint64 rowsPerMinute);

  static constexpr size_t kMaxBodyBytes = 10 * 1024 * 1024;

 private:
  HttpResponse dispatch(const HttpRequest& request) const;

  DocumentStore& store_;
  ListenerLimits limits_;
  std::unique_ptr<DocumentsApi> api_;
  std::vector<std::pair<QString, Handler>> routes_;  // longest prefix first
  std::vector<std::pair<Matcher, Handler>> matchedRoutes_;
  std::unique_ptr<HttpListener> listener_;
  std::thread thread_;
  std::atomic<bool> listening_ = false;
  int port_ = 0;
  ClientOrigin origins_;
};

}  // namespace oravel::backend
