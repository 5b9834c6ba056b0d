#pragma once

#include <algorithm>
#include <numeric>
#include <vector>

// The order in which the results window's exchange sort leaves a list: ascending by key, entries with
// equal keys in their former order (the exchange sort swaps neighbours only when the second key is the
// smaller). A stable sort gives exactly that order, in O(N log N) instead of N passes over the list.
// Returns, for each new position, the old position of the entry that goes there.
template<typename Key> std::vector<int> exchangeSortOrder(const std::vector<Key>& keys) {
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int left, int right) { return keys[size_t(left)] < keys[size_t(right)]; });
    return order;
}
