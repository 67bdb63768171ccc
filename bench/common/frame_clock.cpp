/*
 * Sums the stretches between the event dispatcher's awake and aboutToBlock signals and hands out
 * the total at each lap.
 */
#include "common/frame_clock.h"

#include <QAbstractEventDispatcher>

namespace oravel::bench {

FrameClock::FrameClock(QObject* parent)
    : QObject(parent)
{
    auto* dispatcher = QAbstractEventDispatcher::instance();
    connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { busySince_.start(); });
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &FrameClock::pause);
    busySince_.start();
}

void FrameClock::pause()
{
    if (busySince_.isValid())
        busyNs_ += busySince_.nsecsElapsed();
    // An invalid timer marks the thread as waiting, so pausing again adds nothing.
    busySince_.invalidate();
}

double FrameClock::lap()
{
    pause();
    const double ms = double(busyNs_) / 1e6;
    busyNs_ = 0;
    busySince_.start();
    return ms;
}

}  // namespace oravel::bench
