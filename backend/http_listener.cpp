#include "backend/http_listener.h"

#include <sys/socket.h>

#include "backend/http_connection.h"
#include "core/error.h"

namespace oravel::backend {

namespace {

int millis(time_t sec, time_t usec) { return static_cast<int>(sec * 1000 + usec / 1000); }

// The library accepts on its own thread and hands each socket over through
// a task queue; this one runs the hand-over right there, since it only
// passes the socket to the reactor.
class HandOver : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> fn) override { fn(); }
  void shutdown() override {}
};

// The request on the current worker's connection, for `defer`.
thread_local HttpConnection* current = nullptr;

}  // namespace

HttpListener::HttpListener(ChangeSignal& changes, Limits limits, ErrorAnswer errorAnswer, ClientOrigin origins)
    : limits_(limits), origins_(std::move(origins)), errorAnswer_(std::move(errorAnswer)) {
  new_task_queue = [] { return new HandOver; };
  set_socket_options([this](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    listenSocket_ = sock;
  });
  workers_ = std::make_unique<httplib::ThreadPool>(static_cast<size_t>(limits_.workers));
  ConnectionReactor::Timing timing = limits_.timing;
  timing.body = limits_.requestRead;
  timing.maxBodyBytes = limits_.maxBodyBytes;
  reactor_ = std::make_shared<ConnectionReactor>(
      changes, timing, [this](std::shared_ptr<HttpConnection> connection, bool due) {
        workers_->enqueue([this, connection = std::move(connection), due]() mutable {
          if (due) {
            answer(std::move(connection));
          } else {
            serve(std::move(connection));
          }
        });
      });
}

HttpListener::~HttpListener() { stopPromptly(); }

int HttpListener::bindTo(const std::string& host, int port) {
  const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
  // The library listens with a backlog of a handful; a busy server needs
  // room for a burst of connections while the accept loop catches up.
  if (bound > 0 && listenSocket_ != INVALID_SOCKET) ::listen(listenSocket_, limits_.backlog);
  return bound;
}

void HttpListener::stopPromptly() {
  if (stopped_) return;
  stopped_ = true;
  stopping_ = true;
  stop();
  reactor_->stop();
  workers_->shutdown();
}

bool HttpListener::process_and_close_socket(socket_t sock) {
  auto connection = std::make_shared<HttpConnection>(sock, HttpConnection::peerAddress(sock),
                                                     millis(read_timeout_sec_, read_timeout_usec_),
                                                     millis(write_timeout_sec_, write_timeout_usec_));
  // A trusted proxy carries every client's connections: its own cap is
  // larger, and each request's client is counted once its head is here.
  const bool proxy = origins_.trusts(QString::fromStdString(connection->origin()));
  const int cap = proxy ? limits_.connectionsPerProxy : limits_.connectionsPerOrigin;
  connection->originSlot = connections_.acquire(connection->origin(), cap);
  if (!connection->originSlot) {
    connection->sendResponse(
        errorAnswer_(503, QStringLiteral("Too many connections from this client (at most %1)").arg(cap)), true);
    return false;
  }
  connection->requestsLeft = keep_alive_max_count_;
  connection->waitingSince = HttpConnection::Clock::now();
  reactor_->adopt(std::move(connection));
  return true;
}

void HttpListener::serve(std::shared_ptr<HttpConnection> connection) {
  for (;;) {
    // A length that is not a length gets an answer rather than a read
    // that waits for bytes that never come.
    bool tooLarge = false;
    if (const QString problem = connection->contentLengthProblem(limits_.maxBodyBytes, tooLarge); !problem.isEmpty()) {
      connection->sendResponse(errorAnswer_(tooLarge ? 413 : 400, problem), true);
      return;
    }
    if (!placeClient(*connection)) return;
    connection->setReadDeadline(HttpConnection::Clock::now() + limits_.requestRead);
    const bool closeAfter = connection->requestsLeft <= 1 || stopping_;
    --connection->requestsLeft;
    bool closedByRequest = false;
    current = connection.get();
    const bool ok = process_request(*connection, closeAfter, closedByRequest, nullptr);
    current = nullptr;
    connection->setReadDeadline(HttpConnection::Clock::time_point::max());
    connection->setDiscardWrites(false);
    if (connection->deferred) {
      connection->closeAfterDeferred = !ok || closeAfter || closedByRequest;
      if (connection->deferred->start) return startDeferred(std::move(connection));
      reactor_->park(std::move(connection));
      return;
    }
    if (!ok || closeAfter || closedByRequest) return;
    if (!connection->headComplete()) return rest(std::move(connection));
  }
}

bool HttpListener::placeClient(HttpConnection& connection) {
  const std::string& peer = connection.origin();
  connection.requestOrigin = peer;
  if (!origins_.trusts(QString::fromStdString(peer))) return true;
  const QString forwarded = QString::fromLatin1(connection.headerValues("x-forwarded-for"));
  const QString proxy = QString::fromStdString(peer);
  const QString client = origins_.of(proxy, forwarded);
  connection.requestOrigin = client.toStdString();
  // Nothing forwarded: the proxy's own request, under the proxy's cap.
  if (client == origins_.of(proxy, QString()) || connection.requestOrigin == connection.clientOrigin) return true;
  auto slot = connections_.acquire(connection.requestOrigin, limits_.connectionsPerOrigin);
  if (!slot) {
    connection.sendResponse(
        errorAnswer_(503, QStringLiteral("Too many connections from this client (at most %1)").arg(limits_.connectionsPerOrigin)),
        true);
    return false;
  }
  connection.clientOrigin = connection.requestOrigin;
  connection.clientSlot = std::move(slot);
  return true;
}

void HttpListener::startDeferred(std::shared_ptr<HttpConnection> connection) {
  const auto start = std::exchange(connection->deferred->start, {});
  // The work may end after the listener has stopped, or is gone: then the
  // answer goes out from the work's own thread.
  std::weak_ptr<ConnectionReactor> reactor = reactor_;
  start([reactor, connection]() mutable {
    if (const auto r = reactor.lock()) return r->park(std::move(connection));
    const auto deferred = std::move(connection->deferred);
    connection->sendResponse(deferred->answer(), true);
  });
}

void HttpListener::answer(std::shared_ptr<HttpConnection> connection) {
  const auto deferred = std::move(connection->deferred);
  connection->pollSlot.reset();
  const bool closeAfter = connection->closeAfterDeferred || stopping_;
  if (!connection->sendResponse(deferred->answer(), closeAfter) || closeAfter) return;
  if (connection->headComplete()) return serve(std::move(connection));
  rest(std::move(connection));
}

void HttpListener::rest(std::shared_ptr<HttpConnection> connection) {
  connection->headStarted = connection->hasBuffered();
  connection->waitingSince = HttpConnection::Clock::now();
  reactor_->adopt(std::move(connection));
}

void HttpListener::defer(std::shared_ptr<DeferredAnswer> answer) {
  HttpConnection* connection = current;
  if (!connection) throw core::Error(core::StatusCode::Internal, QStringLiteral("No request to defer"));
  if (!answer->start) {
    auto slot = waits_.acquire(connection->requestOrigin, limits_.waitsPerOrigin);
    if (!slot)
      throw core::Error(core::StatusCode::ResourceExhausted,
                        QStringLiteral("Too many open waits from this client (at most %1)").arg(limits_.waitsPerOrigin), 429);
    connection->pollSlot = std::move(slot);
  }
  connection->deferred = std::move(answer);
  connection->setDiscardWrites(true);
}

}  // namespace oravel::backend
