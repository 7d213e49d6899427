// A plug-in that times the activity list's work from inside Vantor.exe for
// bench/activity/measure-list.sh. Named "Probe.DLL", it is initialised after Mirrel.DLL, the
// first plug-in, whose list the host shows at the start. Once the list is visible it maximises
// the host's window and lays the list over the host's whole client area, then:
//   - picks section 200 as the organisation pane does (the host's forward of the pick), timed
//     to the list loaded and to it painted, counting the organisation commands and the data
//     messages that reach the host's main window meanwhile;
//   - ticks the list as the host's timer does, with nothing changed (median of 10);
//   - clicks the requester column's button, which sorts the rows by requester, timed to sorted
//     and to painted, counting the host's order answers (UM_ORG_COMPARE_ORDER);
//   - repaints the whole list (median of 20).
// It appends one line to "bench.log":
//   "pick <ms> ms, painted <ms> ms, organisation commands <n>, data messages <n>, rows <n>;
//    tick <ms> ms, data messages <n>; sort <ms> ms, painted <ms> ms, order answers <n>;
//    paint <w>x<h> <ms> ms"
// Nothing is logged when the list does not come.
#include "bench/support/ProbePlugin.h"
#include "bench/support/WineClock.h"

#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginEntry.h"
#include "foundation/protocol/PluginMessages.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using namespace MainWindowMessage;

const int32_t kSection = 200;
const int kTicks = 10;
const int kPaints = 20;
// The list is looked for every 100 ms, for at most 60 s.
const int kLooks = 600;

HostWatch g_watch;
int g_orgCommands = 0;
int g_dataMessages = 0;
int g_orderAnswers = 0;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= UM_DATA_QUERY && message <= UM_DATA_RELEASE_ALL) ++g_dataMessages;
    if (message == UM_ORG_COMMAND) ++g_orgCommands;
    if (message == UM_ORG_COMPARE_ORDER) ++g_orderAnswers;
    return g_watch.Pass(window, message, wParam, lParam);
}

void ResetCounts()
{
    g_orgCommands = 0;
    g_dataMessages = 0;
    g_orderAnswers = 0;
}

void Paint(HWND list)
{
    RedrawWindow(list, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

// The rows the list holds: its scroll bar's range is 1 to rows + 1.
int Rows(HWND list)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    const HWND bar = FindWindowExA(list, nullptr, "SCROLLBAR", nullptr);
    return bar != nullptr && GetScrollInfo(bar, SB_CTL, &info) ? info.nMax - 1 : -1;
}

void Measure(HWND list)
{
    const HWND host = g_watch.Host();
    ShowWindow(host, SW_MAXIMIZE);
    RECT client = {};
    GetClientRect(host, &client);
    SetWindowPos(list, HWND_TOP, 0, 0, client.right, client.bottom, SWP_SHOWWINDOW);
    Paint(list);

    ResetCounts();
    const double pickStart = NowSeconds();
    SendMessageA(list, PluginMessage::UM_SELECTION_CHANGED, 1, kSection);
    const double loaded = NowSeconds();
    Paint(list);
    const double pickPainted = NowSeconds();
    const int pickCommands = g_orgCommands;
    const int pickData = g_dataMessages;
    const int rows = Rows(list);

    std::vector<double> ticks;
    ResetCounts();
    for (int i = 0; i < kTicks; ++i) {
        const double before = NowSeconds();
        SendMessageA(list, WM_TIMER, 0, 0);
        ticks.push_back((NowSeconds() - before) * 1000.0);
    }
    const int tickData = g_dataMessages / kTicks;

    const HWND header = FindWindowExA(list, nullptr, "HeaderControlClass", nullptr);
    const HWND requester =
        header != nullptr ? FindWindowExA(header, nullptr, "HeaderButtonClass1", nullptr) : nullptr;
    ResetCounts();
    const double sortStart = NowSeconds();
    SendMessageA(requester, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    const double sorted = NowSeconds();
    Paint(list);
    const double sortPainted = NowSeconds();

    std::vector<double> paints;
    for (int i = 0; i < kPaints; ++i) {
        InvalidateRect(list, nullptr, TRUE);
        const double before = NowSeconds();
        UpdateWindow(list);
        GdiFlush();
        paints.push_back((NowSeconds() - before) * 1000.0);
    }
    RECT area = {};
    GetClientRect(list, &area);

    char line[400];
    std::snprintf(line, sizeof line,
                  "pick %.1f ms, painted %.1f ms, organisation commands %d, data messages %d, "
                  "rows %d; tick %.2f ms, data messages %d; sort %.1f ms, painted %.1f ms, "
                  "order answers %d; paint %ldx%ld %.2f ms\n",
                  (loaded - pickStart) * 1000.0, (pickPainted - pickStart) * 1000.0, pickCommands,
                  pickData, rows, Median(ticks), tickData, (sorted - sortStart) * 1000.0,
                  (sortPainted - sortStart) * 1000.0, g_orderAnswers, area.right, area.bottom,
                  Median(paints));
    AppendBenchLog(line);
}

HWND FindList(HWND host)
{
    return FindShownChildOfClass(host, "Mirrel_WINDOW");
}

}  // namespace

FW_PLUGIN_EXPORT HWND __cdecl InitChildWindow3(HWND host, int, int, char* displayName)
{
    return StartProbe(host, displayName, "probe", g_watch, HostProc, "ActivityListBenchProbe",
                      ProbeLook{FindList, Measure, kLooks});
}

FW_PLUGIN_EXPORT void __cdecl FinishChildWindow(HWND handle)
{
    FinishProbe(handle, g_watch);
}
