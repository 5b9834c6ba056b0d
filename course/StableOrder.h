#pragma once

#include <algorithm>
#include <numeric>
#include <vector>

// The order the results lists are sorted into: ascending by key, entries with equal keys in their
// former order. Returns, for each new position, the old position of the entry that goes there.
template<typename Key> std::vector<int> stableAscendingOrder(const std::vector<Key>& keys) {
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int left, int right) { return keys[size_t(left)] < keys[size_t(right)]; });
    return order;
}
