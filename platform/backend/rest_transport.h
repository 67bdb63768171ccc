#pragma once

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPair>
#include <QUrl>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class QNetworkRequest;

namespace oravel {

// Sends the backend protocols' JSON requests and turns their error answers
// into ClientError, so every service reports failures the same way. A
// request decorator adds the credentials each request asks for.
class RestTransport : public QObject {
    Q_OBJECT
public:
    using Header = QPair<QByteArray, QByteArray>;

    // What a request carries: nothing (the App Check exchange itself), the
    // app's attestation only (account calls, which name the member in their
    // body), or the member's ID token as well (documents, functions).
    enum class Credentials { None, AppCheck, Member };

    // Returns the headers to add to one request; may wait (token refresh).
    using Decorator = std::function<QCoro::Task<QList<Header>>(Credentials)>;

    struct Request {
        QByteArray method = "POST";
        QUrl url;
        std::optional<QJsonValue> body;
        QByteArray contentType = "application/json";
        QByteArray rawBody;  // sent as is when `body` is empty
        QList<Header> headers;
        Credentials credentials = Credentials::Member;
        // When set, deleting this object abandons the request: `send`
        // throws Cancelled.
        QPointer<QObject> abandonWith;

        static Request get(const QUrl& url);
        static Request post(const QUrl& url, const QJsonValue& body);
    };

    explicit RestTransport(QObject* parent = nullptr);
    ~RestTransport() override;

    void setDecorator(Decorator decorator) { decorator_ = std::move(decorator); }
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }

    // The answer's JSON; throws ClientError with the protocol's status on an
    // error answer, and an offline one (Unavailable, or DeadlineExceeded on a
    // timeout) when no answer came.
    QCoro::Task<QJsonValue> send(Request request);

private:
    QNetworkAccessManager* network_;
    Decorator decorator_;
    int timeoutMs_ = 30000;
};

}  // namespace oravel
