// A plug-in that times the message window's work from inside Vantor.exe for
// bench/messages/measure-list.sh, as "Probe.DLL" beside Quelm.DLL. Once the message window is
// there (whichever plug-in the host shows first) it maximises the host's window and lays the
// message window over the host's whole client area, shown, then:
//   - picks section 200 as the organisation pane does: the host's selection questions are
//     answered with the section (the pane's part), and the window told of the change, timed to
//     the rows loaded and to them painted, counting the organisation commands and the data
//     messages that reach the host's main window meanwhile;
//   - ticks the window as the host's timer does, with nothing changed (median of 10), counting
//     the data messages of a tick;
//   - clicks the sender's column title, which sorts the rows by sender, timed to sorted and to
//     painted, counting the host's organisation commands and order answers (round trips);
//   - waits for the other users' stores, which the window loads in steps after its first paint;
//   - presses Page Down 20 times from the top and scrolls one row with the scroll bar's arrow
//     20 times, each to painted: the median, the 95th percentile (the 19th of 20) and the worst.
// It appends one line to "bench.log":
//   "pick <ms> ms, painted <ms> ms, organisation commands <n>, data messages <n>, rows <n>;
//    tick <ms> ms, data messages <n>; sort <ms> ms, painted <ms> ms, round trips <n>;
//    page down <ms> ms, p95 <ms> ms, worst <ms> ms; row <ms> ms, p95 <ms> ms, worst <ms> ms;
//    list <w>x<h>"
// Nothing is logged when the window does not come.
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
const int kKeys = 20;
// The window is looked for every 100 ms, for at most 60 s.
const int kLooks = 600;

HostWatch g_watch;
HWND g_list = nullptr;
bool g_picking = false;
WPARAM g_timerKey = 0;
int g_orgCommands = 0;
int g_dataMessages = 0;
int g_orderAnswers = 0;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= UM_DATA_QUERY && message <= UM_DATA_RELEASE_ALL) ++g_dataMessages;
    if (message == UM_ORG_COMMAND) ++g_orgCommands;
    if (message == UM_ORG_COMPARE_ORDER) ++g_orderAnswers;
    // The organisation pane's part of a pick: the one section picked.
    if (g_picking && message == UM_GET_SELECTION_COUNT) return 1;
    if (g_picking && message == UM_COPY_SELECTION) {
        *reinterpret_cast<int32_t*>(lParam) = kSection;
        return 1;
    }
    const LRESULT result = g_watch.Pass(window, message, wParam, lParam);
    // The window registers its timer anew whenever it starts it again.
    if (message == UM_REGISTER_TIMER && reinterpret_cast<HWND>(lParam) == g_list)
        g_timerKey = static_cast<WPARAM>(result & 0xFFFF);
    return result;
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

// The rows the window holds: its scroll bar's range ends at the empty last row.
int Rows(HWND list)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    const HWND bar = FindWindowExA(list, nullptr, "SCROLLBAR", nullptr);
    return bar != nullptr && GetScrollInfo(bar, SB_CTL, &info) ? info.nMax : -1;
}

// Pumps the thread's messages until the list's rows have stopped growing for a second (at most
// 60 s) and gives their count: a pick paints its first rows at once and loads the other users'
// stores in steps at the window's own timer.
int LoadedRows(HWND list)
{
    const double limit = NowSeconds() + 60.0;
    int rows = Rows(list);
    double grown = NowSeconds();
    while (NowSeconds() < limit && NowSeconds() - grown < 1.0) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        const int now = Rows(list);
        if (now != rows) {
            rows = now;
            grown = NowSeconds();
        }
    }
    return rows;
}

// Milliseconds of one message to the window and the paint it leaves.
double Timed(HWND list, UINT message, WPARAM wParam)
{
    const double before = NowSeconds();
    SendMessageA(list, message, wParam, 0);
    Paint(list);
    const double took = (NowSeconds() - before) * 1000.0;
    if (message == WM_KEYDOWN) SendMessageA(list, WM_KEYUP, wParam, 0);
    return took;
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
    g_picking = true;
    const double pickStart = NowSeconds();
    SendMessageA(list, PluginMessage::UM_SELECTION_CHANGED, 0, 0);
    const double loaded = NowSeconds();
    Paint(list);
    const double pickPainted = NowSeconds();
    g_picking = false;
    const int pickCommands = g_orgCommands;
    const int pickData = g_dataMessages;
    const int rows = LoadedRows(list);
    Paint(list);

    std::vector<double> ticks;
    ResetCounts();
    for (int i = 0; i < kTicks; ++i) ticks.push_back(Timed(list, WM_TIMER, g_timerKey));
    const int tickData = g_dataMessages / kTicks;

    const HWND header = FindWindowExA(list, nullptr, "Quelm_HeaderControl", nullptr);
    const HWND sender = header != nullptr ? GetDlgItem(header, 1) : nullptr;
    ResetCounts();
    const double sortStart = NowSeconds();
    SendMessageA(sender, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The title holds the pointer from the press: only then does the release sort.
    if (sender == nullptr || GetCapture() != sender) {
        AppendBenchLog("the sender's title did not take the press\n");
        return;
    }
    SendMessageA(sender, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    const double sorted = NowSeconds();
    Paint(list);
    const double sortPainted = NowSeconds();
    const int roundTrips = g_orgCommands + g_orderAnswers;

    std::vector<double> pages, lines;
    SendMessageA(list, WM_KEYDOWN, VK_HOME, 0);
    SendMessageA(list, WM_KEYUP, VK_HOME, 0);
    Paint(list);
    for (int i = 0; i < kKeys; ++i) pages.push_back(Timed(list, WM_KEYDOWN, VK_NEXT));
    for (int i = 0; i < kKeys; ++i) lines.push_back(Timed(list, WM_VSCROLL, SB_LINEDOWN));
    RECT area = {};
    GetClientRect(list, &area);

    char line[480];
    std::snprintf(line, sizeof line,
                  "pick %.1f ms, painted %.1f ms, organisation commands %d, data messages %d, "
                  "rows %d; tick %.2f ms, data messages %d; sort %.1f ms, painted %.1f ms, "
                  "round trips %d; page down %.2f ms, p95 %.2f ms, worst %.2f ms; row %.2f ms, "
                  "p95 %.2f ms, worst %.2f ms; list %ldx%ld\n",
                  (loaded - pickStart) * 1000.0, (pickPainted - pickStart) * 1000.0, pickCommands,
                  pickData, rows, Median(ticks), tickData, (sorted - sortStart) * 1000.0,
                  (sortPainted - sortStart) * 1000.0, roundTrips, Median(pages),
                  Percentile95(pages), Worst(pages), Median(lines), Percentile95(lines),
                  Worst(lines), area.right, area.bottom);
    AppendBenchLog(line);
}

// The window, whichever plug-in the host shows first: it is laid over everything all the same.
HWND FindList(HWND host)
{
    return FindChildOfClass(host, "MessageWindow");
}

void MeasureList(HWND list)
{
    g_list = list;
    Measure(list);
}

}  // namespace

FW_PLUGIN_EXPORT HWND __cdecl InitChildWindow3(HWND host, int, int, char* displayName)
{
    return StartProbe(host, displayName, "probe", g_watch, HostProc, "MessageListBenchProbe",
                      ProbeLook{FindList, MeasureList, kLooks});
}

FW_PLUGIN_EXPORT void __cdecl FinishChildWindow(HWND handle)
{
    FinishProbe(handle, g_watch);
}
