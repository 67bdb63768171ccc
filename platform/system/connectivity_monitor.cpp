/*
 * Reports the kinds of network interface in use, from the system's interface list and, where a
 * backend loaded, the platform's reachability. read() builds the list; refresh() compares it with
 * the stored one and emits on a difference. The platform's signal or the poll timer drives
 * refresh(), and the timer runs only while someone is subscribed.
 */
#include "platform/system/connectivity_monitor.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace oravel {

namespace {

ConnectivityMonitor::Kind kindOf(const QNetworkInterface& interface)
{
    switch (interface.type()) {
    case QNetworkInterface::Ethernet: return ConnectivityMonitor::Kind::Ethernet;
    case QNetworkInterface::Wifi: return ConnectivityMonitor::Kind::Wifi;
    case QNetworkInterface::Phonet:
    case QNetworkInterface::Ieee802154:
    case QNetworkInterface::SixLoWPAN: return ConnectivityMonitor::Kind::Mobile;
    case QNetworkInterface::Virtual: return ConnectivityMonitor::Kind::Vpn;
    // Types without a case, PPP among them, still count as a connection instead of reading as
    // offline.
    default: return ConnectivityMonitor::Kind::Other;
    }
}

}  // namespace

ConnectivityMonitor::ConnectivityMonitor(QObject* parent)
    : QObject(parent)
{
    poll_.setInterval(pollIntervalMs);
    connect(&poll_, &QTimer::timeout, this, &ConnectivityMonitor::refresh);
    // Without a backend the flag stays false, and subscribe() falls back to the timer.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        if (auto* info = QNetworkInformation::instance()) {
            usesPlatformInformation_ = true;
            connect(info, &QNetworkInformation::reachabilityChanged, this, &ConnectivityMonitor::refresh);
        }
    }
    current_ = read();
}

QList<ConnectivityMonitor::Kind> ConnectivityMonitor::read() const
{
    if (usesPlatformInformation_) {
        // Any other answer, Unknown included, leaves the decision to the interfaces.
        if (QNetworkInformation::instance()->reachability() == QNetworkInformation::Reachability::Disconnected)
            return {Kind::None};
    }
    QList<Kind> kinds;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        // Up alone is not enough: an Ethernet port without a cable can be up but not running.
        // Loopback would hide being offline.
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const Kind kind = kindOf(interface);
        // Two Ethernet cards and one Wi-Fi card give two entries, in order of first appearance.
        if (!kinds.contains(kind))
            kinds << kind;
    }
    return kinds.isEmpty() ? QList<Kind>{Kind::None} : kinds;
}

QCoro::Task<QList<ConnectivityMonitor::Kind>> ConnectivityMonitor::checkConnectivity()
{
    current_ = read();
    co_return QList<Kind>(current_);  // a copy: this compiler moves members named in co_return
}

void ConnectivityMonitor::subscribe()
{
    // Only the step from 0 to 1 starts the timer; starting it again for a second subscriber would
    // restart its interval.
    if (++subscribers_ == 1 && !usesPlatformInformation_)
        poll_.start();
}

void ConnectivityMonitor::unsubscribe()
{
    // Clamped at zero: a count of -1 would keep the next subscribe() from reaching 1 and starting
    // the timer.
    subscribers_ = std::max(0, subscribers_ - 1);
    if (subscribers_ == 0)
        poll_.stop();
}

void ConnectivityMonitor::refresh()
{
    const QList<Kind> now = read();
    if (now == current_)
        return;
    current_ = now;
    emit connectivityChanged(current_);
}

QString ConnectivityMonitor::kindName(Kind kind)
{
    switch (kind) {
    case Kind::None: return QStringLiteral("none");
    case Kind::Ethernet: return QStringLiteral("ethernet");
    case Kind::Wifi: return QStringLiteral("wifi");
    case Kind::Mobile: return QStringLiteral("mobile");
    case Kind::Vpn: return QStringLiteral("vpn");
    case Kind::Other: return QStringLiteral("other");
    }
    return QString();
}

}  // namespace oravel
