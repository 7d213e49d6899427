/*
 * Reads a string of the plug-in by id through the foundation's LoadText.
 */
#include "plugins/schedule/window/ScheduleStrings.h"

#include "foundation/ResourceText.h"

std::string LoadScheduleString(HINSTANCE instance, UINT id)
{
    return LoadText(instance, id);
}
