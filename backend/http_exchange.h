#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QMultiMap>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace oravel::backend {

// An HTTP request as the API sees it, independent of the server library.
struct HttpRequest {
  QString method;                     // "GET", "POST", "PATCH", "DELETE"
  QString path;                       // decoded, e.g. "/v1/projects/p/databases/(default)/documents/posts/a"
  QMultiMap<QString, QString> query;  // decoded query parameters
  QString authorization;              // the Authorization header, if any
  QString clientOrigin;               // the client's address (ClientOrigin), for limits per client
  QByteArray body;
  // Whether the server can keep this request waiting without a thread (a
  // `DeferredAnswer`); a handler called directly must answer at once.
  bool mayDefer = false;
};

struct HttpResponse;

// A long wait on the store's change sequence that the server keeps open
// without a thread: it answers with `answer()` once the sequence passes
// `after`, at `until`, or when it stops.
struct DeferredAnswer {
  qint64 after = 0;
  std::chrono::steady_clock::time_point until;
  std::function<HttpResponse()> answer;
};

struct HttpResponse {
  int status = 200;
  QByteArray body;
  QByteArray contentType = "application/json; charset=UTF-8";
  QList<QPair<QByteArray, QByteArray>> headers = {};  // further response headers
  std::shared_ptr<DeferredAnswer> deferred = {};      // set: the body is only a placeholder
};

}  // namespace oravel::backend
