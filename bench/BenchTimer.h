#pragma once

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

// The middle value of a set of measurements: robust against a busy neighbour core.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of several timed runs of `f`, in seconds.
template <typename F> double medianSeconds(int runs, F&& f) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double>(t1 - t0).count());
    }
    return median(std::move(times));
}
