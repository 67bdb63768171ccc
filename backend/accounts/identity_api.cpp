#include "backend/accounts/identity_api.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include "backend/accounts/identity_error.h"
#include "backend/accounts/identity_service.h"
#include "core/error.h"

namespace oravel::backend {

namespace {

const QString kAccountsPrefix = QStringLiteral("/identitytoolkit.googleapis.com/v1/accounts:");
const QString kTokenPath = QStringLiteral("/securetoken.googleapis.com/v1/token");

HttpResponse json(const QJsonObject& body, int status = 200) {
  return {status, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

HttpResponse failure(const IdentityError& e) {
  const QString message = e.message();
  return json({{"error", QJsonObject{{"code", e.httpStatus()},
                                     {"message", message},
                                     {"errors", QJsonArray{QJsonObject{{"message", message}, {"domain", "global"},
                                                                       {"reason", "invalid"}}}}}}},
              e.httpStatus());
}

HttpResponse failure(int status, const QString& message, const QString& statusName) {
  return json({{"error", QJsonObject{{"code", status}, {"message", message}, {"status", statusName}}}}, status);
}

QJsonObject parseBody(const QByteArray& body) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject())
    throw IdentityError(QStringLiteral("INVALID_JSON"), QStringLiteral("The request body is not a JSON object"));
  return doc.object();
}

}  // namespace

bool IdentityApi::serves(const QString& path) { return path.startsWith(kAccountsPrefix) || path == kTokenPath; }

HttpResponse IdentityApi::handle(const HttpRequest& request) {
  try {
    if (request.method != QLatin1String("POST")) return failure(404, QStringLiteral("Not found"), QStringLiteral("NOT_FOUND"));
    if (request.path == kTokenPath) return token(request);
    if (request.query.value(QStringLiteral("key")).isEmpty())
      return failure(403, QStringLiteral("The request is missing a valid API key."), QStringLiteral("PERMISSION_DENIED"));
    return accounts(request, request.path.mid(kAccountsPrefix.size()));
  } catch (const IdentityError& e) {
    return failure(e);
  } catch (const core::Error& e) {
    return failure(e.httpStatus(), e.message(), e.statusName());
  } catch (const std::exception&) {
    return failure(500, QStringLiteral("Internal error"), QStringLiteral("INTERNAL"));
  }
}

HttpResponse IdentityApi::accounts(const HttpRequest& request, const QString& method) {
  const QJsonObject body = parseBody(request.body);
  if (method == QLatin1String("signUp")) return json(service_.signUp(body));
  if (method == QLatin1String("signInWithPassword")) return json(service_.signInWithPassword(body, request.clientOrigin));
  if (method == QLatin1String("lookup")) return json(service_.lookup(body));
  if (method == QLatin1String("sendOobCode")) return json(service_.sendOobCode(body));
  if (method == QLatin1String("update")) return json(service_.update(body));
  if (method == QLatin1String("resetPassword")) return json(service_.resetPassword(body));
  return failure(404, QStringLiteral("Unknown method accounts:") + method, QStringLiteral("NOT_FOUND"));
}

HttpResponse IdentityApi::token(const HttpRequest& request) {
  QString grantType, refreshToken;
  if (request.body.trimmed().startsWith('{')) {
    const QJsonObject body = parseBody(request.body);
    grantType = body.value("grant_type").toString();
    refreshToken = body.value("refresh_token").toString();
  } else {
    QString form = QString::fromUtf8(request.body);
    form.replace(u'+', u' ');
    const QUrlQuery query(form);
    grantType = query.queryItemValue(QStringLiteral("grant_type"), QUrl::FullyDecoded);
    refreshToken = query.queryItemValue(QStringLiteral("refresh_token"), QUrl::FullyDecoded);
  }
  return json(service_.refresh(grantType, refreshToken));
}

}  // namespace oravel::backend
