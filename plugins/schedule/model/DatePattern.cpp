/*
 * Copies a date pattern into a fixed buffer, refusing an overlong one outright and dropping a last
 * double-byte character that lacks its second byte.
 */
#include "plugins/schedule/model/DatePattern.h"

#include "foundation/ShiftJisCut.h"

#include <cstring>

namespace DatePattern {

int Copy(const char* pattern, char* out)
{
    if (pattern == nullptr || out == nullptr) return 0;
    const size_t length = strnlen(pattern, kSize);
    if (length > kMaxLength) return 0;
    const size_t taken = ShiftJisCut::WholeLength(pattern, length, length);
    std::memcpy(out, pattern, taken);
    out[taken] = '\0';
    return 1;
}

}  // namespace DatePattern
