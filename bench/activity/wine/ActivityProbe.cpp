// A plug-in that watches the activity plug-in's start from inside Vantor.exe for
// bench/activity/measure.sh. Named "Bench.DLL", it is initialised just before Mirrel.DLL (the
// only other plug-in): from the end of its own Init it counts the data messages and the
// organisation commands that reach the host's main window, until the activity window
// registers with the host's timer, the last step of its Init, by which its collection is
// ready. It appends "init to ready <ms> ms, data messages <n>, organisation commands <n>" to
// "bench.log", and then stops watching.
#include "bench/support/ProbePlugin.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginEntry.h"

#include <windows.h>

#include <cstdio>

namespace {

using namespace MainWindowMessage;

HostWatch g_watch;
LARGE_INTEGER g_start = {};
int g_dataMessages = 0;
int g_orgCommands = 0;
bool g_registered = false;

double MillisecondsSinceStart()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - g_start.QuadPart) * 1000.0 /
           static_cast<double>(frequency.QuadPart);
}

void Finish()
{
    const double ms = MillisecondsSinceStart();
    g_watch.Stop();
    char line[120];
    std::snprintf(line, sizeof line,
                  "init to ready %.1f ms, data messages %d, organisation commands %d\n", ms,
                  g_dataMessages, g_orgCommands);
    AppendBenchLog(line);
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= UM_DATA_QUERY && message <= UM_DATA_RELEASE_ALL) ++g_dataMessages;
    if (message == UM_ORG_COMMAND) ++g_orgCommands;
    if (message == UM_REGISTER_TIMER) {
        char name[64] = "";
        GetClassNameA(reinterpret_cast<HWND>(lParam), name, sizeof name);
        g_registered = lstrcmpA(name, "Mirrel_WINDOW") == 0;
    }
    const LRESULT answer = g_watch.Pass(window, message, wParam, lParam);
    if (message == UM_SET_TIMER && g_registered) Finish();
    return answer;
}

}  // namespace

FW_PLUGIN_EXPORT HWND __cdecl InitChildWindow3(HWND host, int, int, char* displayName)
{
    std::snprintf(displayName, PluginEntry::kDisplayNameBufferSize, "bench");
    g_watch.Start(host, HostProc);
    const HWND window = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 1, 1, host, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
    QueryPerformanceCounter(&g_start);
    return window;
}

FW_PLUGIN_EXPORT void __cdecl FinishChildWindow(HWND handle)
{
    g_watch.Stop();
    if (handle != nullptr) DestroyWindow(handle);
}
