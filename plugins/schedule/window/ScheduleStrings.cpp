#include "plugins/schedule/window/ScheduleStrings.h"

std::string LoadScheduleString(HINSTANCE instance, UINT id)
{
    char text[512] = {};
    const int length = LoadStringA(instance, id, text, sizeof text);
    return std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
}
