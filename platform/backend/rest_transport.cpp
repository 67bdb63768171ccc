#include "platform/backend/rest_transport.h"

#include "core/error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

namespace oravel {

using core::Error;
using core::StatusCode;

namespace {

// The error shapes of the protocols: {"error": {"code", "message", "status"}}
// (documents, functions) or a message holding "CODE : detail" (accounts).
Error errorFromAnswer(int httpStatus, const QByteArray& body)
{
    const QJsonObject error = QJsonDocument::fromJson(body).object().value(QStringLiteral("error")).toObject();
    const QString message = error.value(QStringLiteral("message")).toString();
    const QString status = error.value(QStringLiteral("status")).toString();
    if (!status.isEmpty())
        return Error(Error::codeFromName(status), message, httpStatus);
    switch (httpStatus) {
    case 400: return Error(StatusCode::InvalidArgument, message, httpStatus);
    case 401: return Error(StatusCode::Unauthenticated, message, httpStatus);
    case 403: return Error(StatusCode::PermissionDenied, message, httpStatus);
    case 404: return Error(StatusCode::NotFound, message.isEmpty() ? QStringLiteral("Not found") : message, httpStatus);
    case 409: return Error(StatusCode::Aborted, message, httpStatus);
    case 413: return Error(StatusCode::InvalidArgument, message, httpStatus);
    case 429: return Error(StatusCode::ResourceExhausted, message, httpStatus);
    case 503: return Error(StatusCode::Unavailable, message, httpStatus);
    default: return Error(StatusCode::Unknown, message.isEmpty() ? QStringLiteral("HTTP %1").arg(httpStatus) : message, httpStatus);
    }
}

}  // namespace

RestTransport::Request RestTransport::Request::get(const QUrl& url)
{
    Request request;
    request.method = "GET";
    request.url = url;
    return request;
}

RestTransport::Request RestTransport::Request::post(const QUrl& url, const QJsonValue& body)
{
    Request request;
    request.url = url;
    request.body = body;
    return request;
}

RestTransport::RestTransport(QObject* parent)
    : QObject(parent)
    , network_(new QNetworkAccessManager(this))
{
}

RestTransport::~RestTransport()
{
    // Requests still waiting end with an error now: a reply deleted with its
    // manager would never finish, leaving whoever awaits it suspended forever.
    for (QNetworkReply* reply : network_->findChildren<QNetworkReply*>())
        reply->abort();
}

QCoro::Task<QJsonValue> RestTransport::send(Request request)
{
    QPointer<RestTransport> self(this);
    if (request.decorate && decorator_) {
        const auto extra = co_await decorator_();
        request.headers += extra;
    }
    if (!self)
        throw Error(StatusCode::Cancelled, QStringLiteral("The request was cancelled"));

    QNetworkRequest networkRequest(request.url);
    networkRequest.setTransferTimeout(timeoutMs_);
    networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    for (const auto& [name, value] : std::as_const(request.headers))
        networkRequest.setRawHeader(name, value);
    QByteArray payload = request.rawBody;
    if (request.body) {
        payload = request.body->isArray() ? QJsonDocument(request.body->toArray()).toJson(QJsonDocument::Compact)
                                          : QJsonDocument(request.body->toObject()).toJson(QJsonDocument::Compact);
    }

    // The reply is resumed from inside its own finished signal, so it may
    // only be deleted later, never right here.
    struct DeleteLater {
        void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
    };
    std::unique_ptr<QNetworkReply, DeleteLater> reply(
        network_->sendCustomRequest(networkRequest, request.method, payload));
    co_await reply.get();

    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    if (httpStatus == 0) {
        if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
            throw Error(StatusCode::DeadlineExceeded, QStringLiteral("The backend did not answer in time"));
        throw Error(StatusCode::Unavailable, QStringLiteral("The backend cannot be reached: ") + reply->errorString());
    }
    if (httpStatus >= 400)
        throw errorFromAnswer(httpStatus, body);
    if (body.trimmed().isEmpty())
        co_return QJsonValue(QJsonObject());
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw Error(StatusCode::Internal, QStringLiteral("The backend's answer is not JSON: ") + parseError.errorString());
    co_return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

}  // namespace oravel
