#pragma once

#include <cmath>

namespace os {
// Rounds to the nearest whole number, a half going to the even neighbour (196.5 -> 196, 197.5 -> 198).
inline int roundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5) {
        return int(floor) + 1;
    }
    if (fraction < 0.5) {
        return int(floor);
    }
    const int lower = int(floor);
    return lower % 2 == 0 ? lower : lower + 1;
}
} // namespace os
