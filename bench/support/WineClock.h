#pragma once
// Timing for the benchmarks that run under Wine: the performance counter, and the median and
// worst of a series.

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

inline double Worst(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}
