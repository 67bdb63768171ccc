#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

#include <qcoro/qcorotask.h>

namespace oravel {

// Which network interfaces are up. Uses the platform's network information
// where a backend for it loads (NetworkManager and the like); elsewhere, as
// in a container, it reads the interfaces themselves every few seconds while
// anyone listens. Repeated equal results are not reported twice.
class ConnectivityMonitor : public QObject {
    Q_OBJECT
public:
    enum class Kind { None, Ethernet, Wifi, Mobile, Vpn, Other };
    Q_ENUM(Kind)

    explicit ConnectivityMonitor(QObject* parent = nullptr);

    // The current result: one entry per kind of interface that is up, or {None}.
    QCoro::Task<QList<Kind>> checkConnectivity();
    QList<Kind> current() const { return current_; }

    void subscribe();
    void unsubscribe();

    static QString kindName(Kind kind);

    static constexpr int pollIntervalMs = 3000;

signals:
    void connectivityChanged(const QList<oravel::ConnectivityMonitor::Kind>& result);

private:
    QList<Kind> read() const;
    void refresh();

    QList<Kind> current_{Kind::None};
    QTimer poll_;
    int subscribers_ = 0;
    bool usesPlatformInformation_ = false;
};

}  // namespace oravel
