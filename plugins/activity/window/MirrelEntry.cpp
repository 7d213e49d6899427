// The exports of the activity plug-in, Mirrel.DLL: the host creates its window with
// InitChildWindow3 and finishes it with FinishChildWindow.
#include "foundation/ModuleGlobals.h"
#include "foundation/protocol/PluginEntry.h"
#include "plugins/activity/window/ActivityWindow.h"
#include "plugins/activity/window/MirrelResources.h"

#include <cstring>
#include <new>

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) SetUpModule(module);
    return TRUE;
}

// A second call while a window lives answers 0 and leaves it alone. A call that fails leaves
// nothing behind, so that a later one can succeed.
FW_PLUGIN_EXPORT HWND __cdecl InitChildWindow3(HWND host, int userId, int sectionId,
                                               char* displayName)
{
    if (ActivityWindow::Current() != nullptr) return nullptr;
    ActivityWindow* window =
        new (std::nothrow) ActivityWindow(ModuleInstance(), host, userId, sectionId);
    char name[PluginEntry::kDisplayNameBufferSize] = {};
    LoadStringA(ModuleInstance(), IDS_MIRREL_DISPLAY_NAME, name, sizeof name);
    if (displayName != nullptr) std::memcpy(displayName, name, sizeof name);
    if (window == nullptr) return nullptr;
    if (window->Create() != 1) {
        delete window;
        return nullptr;
    }
    window->RegisterTimer();
    return window->GetHwnd();
}

FW_PLUGIN_EXPORT void __cdecl FinishChildWindow(HWND)
{
    ActivityWindow* window = ActivityWindow::Current();
    if (window == nullptr) return;
    window->UnregisterTimer();
    if (window->GetHwnd() != nullptr) DestroyWindow(window->GetHwnd());
    delete window;
}
