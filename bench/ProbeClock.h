#pragma once

#include <QFile>
#include <cstdio>
#include <ctime>

// What a probe reports once its window is up: the monotonic clock, which the timing process shares,
// and the resident memory of the probe at that moment.
inline void reportReady() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    long residentKb = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:")) {
                residentKb = line.mid(6).trimmed().split(' ').first().toLong();
            }
        }
    }
    std::printf("%lld %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, residentKb);
    std::fflush(stdout);
}
