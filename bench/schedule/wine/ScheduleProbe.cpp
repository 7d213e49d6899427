// A plug-in that watches the schedule from inside Vantor.exe for bench/schedule/measure.sh.
// Named "Bench.DLL", it is initialised before Dravik.DLL: it counts the data messages that
// reach the host's main window from the first query on, then shows the schedule and notes
// when the schedule's appointment area has finished its first paint. It appends
// "first query to painted <ms> ms, data messages <n> (queries <q>, answered in <ms> ms), splash
// hold <ms> ms, schedule load <ms> ms (<n> queries), area paint <ms> ms" to "bench.log", the
// answers' time being the host's work on the messages. The schedule loads inside the host's
// start-up, before the main window's first WM_SIZE, which holds the splash window on the screen
// until it has been up for 2500 ms when it has been up for less than 2000 ms: the "splash hold"
// is the time the host spends in that WM_SIZE, the hold and the desktop's first layout. Between
// the schedule's load and that WM_SIZE the host starts the other plug-ins and the desktop: no
// part of the schedule's work either. The schedule's own share is its load (from its first query
// to the end of the last query of the columns' load, which its creation sends: the schedule's
// record kind, before the host's first WM_SIZE) and its area's first paint. With FW_BENCH_DRAG
// set in the environment it then drags a box of the first column over the area, one mouse move
// at a time sent to the area, and appends "drag feedback <n> moves: mean <ms> ms, median <ms>
// ms, max <ms> ms"; the drag ends as a lost capture does, so that nothing is stored.
#include "bench/support/ProbePlugin.h"
#include "foundation/DataRequest.h"
#include "foundation/RecordKind.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginEntry.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace MainWindowMessage;

// The desktop's command that shows the plug-in of slot 1 (slot 0 is this one), as its tool
// button sends it: from a control, lParam not 0.
const WPARAM kShowSchedule = 201;
const UINT kWatchArea = WM_APP + 1;
const UINT kStartDrag = WM_APP + 2;
// The press at the first column's first box of the top day (09:00 at the day scale), the wait
// for the area's 50 ms timer to start the drag, and the moves.
const int kPressX = 5;
const int kPressY = 16;
const UINT_PTR kDragTimer = 1;
const UINT kDragWaitMs = 300;
const int kMoves = 400;

HostWatch g_watch;
HWND g_area = nullptr;
WNDPROC g_areaProc = nullptr;
LARGE_INTEGER g_first = {};
int g_messages = 0;
int g_queries = 0;
bool g_done = false;
double g_splashHoldMs = 0;
double g_answeringMs = 0;  // in the host's answers to the data messages
// The schedule's load: its queries before the host's first WM_SIZE, and the end of the last
// (its blocks freed), from the first query.
bool g_sized = false;
int g_loadQueries = 0;
WPARAM g_loadRequest = 0;
double g_loadMs = 0;

HWND g_probe = nullptr;

double MillisecondsBetween(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 /
           static_cast<double>(frequency.QuadPart);
}

double MillisecondsSinceFirst()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return MillisecondsBetween(g_first, now);
}

// The drag, once the area's timer started it: each move sent to the area and timed, in a
// zigzag over the area's height and across its columns; then the capture taken away.
void MeasureDrag()
{
    RECT client = {};
    GetClientRect(g_area, &client);
    std::vector<double> times;
    for (int i = 0; i < kMoves; ++i) {
        const int x = kPressX + (i * 7) % std::max(1, static_cast<int>(client.right));
        const int span = std::max(1, static_cast<int>(client.bottom) - kPressY);
        const int y = kPressY + (i * 3) % span;
        LARGE_INTEGER before;
        LARGE_INTEGER after;
        QueryPerformanceCounter(&before);
        SendMessageA(g_area, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
        QueryPerformanceCounter(&after);
        times.push_back(MillisecondsBetween(before, after));
    }
    SendMessageA(g_area, WM_CANCELMODE, 0, 0);
    double sum = 0;
    for (double t : times) sum += t;
    std::sort(times.begin(), times.end());
    char line[200];
    std::snprintf(line, sizeof line,
                  "drag feedback %d moves: mean %.3f ms, median %.3f ms, max %.3f ms\n", kMoves,
                  sum / kMoves, times[times.size() / 2], times.back());
    AppendBenchLog(line);
}

// The host's splash window, while this process shows it.
bool SplashShown()
{
    const HWND splash = FindWindowA("FWDesktop", "FERROWYN");
    DWORD process = 0;
    if (splash != nullptr) GetWindowThreadProcessId(splash, &process);
    return splash != nullptr && process == GetCurrentProcessId();
}

// A data message of the schedule's load, which its creation sends before the host's first
// WM_SIZE: a query of the schedule's record kind, and the freeing of its blocks.
void NoteLoad(UINT message, WPARAM wParam)
{
    if (g_sized) return;
    const DataRequest* request = reinterpret_cast<const DataRequest*>(wParam);
    if (message == UM_DATA_QUERY && request != nullptr &&
        request->GetKind() == kRecordKindSchedule) {
        ++g_loadQueries;
        g_loadRequest = wParam;
    }
    if ((message == UM_DATA_QUERY || message == UM_DATA_FREE) && wParam == g_loadRequest)
        g_loadMs = MillisecondsSinceFirst();
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!g_done && message >= UM_DATA_QUERY && message <= UM_DATA_RELEASE_ALL) {
        if (message == UM_DATA_QUERY && g_queries++ == 0) QueryPerformanceCounter(&g_first);
        if (g_queries == 0) return g_watch.Pass(window, message, wParam, lParam);
        ++g_messages;
        LARGE_INTEGER before;
        LARGE_INTEGER after;
        QueryPerformanceCounter(&before);
        const LRESULT result = g_watch.Pass(window, message, wParam, lParam);
        QueryPerformanceCounter(&after);
        g_answeringMs += MillisecondsBetween(before, after);
        NoteLoad(message, wParam);
        return result;
    }
    if (g_done || g_queries == 0 || message != WM_SIZE || !SplashShown()) {
        return g_watch.Pass(window, message, wParam, lParam);
    }
    LARGE_INTEGER before;
    LARGE_INTEGER after;
    QueryPerformanceCounter(&before);
    g_sized = true;
    const LRESULT result = g_watch.Pass(window, message, wParam, lParam);
    QueryPerformanceCounter(&after);
    g_splashHoldMs += MillisecondsBetween(before, after);
    return result;
}

// Gives the host's window and the schedule's area their own procedures back. The message that
// closes the program passes the host's procedure and unloads this library on its way: no
// procedure of it may be on that path.
void Unwatch()
{
    g_watch.Stop();
    if (g_areaProc != nullptr && IsWindow(g_area)) {
        SetWindowLongPtrA(g_area, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_areaProc));
    }
}

LRESULT CALLBACK AreaProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC areaProc = g_areaProc;
    const double paintFromMs = MillisecondsSinceFirst();
    const LRESULT result = CallWindowProcA(areaProc, window, message, wParam, lParam);
    if (message == WM_PAINT && !g_done) {
        g_done = true;
        char line[300];
        const double paintedMs = MillisecondsSinceFirst();
        std::snprintf(line, sizeof line,
                      "first query to painted %.1f ms, data messages %d (queries %d, answered in "
                      "%.1f ms), splash hold %.1f ms, schedule load %.1f ms (%d queries), area "
                      "paint %.1f ms\n",
                      paintedMs, g_messages, g_queries, g_answeringMs, g_splashHoldMs, g_loadMs,
                      g_loadQueries, paintedMs - paintFromMs);
        AppendBenchLog(line);
        Unwatch();
        if (std::getenv("FW_BENCH_DRAG") != nullptr) PostMessageA(g_probe, kStartDrag, 0, 0);
    }
    return result;
}

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kStartDrag) {
        SendMessageA(g_area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kPressX, kPressY));
        SetTimer(window, kDragTimer, kDragWaitMs, nullptr);
        return 0;
    }
    if (message == WM_TIMER && wParam == kDragTimer) {
        KillTimer(window, kDragTimer);
        MeasureDrag();
        return 0;
    }
    if (message != kWatchArea) return DefWindowProcA(window, message, wParam, lParam);
    const HWND schedule = FindWindowExA(g_watch.Host(), nullptr, "RedWndClass", nullptr);
    const HWND area = FindWindowExA(schedule, nullptr, "ScheduleWndClass", nullptr);
    if (area != nullptr && g_areaProc == nullptr) {
        g_area = area;
        g_areaProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(area, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AreaProc)));
    }
    // Showing the schedule initialises it when the host has not yet; its area is then
    // watched before its first paint, which waits behind posted messages.
    if (wParam == 0) {
        PostMessageA(g_watch.Host(), WM_COMMAND, kShowSchedule, reinterpret_cast<LPARAM>(window));
    }
    if (area == nullptr && wParam == 0) PostMessageA(window, kWatchArea, 1, 0);
    return 0;
}

}  // namespace

FW_PLUGIN_EXPORT HWND __cdecl InitChildWindow3(HWND host, int, int, char* displayName)
{
    std::snprintf(displayName, PluginEntry::kDisplayNameBufferSize, "bench");
    g_watch.Start(host, HostProc);
    const HWND probe = CreateProbeWindow(host, "ScheduleBenchProbe", ProbeProc);
    g_probe = probe;
    // The schedule is initialised next; once it is, the probe watches its area and shows it.
    PostMessageA(probe, kWatchArea, 0, 0);
    return probe;
}

FW_PLUGIN_EXPORT void __cdecl FinishChildWindow(HWND handle)
{
    Unwatch();
    if (handle != nullptr) DestroyWindow(handle);
}
