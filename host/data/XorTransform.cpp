#include "host/data/XorTransform.h"

#include <cstring>

void XorTransform(uint8_t* data, int32_t length)
{
    if (length <= 0) {
        return;
    }
    const uint8_t mask = static_cast<uint8_t>(length < 255 ? length : 255);
    // Eight bytes per step: whole logs pass through here on every fetch from the start.
    const uint64_t wideMask = mask * 0x0101010101010101ull;
    int32_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        word ^= wideMask;
        std::memcpy(data + i, &word, sizeof word);
    }
    for (; i < length; ++i) {
        data[i] ^= mask;
    }
}
