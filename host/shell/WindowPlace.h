#pragma once

#include <cstddef>
#include <cstdint>

// The main window's saved place: the registry value "RECT" (16 bytes: x, y, width, height,
// each a little-endian int32) and "FACE" (4 bytes: 0 normal, 1 maximised, 2 minimised).
struct WindowPlace {
    // The value of CW_USEDEFAULT, without <windows.h>.
    static constexpr int32_t kUseDefault = INT32_MIN;
    static constexpr int32_t kDefaultWidth = 640;
    static constexpr int32_t kDefaultHeight = 480;
    static constexpr int32_t kLimit = 2048;
    static constexpr size_t kRecordSize = 16;

    enum State { kNormal = 0, kMaximised = 1, kMinimised = 2 };

    int32_t x = kUseDefault;
    int32_t y = kUseDefault;
    int32_t width = kDefaultWidth;
    int32_t height = kDefaultHeight;

    // A record of another size gives the defaults; each value outside -2048..2048 is
    // replaced by its own default.
    static WindowPlace Decode(const unsigned char* bytes, size_t size);
    void Encode(unsigned char out[kRecordSize]) const;

    // Any value other than 1 or 2 (a missing or damaged "FACE") means normal.
    static State DecodeState(const unsigned char* bytes, size_t size);
    static void EncodeState(State state, unsigned char out[4]);
};
