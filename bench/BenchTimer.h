#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// The median of several timed runs of `f`, in seconds: robust against a busy neighbour core.
template <typename F> double medianSeconds(int runs, F&& f) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double>(t1 - t0).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
