#include "plugins/schedule/model/DatePattern.h"

#include "plugins/schedule/tabtext/LeadByte.h"

#include <cstring>

namespace DatePattern {

int Copy(const char* pattern, char* out)
{
    if (pattern == nullptr || out == nullptr) return 0;
    const size_t length = strnlen(pattern, kSize);
    if (length > kMaxLength) return 0;
    size_t taken = 0;
    while (taken < length) {
        const bool pair = IsLeadByte(static_cast<unsigned char>(pattern[taken]));
        const size_t step = pair ? 2 : 1;
        if (taken + step > length) break;
        taken += step;
    }
    std::memcpy(out, pattern, taken);
    out[taken] = '\0';
    return 1;
}

}  // namespace DatePattern
