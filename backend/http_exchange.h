#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QMultiMap>
#include <QString>

namespace oravel::backend {

// An HTTP request as the API sees it, independent of the server library.
struct HttpRequest {
  QString method;                     // "GET", "POST", "PATCH", "DELETE"
  QString path;                       // decoded, e.g. "/v1/projects/p/databases/(default)/documents/posts/a"
  QMultiMap<QString, QString> query;  // decoded query parameters
  QString authorization;              // the Authorization header, if any
  QString clientOrigin;               // the client's address (ClientOrigin), for limits per client
  QByteArray body;
};

struct HttpResponse {
  int status = 200;
  QByteArray body;
  QByteArray contentType = "application/json; charset=UTF-8";
  QList<QPair<QByteArray, QByteArray>> headers = {};  // further response headers
};

}  // namespace oravel::backend
