// SPDX-License-Identifier: MIT
// The best time of a few runs of some work, for benchmarks that time it by hand.
#pragma once

#include <algorithm>
#include <chrono>
#include <type_traits>

// The fastest of `repeats` runs of work(), in milliseconds. Work that returns a bool says with
// false that a run failed: then -1.
template <typename Work>
double BestMs(int repeats, Work work)
{
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if constexpr (std::is_same_v<decltype(work()), bool>) {
            if (!work())
                return -1;
        } else {
            work();
        }
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}
