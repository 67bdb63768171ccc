#pragma once

#include <QElapsedTimer>
#include <QObject>

namespace oravel::bench {

// The UI thread's busy time per frame: the event loop's time from each
// wake-up to its next wait, summed from one frame tick to the next (the tick
// handler, layout, painting and whatever else ran then). It needs the plain
// Unix event loop (QT_NO_GLIB=1), which reports both, and a loop that really
// waits (exec, not a spin of processEvents).
class FrameClock : public QObject {
public:
    explicit FrameClock(QObject* parent = nullptr);

    // Ends the frame under way, starts the next and gives the ended one's
    // busy time in milliseconds.
    double lap();

private:
    void pause();

    QElapsedTimer busySince_;
    qint64 busyNs_ = 0;
};

}  // namespace oravel::bench
