// The exports of the schedule plug-in, Dravik.DLL: the host creates its window with
// InitChildWindow3 and finishes it with FinishChildWindow.
#include "foundation/ModuleGlobals.h"
#include "foundation/protocol/PluginEntry.h"
#include "plugins/schedule/window/DravikResources.h"
#include "plugins/schedule/window/ScheduleMainWindow.h"

#include <cstring>
#include <new>

namespace {

// The display name is loaded into a buffer of 50 characters.
const int kDisplayNameSize = 50;

ScheduleMainWindow* g_mainWindow = nullptr;

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) SetUpModule(module);
    return TRUE;
}

FW_PLUGIN_EXPORT HWND __cdecl InitChildWindow3(HWND host, int userId, int, char* displayName)
{
    if (g_mainWindow == nullptr)
        g_mainWindow = new (std::nothrow) ScheduleMainWindow(ModuleInstance());
    char name[kDisplayNameSize] = {};
    LoadStringA(ModuleInstance(), IDS_DRAVIK_DISPLAY_NAME, name, sizeof name);
    if (displayName != nullptr) std::memcpy(displayName, name, sizeof name);
    if (g_mainWindow == nullptr) return nullptr;
    if (g_mainWindow->GetHwnd() != nullptr) return g_mainWindow->GetHwnd();
    RECT client = {};
    GetClientRect(host, &client);
    if (!g_mainWindow->CreateInHost(host, client, userId)) return nullptr;
    return g_mainWindow->GetHwnd();
}

FW_PLUGIN_EXPORT void __cdecl FinishChildWindow(HWND)
{
    delete g_mainWindow;
    g_mainWindow = nullptr;
}
