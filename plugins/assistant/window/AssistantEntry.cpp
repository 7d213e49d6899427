// Tobrin.DLL's entry point: the host loads it from "SYS\" and calls StartAssistant once, after
// the logon. The library exports no FinishChildWindow: the host's UM_HOST_CLOSING ends it.
#include "foundation/ModuleGlobals.h"
#include "foundation/protocol/PluginEntry.h"
#include "plugins/assistant/model/IdleChoice.h"
#include "plugins/assistant/window/Tobrin_Assistant.h"

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) SetUpModule(module);
    return TRUE;
}

FW_PLUGIN_EXPORT HWND __cdecl StartAssistant(HWND host, char* name, int paneSide, int startMode,
                                             int userId, HWND splash)
{
    return StartTobrin(ModuleInstance(), host, name, paneSide, startMode, userId, splash,
                       IdleChoice::Shared());
}
