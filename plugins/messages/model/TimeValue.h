#pragma once

#include <cstdint>

// Seconds since 1970-01-01 00:00 UTC in 32 bits, as the message records store them.
class TimeValue {
public:
    TimeValue() : value(0) {}
    explicit TimeValue(int32_t seconds) : value(seconds) {}
    // Local time broken down; daylightSaving -1 lets the C library decide.
    TimeValue(int year, int month, int day, int hour, int minute, int second, int daylightSaving);

    int32_t GetValue() const { return value; }
    int32_t GetDay() const { return value / 86400; }
    TimeValue Minus(int32_t seconds) const { return TimeValue(value - seconds); }

private:
    int32_t value;
};
