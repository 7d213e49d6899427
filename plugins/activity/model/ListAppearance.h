#pragma once

#include <cstddef>
#include <cstdint>

class ActivityClock;

// How the activity list writes its dates and how large its font is: what the host's date
// format and font size messages set.
class ListAppearance {
public:
    static const int kPatternSize = 40;
    static const int kDefaultFontHeight = 14;

    // The era base (1988 for the Japanese era, else 0) and the strftime-like pattern, cut to
    // 39 bytes of whole characters; a null pattern leaves the one held.
    void SetDateFormat(int32_t eraBase, const char* pattern);
    // The font height of a font size 1-5 (11, 12, 14, 16, 18); another size leaves it as it is.
    // The height held after the call.
    int SetFontLevel(int32_t level);

    // A time value's local date written with the pattern and era into out: the length, or a
    // negative code (out then empty) when out cannot hold it.
    int FormatDate(const ActivityClock& clock, int64_t time, char* out, size_t size) const;

    const char* DatePattern() const { return pattern_; }
    int32_t EraBase() const { return eraBase_; }
    int FontHeight() const { return fontHeight_; }

private:
    char pattern_[kPatternSize] = "%Y/%m/%d";
    int32_t eraBase_ = 0;
    int fontHeight_ = kDefaultFontHeight;
};
