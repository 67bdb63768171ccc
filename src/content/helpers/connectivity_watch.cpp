/*
 * Merges two platform monitors into one state with a single change signal. The constructor
 * connects the signals before subscribing, then reads the reachability already known and starts a
 * one-time connectivity query; later reports arrive through the slots. The destructor gives back
 * each subscription whose monitor still exists.
 */
#include "content/helpers/connectivity_watch.h"

#include "helpers/fire_and_forget.h"
#include "platform/backend/internet_reachability.h"
#include "platform/system/plugin_registry.h"

namespace oravel {

ConnectivityWatch::ConnectivityWatch(QObject* parent)
    : QObject(parent)
    , reachability_(&PluginRegistry::global().require<InternetReachability>())
    , monitor_(&PluginRegistry::global().require<ConnectivityMonitor>())
{
    connect(reachability_, &InternetReachability::statusChanged, this, &ConnectivityWatch::onStatus);
    connect(monitor_, &ConnectivityMonitor::connectivityChanged, this, &ConnectivityWatch::onConnectivity);
    reachability_->subscribe();
    monitor_->subscribe();
    // A status known before this page opened is not reported again.
    if (const std::optional<bool> known = reachability_->isConnected())
        connected_ = *known;
    fireAndForget(this, askOnce());
}

ConnectivityWatch::~ConnectivityWatch()
{
    if (reachability_)
        reachability_->unsubscribe();
    if (monitor_)
        monitor_->unsubscribe();
}

void ConnectivityWatch::onStatus(bool connected)
{
    connected_ = connected;
    emit changed();
}

void ConnectivityWatch::onConnectivity(const QList<ConnectivityMonitor::Kind>& result)
{
    // A repeated list is dropped without a signal. An empty one is remembered but leaves the
    // connectivity as it was.
    if (result == lastResult_)
        return;
    lastResult_ = result;
    if (result.isEmpty())
        return;
    connectivity_ = result.first();
    emit changed();
}

QCoro::Task<> ConnectivityWatch::askOnce()
{
    QPointer<ConnectivityMonitor> monitor = monitor_;
    // This object may be destroyed while the query is pending, so members may be touched after the
    // wait only if this pointer is still set.
    QPointer<ConnectivityWatch> self(this);
    const QList<ConnectivityMonitor::Kind> result = co_await monitor->checkConnectivity();
    if (!self || result.isEmpty())
        co_return;
    connectivity_ = result.first();
    emit changed();
}

}  // namespace oravel
