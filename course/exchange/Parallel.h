#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

namespace exchange {

// Runs work over the items 0 to count - 1 in shares of at least smallestShare items, one thread each
// and at most eight, and waits for all of them; the first failure goes on to the caller. A small count
// runs on the calling thread alone. work(from, to) must touch only what its own items own.
inline void forEachShare(size_t count, size_t smallestShare,
                         const std::function<void(size_t, size_t)>& work) {
    const size_t threads = std::min<size_t>({size_t(std::max(1u, std::thread::hardware_concurrency())), 8,
                                             count / std::max<size_t>(1, smallestShare)});
    if (threads <= 1) {
        work(0, count);
        return;
    }
    const size_t share = (count + threads - 1) / threads;
    std::vector<std::exception_ptr> failures(threads);
    std::vector<std::thread> workers;
    for (size_t t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            try {
                work(std::min(count, t * share), std::min(count, (t + 1) * share));
            } catch (...) {
                failures[t] = std::current_exception();
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

} // namespace exchange
