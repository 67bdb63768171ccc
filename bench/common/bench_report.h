#pragma once

#include <QList>
#include <QString>

namespace oravel::bench {

// How a bench reports: one line at a time, flushed (a parent process reads
// them as they come), and the shares of a set of figures.
class BenchReport {
public:
    static void line(const QString& text);
    // The process's resident memory, or -1 where /proc does not tell it.
    static qint64 residentKiB();
};

}  // namespace oravel::bench
