#include "plugins/assistant/credits/StaffRollScript.h"

#include <cstddef>
#include <cstdint>

// Any text as a credits script: read, and its end asked with no end picture and with pictures
// of every kind of height; nothing may read outside the input or overflow an int.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StaffRollScript script;
    if (!script.Parse(reinterpret_cast<const char*>(data), size)) return 0;
    int64_t sum = script.GetPictureTop() + static_cast<int64_t>(script.GetPictureBytes() & 0xFF);
    for (int height : {-1, 0, 1, 60, 8192, 2147483647}) {
        const int end = script.GetEndPosition(height);
        sum += script.Advance(end - 1 < 0 ? 0 : end - 1, end);
    }
    for (const StaffRollText& text : script.GetTexts()) sum += text.x + text.y + text.text.size();
    return sum == -1;
}
