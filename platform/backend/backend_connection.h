#pragma once

#include "platform/backend/backend_endpoints.h"

#include <QObject>

#include <memory>

#include <qcoro/qcorotask.h>

namespace oravel {

class EmbeddedBackend;
class RestTransport;

// The connection every backend service shares: which backend is in use and
// the transport that reaches it. connect() chooses the backend as the build
// says (see BackendEndpoints::choose), starting the embedded local backend
// when nothing else is named, and never logs a key or token.
class BackendConnection : public QObject {
    Q_OBJECT
public:
    explicit BackendConnection(QObject* parent = nullptr);
    ~BackendConnection() override;

    QCoro::Task<> connect();
    // connect() with the build's options and environment given (tests).
    void connectFor(const BackendEndpoints::Options& options, const QProcessEnvironment& environment);
    // Uses the given endpoints as they are (tests, tools).
    void connectTo(BackendEndpoints endpoints);

    bool isConnected() const { return connected_; }
    const BackendEndpoints& endpoints() const { return endpoints_; }
    RestTransport& transport() const { return *transport_; }
    // The running embedded backend, when that is the one in use.
    EmbeddedBackend* embedded() const { return embedded_.get(); }

    // Where the embedded backend keeps its data: ORAVEL_DATA_DIR when set,
    // otherwise the user's app-data location.
    static QString embeddedDataDir();

signals:
    void connected();

private:
    RestTransport* transport_;
    BackendEndpoints endpoints_;
    std::unique_ptr<EmbeddedBackend> embedded_;
    bool connected_ = false;
};

}  // namespace oravel
