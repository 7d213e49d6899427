#pragma once

// Pixel values stay within this bound, so sums and products of them never overflow an int
// whatever a page asks for.
const int kMaxPixels = 1 << 26;

// Truncates toward zero and bounds the result (a NaN gives 0).
inline int TruncPixels(double value)
{
    if (!(value == value)) {
        return 0;
    }
    if (value > kMaxPixels) {
        return kMaxPixels;
    }
    if (value < -kMaxPixels) {
        return -kMaxPixels;
    }
    return static_cast<int>(value);
}

inline int BoundPixels(long long value)
{
    if (value > kMaxPixels) {
        return kMaxPixels;
    }
    if (value < -kMaxPixels) {
        return -kMaxPixels;
    }
    return static_cast<int>(value);
}
