#pragma once

#include "platform/system/connectivity_monitor.h"

#include <QObject>
#include <QPointer>

namespace oravel {

class InternetReachability;

// What a list page knows about the network while it is shown: whether the
// backend answers (reachability) and which interface is up (connectivity).
// Subscribes to both monitors on creation and cancels both when destroyed;
// the current connectivity is also asked for once at the start.
class ConnectivityWatch : public QObject {
    Q_OBJECT
public:
    explicit ConnectivityWatch(QObject* parent = nullptr);
    ~ConnectivityWatch() override;

    bool isConnected() const { return connected_; }
    ConnectivityMonitor::Kind connectivity() const { return connectivity_; }

signals:
    void changed();

private:
    void onStatus(bool connected);
    void onConnectivity(const QList<ConnectivityMonitor::Kind>& result);
    QCoro::Task<> askOnce();

    QPointer<InternetReachability> reachability_;
    QPointer<ConnectivityMonitor> monitor_;
    bool connected_ = false;
    ConnectivityMonitor::Kind connectivity_ = ConnectivityMonitor::Kind::None;
    QList<ConnectivityMonitor::Kind> lastResult_;
};

}  // namespace oravel
