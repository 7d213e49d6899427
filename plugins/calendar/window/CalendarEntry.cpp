// Fessil.DLL's entry points: the host loads it from "SYS\" and places the window that
// InitChildWindow2 returns in its calendar pane.
#include "foundation/ModuleGlobals.h"
#include "foundation/protocol/PluginEntry.h"
#include "plugins/calendar/window/CalendarWindow.h"

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) SetUpModule(module);
    return TRUE;
}

// The user and section do not matter to the calendar: the holiday table is the
// organisation's.
FW_PLUGIN_EXPORT HWND __cdecl InitChildWindow2(HWND host, int, int)
{
    return CreateCalendarWindow(host, ModuleInstance());
}

FW_PLUGIN_EXPORT BOOL __cdecl FinishChildWindow(HWND window)
{
    return DestroyWindow(window);
}
