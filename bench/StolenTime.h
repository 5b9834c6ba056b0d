#pragma once

#include <QFile>
#include <QList>
#include <unistd.h>

// CPU time the machine's host gave to others while this machine's processors wanted it (the steal
// column of /proc/stat, summed over all processors), in seconds since boot; 0 where it is not kept.
// Compared over a benchmark, it tells a run disturbed by a busy host from a quiet one: pages drawn by
// many threads, as Chromium's are, slow down far more than the CPU time stolen would suggest.
inline double stolenCpuSeconds() {
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = stat.readLine().simplified().split(' ');
    // cpu user nice system idle iowait irq softirq steal ...
    if (fields.size() < 9 || fields[0] != "cpu") {
        return 0;
    }
    return double(fields[8].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}
