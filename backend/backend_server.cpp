#include "backend/backend_server.h"

#include <httplib.h>

#include <algorithm>
#include <csignal>

#include <QJsonDocument>

#include "backend/document_store.h"
#include "backend/documents_api.h"
#include "backend/http_listener.h"
#include "core/error.h"

namespace oravel::backend {

namespace {

HttpRequest toRequest(const httplib::Request& req, const ClientOrigin& origins) {
  HttpRequest out;
  out.method = QString::fromStdString(req.method);
  out.path = QString::fromStdString(req.path);
  for (const auto& [key, value] : req.params) out.query.insert(QString::fromStdString(key), QString::fromStdString(value));
  out.authorization = QString::fromStdString(req.get_header_value("Authorization"));
  // Every X-Forwarded-For line, in order: a proxy may add its own line after the client's.
  QStringList forwarded;
  for (size_t i = 0; i < req.get_header_value_count("X-Forwarded-For"); ++i)
    forwarded << QString::fromStdString(req.get_header_value("X-Forwarded-For", i));
  out.clientOrigin = origins.of(QString::fromStdString(req.remote_addr), forwarded.join(u','));
  out.body = QByteArray::fromStdString(req.body);
  return out;
}

void send(const HttpResponse& response, httplib::Response& res) {
  res.status = response.status;
  for (const auto& [name, value] : response.headers) res.set_header(name.toStdString(), value.toStdString());
  res.set_content(response.body.toStdString(), response.contentType.toStdString());
}

}  // namespace

BackendServer::BackendServer(DocumentStore& store) : store_(store), api_(std::make_unique<DocumentsApi>(store)) {
  limits_.maxBodyBytes = kMaxBodyBytes;
}

BackendServer::~BackendServer() { stop(); }

void BackendServer::setQueryBudget(qint64 rowsPerMinute) { api_->setQueryBudget(rowsPerMinute); }

void BackendServer::route(const QString& pathPrefix, Handler handler) {
  if (listener_) throw core::Error(core::StatusCode::FailedPrecondition, QStringLiteral("Add routes before starting"));
  routes_.emplace_back(pathPrefix, std::move(handler));
  std::stable_sort(routes_.begin(), routes_.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

void BackendServer::route(Matcher matches, Handler handler) {
  if (listener_) throw core::Error(core::StatusCode::FailedPrecondition, QStringLiteral("Add routes before starting"));
  matchedRoutes_.emplace_back(std::move(matches), std::move(handler));
}

HttpResponse BackendServer::dispatch(const HttpRequest& request) const {
  for (const auto& [prefix, handler] : routes_) {
    if (request.path.startsWith(prefix)) return handler(request);
  }
  for (const auto& [matches, handler] : matchedRoutes_) {
    if (matches(request.path)) return handler(request);
  }
  return api_->handle(request);
}

int BackendServer::start(const QString& host, int port) {
  if (listener_) throw core::Error(core::StatusCode::FailedPrecondition, QStringLiteral("The server is already running"));
  // A client that hangs up mid-reply must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  auto listener = std::make_unique<HttpListener>(
      store_.changes(), limits_,
      [](int status, const QString& message) {
        const auto code = status == 429 ? core::StatusCode::ResourceExhausted
                          : status == 503 ? core::StatusCode::Unavailable
                                          : core::StatusCode::InvalidArgument;
        return DocumentsApi::errorResponse(core::Error(code, message, status));
      },
      origins_);
  listener->set_payload_max_length(kMaxBodyBytes);
  listener->set_keep_alive_max_count(1000);
  listener->set_tcp_nodelay(true);  // small JSON replies must not wait for delayed ACKs
  HttpListener* raw = listener.get();
  const auto handler = [this, raw](const httplib::Request& req, httplib::Response& res) {
    HttpRequest request = toRequest(req, origins_);
    request.mayDefer = true;
    HttpResponse response = dispatch(request);
    if (response.deferred) {
      try {
        raw->defer(response.deferred);
      } catch (const core::Error& e) {
        response = DocumentsApi::errorResponse(e);
      }
    }
    send(response, res);
  };
  const char* pattern = R"(/.*)";
  listener->Get(pattern, handler);
  listener->Post(pattern, handler);
  listener->Patch(pattern, handler);
  listener->Delete(pattern, handler);
  listener->Put(pattern, [](const httplib::Request&, httplib::Response& res) {
    send(DocumentsApi::errorResponse(core::Error(core::StatusCode::InvalidArgument,
                                                 QStringLiteral("PUT is not an API method; use POST, PATCH, GET or DELETE"), 405)),
         res);
    res.set_header("Allow", "GET, POST, PATCH, DELETE");
  });
  // Failures the library answers itself (oversized or unreadable bodies,
  // unknown methods) still get the protocol's error body.
  listener->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    // The library caps form-encoded bodies far below the JSON bound; a big
    // form is the wrong type here, not an oversized request.
    const bool form = req.get_header_value("Content-Type").find("application/x-www-form-urlencoded") == 0;
    const auto error =
        res.status == 413 && form && req.body.size() <= kMaxBodyBytes
            ? core::Error(core::StatusCode::InvalidArgument,
                          QStringLiteral("Form bodies are limited to %1 bytes; send the request as application/json")
                              .arg(CPPHTTPLIB_FORM_URL_ENCODED_PAYLOAD_MAX_LENGTH),
                          415)
        : res.status == 413 ? core::Error(core::StatusCode::InvalidArgument,
                                          QStringLiteral("The request body exceeds %1 bytes").arg(kMaxBodyBytes), 413)
                            : core::Error(core::StatusCode::InvalidArgument, QStringLiteral("The request could not be read"),
                                          res.status);
    send(DocumentsApi::errorResponse(error), res);
    return httplib::Server::HandlerResponse::Handled;
  }));
  const std::string address = host.toStdString();
  const int bound = listener->bindTo(address, port);
  if (bound <= 0)
    throw core::Error(core::StatusCode::Unavailable, QStringLiteral("Cannot listen on %1 port %2").arg(host).arg(port));
  listener_ = std::move(listener);
  port_ = bound;
  api_->resumeWaiting();  // after a stop, the same store may be served again
  listening_ = true;
  thread_ = std::thread([this] {
    listener_->listen_after_bind();
    listening_ = false;
  });
  // Until the loop runs, the library's stop() would be a no-op and a quick
  // stop after start would then wait forever.
  while (listening_ && !listener_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return port_;
}

ConnectionReactor::WaitCounts BackendServer::waitCounts() const {
  return listener_ ? listener_->waitCounts() : ConnectionReactor::WaitCounts{};
}

void BackendServer::stop() {
  if (!listener_) return;
  // Long polls answer at once, idle kept-alive connections close at once,
  // requests being served finish: the stop takes as long as the slowest of
  // those, not the keep-alive time.
  api_->stopWaiting();
  listener_->stopPromptly();
  if (thread_.joinable()) thread_.join();
  listener_.reset();
  port_ = 0;
}

}  // namespace oravel::backend
