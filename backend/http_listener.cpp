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

HttpListener::HttpListener(ChangeSignal& changes, Limits limits, ErrorAnswer errorAnswer)
    : limits_(limits), errorAnswer_(std::move(errorAnswer)) {
  new_task_queue = [] { return new HandOver; };
  set_socket_options([this](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    listenSocket_ = sock;
  });
  workers_ = std::make_unique<httplib::ThreadPool>(static_cast<size_t>(limits_.workers));
  reactor_ = std::make_unique<ConnectionReactor>(
      changes, limits_.timing, [this](std::shared_ptr<HttpConnection> connection, bool due) {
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
  connection->originSlot = connections_.acquire(connection->origin(), limits_.connectionsPerOrigin);
  if (!connection->originSlot) {
    connection->sendResponse(
        errorAnswer_(503, QStringLiteral("Too many connections from this client (at most %1)").arg(limits_.connectionsPerOrigin)),
        true);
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
      reactor_->park(std::move(connection));
      return;
    }
    if (!ok || closeAfter || closedByRequest) return;
    if (!connection->headComplete()) return rest(std::move(connection));
  }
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
  auto slot = waits_.acquire(connection->origin(), limits_.waitsPerOrigin);
  if (!slot)
    throw core::Error(core::StatusCode::ResourceExhausted,
                      QStringLiteral("Too many open waits from this client (at most %1)").arg(limits_.waitsPerOrigin), 429);
  connection->pollSlot = std::move(slot);
  connection->deferred = std::move(answer);
  connection->setDiscardWrites(true);
}

}  // namespace oravel::backend
