#include "foundation/ShiftJisCut.h"

#include <cstring>

namespace ShiftJisCut {

size_t WholeLength(const char* text, size_t length, size_t limit)
{
    if (text == nullptr) return 0;
    size_t taken = 0;
    while (taken < length) {
        const size_t step = IsLeadByte(static_cast<unsigned char>(text[taken])) ? 2 : 1;
        if (taken + step > length || taken + step > limit) break;
        taken += step;
    }
    return taken;
}

size_t WholeLength(const char* text, size_t limit)
{
    if (text == nullptr) return 0;
    // A lead byte right before the NUL has no trail byte: the NUL ends the bytes looked at.
    return WholeLength(text, strnlen(text, limit), limit);
}

void Copy(char* buffer, size_t size, const char* text)
{
    if (buffer == nullptr || size == 0) return;
    const size_t length = WholeLength(text, size - 1);
    if (length > 0) std::memcpy(buffer, text, length);
    std::memset(buffer + length, 0, size - length);
}

}  // namespace ShiftJisCut
