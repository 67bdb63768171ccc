/*
 * Prints result lines to standard output and reads the process's memory use from Linux's proc file
 * system.
 */
#include "common/bench_report.h"

#include <QFile>

#include <cstdio>

namespace oravel::bench {

void BenchReport::line(const QString& text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

qint64 BenchReport::residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A row such as "VmRSS: 5120 kB" loses its six-character label and padding, leaving 5120.
    for (const QByteArray& row : status.readAll().split('\n'))
        if (row.startsWith("VmRSS:"))
            return row.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

}  // namespace oravel::bench
