// A plug-in that watches the schedule from inside Vantor.exe for bench/schedule/measure.sh.
// Named "Bench.DLL", it is initialised before Dravik.DLL: it counts the data messages that
// reach the host's main window from the first query on, then shows the schedule and notes
// when the schedule's appointment area has finished its first paint. It appends
// "first query to painted <ms> ms, data messages <n> (queries <q>)" to "bench.log".
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginEntry.h"

#include <windows.h>

#include <cstdio>

namespace {

using namespace MainWindowMessage;

// The desktop's command that shows the plug-in of slot 1 (slot 0 is this one), as its tool
// button sends it: from a control, lParam not 0.
const WPARAM kShowSchedule = 201;
const UINT kWatchArea = WM_APP + 1;

HWND g_host = nullptr;
WNDPROC g_hostProc = nullptr;
HWND g_area = nullptr;
WNDPROC g_areaProc = nullptr;
LARGE_INTEGER g_first = {};
int g_messages = 0;
int g_queries = 0;
bool g_done = false;

double MillisecondsSinceFirst()
{
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - g_first.QuadPart) * 1000.0 /
           static_cast<double>(frequency.QuadPart);
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!g_done && message >= UM_DATA_QUERY && message <= UM_DATA_RELEASE_ALL) {
        if (message == UM_DATA_QUERY && g_queries++ == 0) QueryPerformanceCounter(&g_first);
        if (g_queries > 0) ++g_messages;
    }
    return CallWindowProcA(g_hostProc, window, message, wParam, lParam);
}

// Gives the host's window and the schedule's area their own procedures back. The message that
// closes the program passes the host's procedure and unloads this library on its way: no
// procedure of it may be on that path.
void Unwatch()
{
    if (g_hostProc != nullptr) {
        SetWindowLongPtrA(g_host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_hostProc));
        g_hostProc = nullptr;
    }
    if (g_areaProc != nullptr && IsWindow(g_area)) {
        SetWindowLongPtrA(g_area, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_areaProc));
    }
}

LRESULT CALLBACK AreaProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC areaProc = g_areaProc;
    const LRESULT result = CallWindowProcA(areaProc, window, message, wParam, lParam);
    if (message == WM_PAINT && !g_done) {
        g_done = true;
        FILE* log = std::fopen("bench.log", "a");
        if (log != nullptr) {
            std::fprintf(log, "first query to painted %.1f ms, data messages %d (queries %d)\n",
                         MillisecondsSinceFirst(), g_messages, g_queries);
            std::fclose(log);
        }
        Unwatch();
    }
    return result;
}

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kWatchArea) return DefWindowProcA(window, message, wParam, lParam);
    const HWND schedule = FindWindowExA(g_host, nullptr, "RedWndClass", nullptr);
    const HWND area = FindWindowExA(schedule, nullptr, "ScheduleWndClass", nullptr);
    if (area != nullptr && g_areaProc == nullptr) {
        g_area = area;
        g_areaProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(area, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AreaProc)));
    }
    // Showing the schedule initialises it when the host has not yet; its area is then
    // watched before its first paint, which waits behind posted messages.
    if (wParam == 0) {
        PostMessageA(g_host, WM_COMMAND, kShowSchedule, reinterpret_cast<LPARAM>(window));
    }
    if (area == nullptr && wParam == 0) PostMessageA(window, kWatchArea, 1, 0);
    return 0;
}

}  // namespace

FW_PLUGIN_EXPORT HWND __cdecl InitChildWindow3(HWND host, int, int, char* displayName)
{
    std::snprintf(displayName, PluginEntry::kDisplayNameBufferSize, "bench");
    g_host = host;
    g_hostProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HostProc)));
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ProbeProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "ScheduleBenchProbe";
    RegisterClassA(&windowClass);
    const HWND probe = CreateWindowExA(0, windowClass.lpszClassName, "", WS_CHILD, 0, 0, 1, 1, host,
                                       nullptr, windowClass.hInstance, nullptr);
    // The schedule is initialised next; once it is, the probe watches its area and shows it.
    PostMessageA(probe, kWatchArea, 0, 0);
    return probe;
}

FW_PLUGIN_EXPORT void __cdecl FinishChildWindow(HWND handle)
{
    Unwatch();
    if (handle != nullptr) DestroyWindow(handle);
}
