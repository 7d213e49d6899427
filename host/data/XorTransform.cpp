#include "host/data/XorTransform.h"

void XorTransform(uint8_t* data, int32_t length)
{
    if (length <= 0) {
        return;
    }
    const uint8_t mask = static_cast<uint8_t>(length < 255 ? length : 255);
    for (int32_t i = 0; i < length; ++i) {
        data[i] ^= mask;
    }
}
