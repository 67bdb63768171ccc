#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QMultiMap>
#include <QString>
#include <chrono>
#include <functional>
#include <limits>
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

// An answer the server sends later while the connection holds no thread:
// with `answer()` once the store's change sequence passes `after`, at
// `until`, or when the server stops. A long wait sets those; work done
// elsewhere (a password hash) sets `start` too.
struct DeferredAnswer {
  qint64 after = 0;
  std::chrono::steady_clock::time_point until;
  // Asked once the sequence has passed `after`: whether the commits since
  // concern this wait (a wait about some collections sleeps through commits
  // to others). Unset: every commit does. Called on the thread that holds
  // the connection, so it may keep state of its own.
  std::function<bool()> concerned;
  std::function<HttpResponse()> answer;
  // Called once the connection has left its worker. The work calls `ready`
  // when it is done, after setting `answer` (and `after`/`until`: answer at
  // once, or hold the answer back until a time). Such answers do not count
  // as the client's open waits: their queue has a bound of its own.
  std::function<void(std::function<void()> ready)> start;

  // Answer at once / not before `time`, whatever the sequence does.
  void answerNow() { after = -1; }
  void answerAt(std::chrono::steady_clock::time_point time) {
    after = std::numeric_limits<qint64>::max();
    until = time;
  }
};

struct HttpResponse {
  int status = 200;
  QByteArray body;
  QByteArray contentType = "application/json; charset=UTF-8";
  QList<QPair<QByteArray, QByteArray>> headers = {};  // further response headers
  std::shared_ptr<DeferredAnswer> deferred = {};      // set: the body is only a placeholder
};

}  // namespace oravel::backend
