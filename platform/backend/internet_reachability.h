#pragma once

#include <QObject>
#include <QTimer>

#include <optional>

#include <qcoro/qcorotask.h>

namespace oravel {

class BackendConnection;

// Whether the backend in use answers: a light request now and then while
// anyone listens (and at once on subscribing), reporting each change of
// status. With the embedded backend this is simply true while it runs.
class InternetReachability : public QObject {
    Q_OBJECT
public:
    static constexpr int probeIntervalMs = 10000;

    explicit InternetReachability(BackendConnection& connection, QObject* parent = nullptr);

    void subscribe();
    void unsubscribe();
    // The last known status; empty before the first probe answered.
    std::optional<bool> isConnected() const { return connected_; }
    QCoro::Task<bool> probe();

signals:
    void statusChanged(bool connected);

private:
    BackendConnection& connection_;
    QTimer timer_;
    int subscribers_ = 0;
    std::optional<bool> connected_;
};

}  // namespace oravel
