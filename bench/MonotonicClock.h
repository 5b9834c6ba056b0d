#pragma once

#include <ctime>

// The monotonic clock, which the timing process shares with the probes it spawns.
inline long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}
