#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "backend/accounts/client_origin.h"
#include "backend/connection_reactor.h"
#include "backend/http_exchange.h"
#include "backend/listener_limits.h"
#include "backend/origin_counts.h"

namespace oravel::backend {

class ChangeSignal;
class HttpConnection;

// The HTTP server of the library, with connections that hold a worker
// thread only while a request is being served. Idle kept-alive connections
// and long waits on the change sequence wait in one reactor thread instead,
// so open live lists and slow clients cannot take every worker. Each client
// origin has a cap on open connections and on parked waits; behind a
// trusted proxy the origin is the client the proxy forwarded the request
// for, and the proxy itself has a larger cap of its own.
//
// Stopping: idle connections close at once, parked waits are answered at
// once, a request being served is answered in full and its connection
// closes after it.
class HttpListener : public httplib::Server {
 public:
  using Limits = ListenerLimits;
  // The body of an answer the listener gives itself (a client over its caps).
  using ErrorAnswer = std::function<HttpResponse(int status, const QString& message)>;

  HttpListener(ChangeSignal& changes, Limits limits, ErrorAnswer errorAnswer, ClientOrigin origins = ClientOrigin());
  ~HttpListener() override;

  // Binds (port 0: the system chooses) and sets the listen backlog;
  // returns the port, or -1.
  int bindTo(const std::string& host, int port);

  // Called by a handler on a server thread: keeps the current request's
  // connection open without its thread and answers it later. Throws
  // Error(RESOURCE_EXHAUSTED) when the client origin has too many waits open.
  void defer(std::shared_ptr<DeferredAnswer> answer);

  ConnectionReactor::WaitCounts waitCounts() const { return reactor_->waitCounts(); }
  // Stops accepting, closes idle connections, answers parked waits and
  // waits for the requests being served.
  void stopPromptly();

 private:
  bool process_and_close_socket(socket_t sock) override;
  void serve(std::shared_ptr<HttpConnection> connection);
  void answer(std::shared_ptr<HttpConnection> connection);
  void rest(std::shared_ptr<HttpConnection> connection);
  // Counts the connection under its forwarded client's cap; false (and
  // answered) when that client holds too many.
  bool placeClient(HttpConnection& connection);
  // Hands a deferred answer's work over; its end parks the connection.
  void startDeferred(std::shared_ptr<HttpConnection> connection);

  Limits limits_;
  ClientOrigin origins_;
  ErrorAnswer errorAnswer_;
  OriginCounts connections_, waits_;
  std::unique_ptr<httplib::ThreadPool> workers_;
  std::shared_ptr<ConnectionReactor> reactor_;
  socket_t listenSocket_ = INVALID_SOCKET;
  std::atomic<bool> stopping_ = false;
  bool stopped_ = false;
};

}  // namespace oravel::backend
