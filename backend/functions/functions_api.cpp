/*
 * Serves callable functions over HTTP: it checks the envelope, identifies the caller and hands a
 * FunctionCall to the handler chosen by name. Handlers return plain JSON or throw, and handle
 * alone turns either outcome into a response. The deleted state of the caller's account is looked
 * up on each call that needs it, so it takes effect even while an ID token is still valid.
 */
#include "backend/functions/functions_api.h"

#include "backend/documents_api.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "backend/accounts/authenticated_user.h"
#include "core/error.h"

namespace oravel::backend {

namespace {

// The region must look like us-central1, so /demo/us-central1/sendEmail matches, with the function
// name as the third capture. Names run to 63 characters. The pattern is compiled once, on first
// use.
const QRegularExpression& pathPattern() {
  static const QRegularExpression pattern(QStringLiteral("^/([A-Za-z0-9_-]+)/([a-z]+-[a-z]+[0-9]+)/([A-Za-z][A-Za-z0-9_-]{0,62})$"));
  return pattern;
}

HttpResponse answer(const QJsonObject& body, int status = 200) {
  return {status, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

HttpResponse failure(const core::Error& e) {
  return answer({{"error", QJsonObject{{"status", e.statusName()}, {"message", e.message()}}}}, e.httpStatus());
}

}  // namespace

bool FunctionsApi::serves(const QString& path) { return pathPattern().match(path).hasMatch(); }

HttpResponse FunctionsApi::handle(const HttpRequest& request) {
  try {
    if (request.method != QLatin1String("POST"))
      throw core::Error::invalidArgument(QStringLiteral("Callable functions take POST"));
    // A path that does not match leaves the name empty, which no branch of dispatch accepts.
    const QString name = pathPattern().match(request.path).captured(3);
    QJsonParseError parseError{};
    const QJsonDocument body = QJsonDocument::fromJson(request.body, &parseError);
    // The object must hold data and nothing else; {"data": null} is accepted here, and handlers
    // that read arguments refuse it themselves.
    if (parseError.error != QJsonParseError::NoError || !body.isObject() || body.object().size() != 1 ||
        !body.object().contains(QLatin1String("data")))
      throw core::Error::invalidArgument(QStringLiteral("Bad Request: the body must be {\"data\": …}"));
    DocumentsApi::rejectLoneSurrogates(body.object());
    FunctionCall call;
    call.data = body.object().value(QLatin1String("data"));
    call.origin = request.clientOrigin;
    // Without the header the call goes on as signed out, and each handler decides whether that
    // will do. A header that is present must be a bearer token, so a bad one is never treated as
    // signed out. The 7 skips "Bearer " with its space.
    if (!request.authorization.isEmpty()) {
      if (!request.authorization.startsWith(QLatin1String("Bearer "), Qt::CaseInsensitive))
        throw core::Error(core::StatusCode::Unauthenticated, QStringLiteral("Unauthenticated"));
      call.caller = verifier_.verify(request.authorization.mid(7).trimmed());
    }
    return answer({{"result", dispatch(name, call)}});
  } catch (const core::Error& e) {
    return failure(e);
  } catch (const std::exception&) {
    // Other exceptions are answered with a fixed text, so their details do not reach the client.
    return failure(core::Error(core::StatusCode::Internal, QStringLiteral("INTERNAL")));
  }
}

// The order of the branches is the access rule. The first three names are handled before the
// deleted check, as restore has to work for a deleted account. Past that check, a deleted member
// gets PERMISSION_DENIED even for an unknown name, where others get NOT_FOUND.
QJsonValue FunctionsApi::dispatch(const QString& name, const FunctionCall& call) {
  if (name == QLatin1String("getIDAndDisplayName")) return functions_.lookup.call(call);
  if (name == QLatin1String("markProfileAndUsernameAndMediaAsDeleted")) return functions_.deletion.markDeleted(call);
  if (name == QLatin1String("restoreProfileAndUsernameAndMediaToPreDeletedState")) return functions_.deletion.restore(call);
  // A deleted account may only restore itself, and mail itself the
  // deletion notice.
  const bool deleted = call.caller && functions_.deletion.isDeleted(call.caller->uid);
  if (name == QLatin1String("sendEmail"))
    return functions_.mail.call(call, deleted ? ContactMail::Recipients::OwnAddressOnly : ContactMail::Recipients::OwnOrSupport);
  if (deleted) throw core::Error(core::StatusCode::PermissionDenied, QStringLiteral("The account is deleted; restore it first"));
  if (name == QLatin1String("deleteRepliesOfDeletedResponse")) return functions_.replies.call(call);
  if (name == QLatin1String("createGitHubIssue")) return functions_.reports.call(call);
  throw core::Error(core::StatusCode::NotFound, QStringLiteral("Function %1 does not exist").arg(name));
}

}  // namespace oravel::backend
