#pragma once

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class QNetworkRequest;

namespace oravel {

// Sends the backend protocols' JSON requests and turns their error answers
// into core::Error, so every service reports failures the same way. A
// request decorator adds credentials (ID token, App Check token) per request.
class RestTransport : public QObject {
    Q_OBJECT
public:
    using Header = QPair<QByteArray, QByteArray>;
    // Returns the headers to add to one request; may wait (token refresh).
    using Decorator = std::function<QCoro::Task<QList<Header>>()>;

    struct Request {
        QByteArray method = "POST";
        QUrl url;
        std::optional<QJsonValue> body;
        QByteArray contentType = "application/json";
        QByteArray rawBody;  // sent as is when `body` is empty
        QList<Header> headers;
        bool decorate = true;  // false for requests that must not carry credentials

        static Request get(const QUrl& url);
        static Request post(const QUrl& url, const QJsonValue& body);
    };

    explicit RestTransport(QObject* parent = nullptr);
    ~RestTransport() override;

    void setDecorator(Decorator decorator) { decorator_ = std::move(decorator); }
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }

    // The answer's JSON; throws core::Error with the protocol's status on an
    // error answer, UNAVAILABLE when the backend cannot be reached, and
    // DEADLINE_EXCEEDED on a timeout.
    QCoro::Task<QJsonValue> send(Request request);

private:
    QNetworkAccessManager* network_;
    Decorator decorator_;
    int timeoutMs_ = 30000;
};

}  // namespace oravel
