#include "platform/backend/rest_transport.h"

#include "core/error.h"
#include "platform/backend/client_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <coroutine>
#include <memory>

namespace oravel {

using Code = ClientError::Code;

namespace {

// The error shapes of the protocols: {"error": {"code", "message", "status"}}
// (documents, functions) or a message holding "CODE : detail" (accounts).
ClientError errorFromAnswer(int httpStatus, const QByteArray& body)
{
    const QJsonObject error = QJsonDocument::fromJson(body).object().value(QStringLiteral("error")).toObject();
    const QString message = error.value(QStringLiteral("message")).toString();
    const QString status = error.value(QStringLiteral("status")).toString();
    if (!status.isEmpty())
        return ClientError::fromCore(core::Error(core::Error::codeFromName(status), message, httpStatus));
    switch (httpStatus) {
    case 400: return ClientError(Code::InvalidArgument, message);
    case 401: return ClientError(Code::Unauthenticated, message);
    case 403: return ClientError(Code::PermissionDenied, message);
    case 404: return ClientError(Code::NotFound, message.isEmpty() ? QStringLiteral("Not found") : message);
    case 409: return ClientError(Code::Aborted, message);
    case 413: return ClientError(Code::InvalidArgument, message);
    case 429: return ClientError(Code::ResourceExhausted, message);
    case 503: return ClientError(Code::Unavailable, message);
    default: return ClientError(Code::Unknown, message.isEmpty() ? QStringLiteral("HTTP %1").arg(httpStatus) : message);
    }
}

// Resumes its waiter when the reply finishes, or when the reply is destroyed
// unfinished (its transport went away), so no request is left waiting for an
// answer that can no longer come.
class ReplyEnd {
public:
    explicit ReplyEnd(QNetworkReply* reply)
        : reply_(reply)
    {
    }

    bool await_ready()
    {
        finished_ = reply_->isFinished();
        return finished_;
    }

    void await_suspend(std::coroutine_handle<> waiter)
    {
        auto resumed = std::make_shared<bool>(false);
        auto resume = [this, waiter, resumed](bool finished) {
            if (*resumed)
                return;  // the awaiter is gone by now: touch nothing of it
            *resumed = true;
            finished_ = finished;
            waiter.resume();
        };
        QObject::connect(reply_, &QNetworkReply::finished, reply_, [resume] { resume(true); });
        QObject::connect(reply_, &QObject::destroyed, [resume] { resume(false); });
    }

    bool await_resume() const noexcept { return finished_; }

private:
    QNetworkReply* reply_;
    bool finished_ = false;
};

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
    const bool abandonable = !request.abandonWith.isNull();
    const auto abandoned = [&] { return abandonable && request.abandonWith.isNull(); };
    if (request.credentials != Credentials::None && decorator_) {
        const auto extra = co_await decorator_(request.credentials);
        request.headers += extra;
    }
    if (!self || abandoned())
        throw ClientError(Code::Cancelled, QStringLiteral("The request was cancelled"));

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
    if (abandonable) {
        // Queued: the abort must not resume this request inside whoever
        // deleted the object.
        connect(request.abandonWith.data(), &QObject::destroyed, reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);
    }
    ReplyEnd answered(reply.get());  // named: this compiler may end a co_await temporary early
    if (!co_await answered) {
        (void)reply.release();  // already destroyed with its transport
        throw ClientError(Code::Cancelled, QStringLiteral("The request was cancelled"));
    }
    if (abandoned())
        throw ClientError(Code::Cancelled, QStringLiteral("The request was cancelled"));

    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    if (httpStatus == 0) {
        if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
            throw ClientError::offline(Code::DeadlineExceeded, QStringLiteral("The backend did not answer in time"));
        throw ClientError::offline(Code::Unavailable, QStringLiteral("The backend cannot be reached: ") + reply->errorString());
    }
    if (httpStatus >= 400)
        throw errorFromAnswer(httpStatus, body);
    if (body.trimmed().isEmpty())
        co_return QJsonValue(QJsonObject());
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw ClientError(Code::Internal, QStringLiteral("The backend's answer is not JSON: ") + parseError.errorString());
    co_return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

}  // namespace oravel
