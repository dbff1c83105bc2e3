#pragma once
// Paired timing for the benchmarks that print a ratio to a floor: both sides are timed in turn within one run,
// so the machine's noise falls on both alike, and the medians of the single timings are compared.
#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

template <class F>
double Microseconds(F&& run) {
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace bench
