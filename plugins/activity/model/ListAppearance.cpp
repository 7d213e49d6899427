#include "plugins/activity/model/ListAppearance.h"

#include "plugins/shared/shiftjis/ShiftJisCut.h"

#include <cstring>

void ListAppearance::SetDateFormat(int32_t eraBase, const char* pattern)
{
    eraBase_ = eraBase;
    if (pattern == nullptr) return;
    const size_t kept = ShiftJisCut::WholeLength(pattern, strnlen(pattern, kPatternSize), kPatternSize - 1);
    std::memcpy(pattern_, pattern, kept);
    std::memset(pattern_ + kept, 0, kPatternSize - kept);
}

int ListAppearance::SetFontLevel(int32_t level)
{
    static const int kHeights[] = {11, 12, 14, 16, 18};
    if (level >= 1 && level <= 5) fontHeight_ = kHeights[level - 1];
    return fontHeight_;
}
