#pragma once
// Single iterations timed one by one, reported as the median and the 90th
// percentile in milliseconds: what one rebuild costs against the 16.7 ms of
// a frame, which a mean over many iterations would blur.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace dorva::bench {

class FrameTimes {
public:
    template <typename Work>
    void Time(Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }

    void Report(benchmark::State& state) const {
        state.counters["median_ms"] = Percentile(0.5);
        state.counters["p90_ms"] = Percentile(0.9);
    }

    double Percentile(double fraction) const {
        if (times_.empty()) return 0;
        std::vector<double> values = times_;
        const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
        return values[at];
    }

private:
    std::vector<double> times_;
};

}  // namespace dorva::bench
