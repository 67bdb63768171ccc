#include "platform/backend/internet_reachability.h"

#include "platform/backend/client_error.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/rest_transport.h"

#include <QPointer>

namespace oravel {

InternetReachability::InternetReachability(BackendConnection& connection, QObject* parent)
    : QObject(parent)
    , connection_(connection)
{
    timer_.setInterval(probeIntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { probe(); });
}

void InternetReachability::subscribe()
{
    if (++subscribers_ == 1) {
        timer_.start();
        probe();
    } else if (connected_) {
        // A late subscriber hears the current status too.
        QTimer::singleShot(0, this, [this] {
            if (connected_)
                emit statusChanged(*connected_);
        });
    }
}

void InternetReachability::unsubscribe()
{
    subscribers_ = std::max(0, subscribers_ - 1);
    if (subscribers_ == 0)
        timer_.stop();
}

QCoro::Task<bool> InternetReachability::probe()
{
    QPointer<InternetReachability> self(this);
    const BackendEndpoints& endpoints = connection_.endpoints();
    // The change signal answers at once without a wait; a hosted store is
    // asked for one document that need not exist.
    const QUrl url = endpoints.changes.isEmpty()
        ? QUrl(endpoints.documents.toString() + QStringLiteral("/_reachability_/probe"))
        : endpoints.changes;
    bool answered = true;
    try {
        co_await connection_.transport().send(RestTransport::Request::get(url));
    } catch (const ClientError& error) {
        // Any answer from the server, even a refusal, means it is reachable.
        answered = !error.isOffline();
    }
    if (!self)
        co_return answered;
    if (connected_ != answered) {
        connected_ = answered;
        emit statusChanged(answered);
    }
    co_return answered;
}

}  // namespace oravel
