/*
 * Holds the list's date pattern, era base and font height, and writes a time's local day with the
 * first two.
 */
#include "plugins/activity/model/ListAppearance.h"

#include "foundation/DateText.h"
#include "plugins/activity/model/ActivityClock.h"
#include "foundation/ShiftJisCut.h"

#include <cstring>

void ListAppearance::SetDateFormat(int32_t eraBase, const char* pattern)
{
    eraBase_ = eraBase;
    if (pattern == nullptr) return;
    // The scan stops at the buffer's size, and the cut falls between characters, so a two-byte
    // Shift JIS character is not split.
    const size_t kept =
        ShiftJisCut::WholeLength(pattern, strnlen(pattern, kPatternSize), kPatternSize - 1);
    std::memcpy(pattern_, pattern, kept);
    // At most 39 bytes were kept, so this also ends the string.
    std::memset(pattern_ + kept, 0, kPatternSize - kept);
}

int ListAppearance::SetFontLevel(int32_t level)
{
    static const int kHeights[] = {11, 12, 14, 16, 18};
    if (level >= 1 && level <= 5) fontHeight_ = kHeights[level - 1];
    return fontHeight_;
}

int ListAppearance::FormatDate(const ActivityClock& clock, int64_t time, char* out,
                               size_t size) const
{
    int64_t year = 0;
    int month = 1, day = 1;
    ActivityClock::CivilDate(clock.LocalDay(time), &year, &month, &day);
    // The time of day is passed as zeros; only the day counts.
    const DateText::DateTime date = {static_cast<int>(year), month, day, 0, 0, 0};
    return DateText::Format(pattern_, date, eraBase_, out, size);
}
