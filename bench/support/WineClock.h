#pragma once
// Timing for the benchmarks that run under Wine: the performance counter, and the median, the
// 95th percentile and the worst of a series.

#include <windows.h>

#include <algorithm>
#include <vector>

inline double NowSeconds()
{
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The nearest rank: the 19th of 20, the 95th of 100.
inline double Percentile95(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t rank = (values.size() * 95 + 99) / 100;
    return values[rank > 0 ? rank - 1 : 0];
}

inline double Worst(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}
