#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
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

// Seconds of wall clock and of this thread's processor time. Everything measured runs on this
// one thread; its processor time is what the work costs even when the machine is shared.
struct Cost {
    double wall = 0;
    double cpu = 0;
};

inline double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

template <typename F> Cost measure(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = threadCpuSeconds();
    f();
    const double cpu = threadCpuSeconds() - cpu0;
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), cpu};
}
