/*
 * Answers the JSON account methods and the token refresh over HTTP by passing them to
 * IdentityService and turning its results and exceptions into responses. A request that may be
 * deferred takes one of two detours: password methods run on a work queue, and mail requests are
 * worked out at once but answered at a set time. Both detours, like the direct path, end in
 * respond, which checks the request and picks the method.
 */
#include "backend/accounts/identity_api.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include "backend/accounts/identity_error.h"
#include "backend/accounts/identity_service.h"
#include "backend/work_queue.h"
#include "core/error.h"

namespace oravel::backend {

namespace {

// Ends in the colon, so what follows it in the path is the method name: "accounts:signUp" leaves
// "signUp".
const QString kAccountsPrefix = QStringLiteral("/identitytoolkit.googleapis.com/v1/accounts:");
const QString kTokenPath = QStringLiteral("/securetoken.googleapis.com/v1/token");

HttpResponse json(const QJsonObject& body, int status = 200) {
  return {status, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

// Account errors carry an errors list and no status name, unlike the overload below, which serves
// the other failures.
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

// An empty body or a JSON array is refused as well, so callers can read fields without checking
// the type of the document.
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
  // Empty for the token path, which therefore matches neither detour below and goes straight to
  // respond.
  const QString method = request.path.startsWith(kAccountsPrefix) ? request.path.mid(kAccountsPrefix.size()) : QString();
  static const QStringList hashing{QStringLiteral("signUp"), QStringLiteral("signInWithPassword"), QStringLiteral("update"),
                                   QStringLiteral("resetPassword")};
  // Without a queue, or when the request may not be deferred, the same method runs directly in the
  // calling thread.
  if (request.mayDefer && passwordWork_ && hashing.contains(method)) return onPasswordWork(request);
  if (request.mayDefer && method == QLatin1String("sendOobCode") && service_.settings().enumerationProtection) {
    // Known and unknown addresses alike: the answer leaves at a fixed time.
    const auto due = std::chrono::steady_clock::now() + kResetAnswerTime;
    // The due time was taken before this call, so the time the work takes is part of the wait and
    // does not show in the answer's timing unless it exceeds kResetAnswerTime.
    HttpResponse response = respond(request, nullptr);
    auto deferred = std::make_shared<DeferredAnswer>();
    // Copies the response before deferred is attached to it; a copy made afterwards would make the
    // deferred answer own itself.
    deferred->answer = [answer = response] { return answer; };
    deferred->answerAt(due);
    response.deferred = std::move(deferred);
    return response;
  }
  return respond(request, nullptr);
}

HttpResponse IdentityApi::onPasswordWork(const HttpRequest& request) {
  auto deferred = std::make_shared<DeferredAnswer>();
  // The connection owns the deferred answer until it is sent, so the work
  // may point at it.
  DeferredAnswer* answer = deferred.get();
  // The request is copied because the job runs after this call has returned. The answer is
  // captured as a plain pointer, since a shared one stored in its own start function would keep it
  // alive forever.
  deferred->start = [this, request, answer](std::function<void()> ready) {
    const bool queued = passwordWork_->post([this, request, answer, ready] {
      int delayMs = 0;
      const HttpResponse response = respond(request, &delayMs);
      answer->answer = [response] { return response; };
      // The slowdown for failed sign-ins is set as a time to answer, so the worker is free for the
      // next job instead of sleeping. The content and the time are both set before ready() is
      // called.
      if (delayMs > 0) answer->answerAt(std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs));
      else answer->answerNow();
      ready();
    });
    if (queued) return;
    // The job was not taken, so nothing else will call ready(): the refusal has to be filled in
    // and announced here, or the client would wait without an answer.
    HttpResponse busy = failure(503, QStringLiteral("The server is busy with other sign-ins; try again in a moment"),
                                QStringLiteral("UNAVAILABLE"));
    busy.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("1")));
    answer->answer = [busy] { return busy; };
    answer->answerNow();
    ready();
  };
  HttpResponse response;
  response.deferred = std::move(deferred);
  return response;
}

// Turns exceptions into responses, so a job on the queue still gets an answer to send when the
// service throws. The handlers go from the specific types to the general one. delayMs may be null
// and is only passed on.
HttpResponse IdentityApi::respond(const HttpRequest& request, int* delayMs) {
  try {
    if (request.method != QLatin1String("POST")) return failure(404, QStringLiteral("Not found"), QStringLiteral("NOT_FOUND"));
    // Comes before the key check, so a token refresh is answered without the key parameter.
    if (request.path == kTokenPath) return token(request);
    if (request.query.value(QStringLiteral("key")).isEmpty())
      return failure(403, QStringLiteral("The request is missing a valid API key."), QStringLiteral("PERMISSION_DENIED"));
    // Relies on serves() having accepted the path: since it is not the token path, it starts with
    // the prefix.
    return accounts(request, request.path.mid(kAccountsPrefix.size()), delayMs);
  } catch (const IdentityError& e) {
    return failure(e);
  } catch (const core::Error& e) {
    return failure(e.httpStatus(), e.message(), e.statusName());
  } catch (const std::exception&) {
    // The exception's own text is kept out of the answer.
    return failure(500, QStringLiteral("Internal error"), QStringLiteral("INTERNAL"));
  }
}

HttpResponse IdentityApi::accounts(const HttpRequest& request, const QString& method, int* delayMs) {
  // Parsed before the method is looked at, so a malformed body is reported as INVALID_JSON even
  // for an unknown method.
  const QJsonObject body = parseBody(request.body);
  if (method == QLatin1String("signUp")) return json(service_.signUp(body, request.clientOrigin));
  if (method == QLatin1String("signInWithPassword"))
    return json(service_.signInWithPassword(body, request.clientOrigin, delayMs));
  if (method == QLatin1String("lookup")) return json(service_.lookup(body));
  if (method == QLatin1String("sendOobCode")) return json(service_.sendOobCode(body));
  if (method == QLatin1String("update")) return json(service_.update(body));
  if (method == QLatin1String("resetPassword")) return json(service_.resetPassword(body));
  return failure(404, QStringLiteral("Unknown method accounts:") + method, QStringLiteral("NOT_FOUND"));
}

HttpResponse IdentityApi::token(const HttpRequest& request) {
  QString grantType, refreshToken;
  // The first character that is not white space decides between JSON and form data; the
  // Content-Type header is not consulted.
  if (request.body.trimmed().startsWith('{')) {
    const QJsonObject body = parseBody(request.body);
    grantType = body.value("grant_type").toString();
    refreshToken = body.value("refresh_token").toString();
  } else {
    QString form = QString::fromUtf8(request.body);
    // Done before decoding, so that an encoded plus in the token is not taken for a space.
    form.replace(u'+', u' ');
    const QUrlQuery query(form);
    grantType = query.queryItemValue(QStringLiteral("grant_type"), QUrl::FullyDecoded);
    refreshToken = query.queryItemValue(QStringLiteral("refresh_token"), QUrl::FullyDecoded);
  }
  // A missing field arrives here as an empty string and is left for refresh to judge.
  return json(service_.refresh(grantType, refreshToken));
}

}  // namespace oravel::backend
