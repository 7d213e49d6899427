// Lunnet.DLL's entry points: the organisation chart made in the host's organisation pane. The
// one chart object lives from the library's load to its unload; so does its window.
#include "foundation/protocol/PluginEntry.h"
#include "plugins/orgadmin/chart/OrgChartWindow.h"

#include <new>

namespace {

Lunnet::OrgChartWindow* g_chart = nullptr;

}  // namespace

FW_PLUGIN_EXPORT HWND InitChildWindow2(HWND host, int userId, int sectionId)
{
    if (g_chart == nullptr) return nullptr;
    return g_chart->Create(host, userId, sectionId);
}

// The window stays until the library is unloaded.
FW_PLUGIN_EXPORT void FinishChildWindow(HWND) {}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_chart = new (std::nothrow) Lunnet::OrgChartWindow(instance);
        return g_chart != nullptr ? TRUE : FALSE;
    }
    // At the process's end the windows are gone already and nothing is left to free.
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) delete g_chart;
    if (reason == DLL_PROCESS_DETACH) g_chart = nullptr;
    return TRUE;
}
