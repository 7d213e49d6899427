// A plug-in that times a pick of the organisation's root as the plug-in in use sees it, from
// inside Vantor.exe, for bench/org/measure-pick.sh. Named "Zbench.DLL" (after the measured
// plug-in in the tool column, which the host therefore shows first), beside either the schedule
// (Dravik.DLL) or the messages plug-in (Quelm.DLL), it waits for the organisation chart (the
// real SYS\Lunnet.DLL) and the plug-in's window to show, and then clicks the root's row as the
// chart's rows do. The chart tells the host, which passes the pick on to the plug-in; the probe
// times:
//   - told: from the click to the chart's UM_SELECTION_CHANGED reaching the host (the chart's
//     share);
//   - painted: from the click to the end of the plug-in window's first paint after it (what
//     the user waits for with the desktop held);
// and counts the organisation commands (with the host's answers on two users' display order)
// and data messages that reached the host's main window before the first paint, with the
// host's time answering them; then it unpicks the root, so
// that each run starts from the same view. It appends one line to
// "bench.log":
//   "pick root <ms> ms told, <ms> ms painted; organisation commands <n> (<ms> ms), data
//    messages <n> (<ms> ms); a message to the host <us> us; the chart's organisation
//    commands <n>"
// (a message to the host: WM_NULL sent to the host's window, timed before the pick; the
// chart's commands: those sent before it told the host).
// With FW_PICK_SORT=sender in its environment it first clicks the message window's sender
// title, so that the pick comes to a list sorted by sender.
// Nothing is logged when the chart or the plug-in's window does not come.
#include "bench/support/ProbePlugin.h"
#include "bench/support/WineClock.h"

#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/OrgCommandBlock.h"
#include "foundation/protocol/PluginEntry.h"
#include "plugins/orgadmin/model/ChartItem.h"

#include <windows.h>

#include <cstdio>

namespace {

using namespace MainWindowMessage;

const char kChartClass[] = "組織図";
// The messages sent to the host's window to time one.
const int kNullMessages = 1000;
// The windows are looked for every 100 ms, for at most 60 s.
const int kLooks = 600;

HostWatch g_watch;
double g_told = 0;
int g_orgCommands = 0;
int g_chartCommands = 0;  // those sent before the chart told the host (the chart's own)
int g_dataMessages = 0;
double g_orgSeconds = 0;   // the host's time answering the organisation commands
double g_dataSeconds = 0;  // and the data messages

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_SELECTION_CHANGED && g_told == 0) {
        g_told = NowSeconds();
        g_chartCommands = g_orgCommands;
    }
    const bool org = message == UM_ORG_COMMAND || message == UM_ORG_COMPARE_ORDER;
    const bool data = message >= UM_DATA_QUERY && message <= UM_DATA_RELEASE_ALL;
    if (!org && !data) return g_watch.Pass(window, message, wParam, lParam);
    const double start = NowSeconds();
    const LRESULT answer = g_watch.Pass(window, message, wParam, lParam);
    const double spent = NowSeconds() - start;
    if (org) {
        ++g_orgCommands;
        g_orgSeconds += spent;
    } else {
        ++g_dataMessages;
        g_dataSeconds += spent;
    }
    return answer;
}

// The plug-in's window: the schedule's main window or the message window, once shown.
HWND FindView(HWND host)
{
    const HWND schedule = FindShownChildOfClass(host, "RedWndClass");
    return schedule != nullptr ? schedule : FindShownChildOfClass(host, "MessageWindow");
}

void Paint(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

// The press and release on the sender's title, as ListProbe does; false when it did not sort.
bool SortBySender(HWND view)
{
    char wanted[16] = {};
    GetEnvironmentVariableA("FW_PICK_SORT", wanted, sizeof wanted);
    if (lstrcmpA(wanted, "sender") != 0) return true;
    const HWND header = FindWindowExA(view, nullptr, "Quelm_HeaderControl", nullptr);
    const HWND sender = header != nullptr ? GetDlgItem(header, 1) : nullptr;
    if (sender == nullptr) return false;
    SendMessageA(sender, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    if (GetCapture() != sender) return false;
    SendMessageA(sender, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    return true;
}

void Measure(HWND chart)
{
    const HWND view = FindView(g_watch.Host());
    if (!SortBySender(view)) {
        AppendBenchLog("the sender's title did not take the press\n");
        return;
    }
    Paint(chart);
    Paint(view);
    // Under Wine a message sent to the host's window costs about a microsecond in most runs
    // and some hundreds in others; the pick's round trips multiply it, so each run says which.
    const double nullStart = NowSeconds();
    for (int i = 0; i < kNullMessages; ++i) SendMessageA(g_watch.Host(), WM_NULL, 0, 0);
    const double perMessage = (NowSeconds() - nullStart) * 1e6 / kNullMessages;
    ChartItem item;
    item.id = ORG_ROOT_SECTION;
    item.command = kSectionRowCommand;
    item.pressed = 0;
    g_told = 0;
    g_orgCommands = 0;
    g_chartCommands = 0;
    g_dataMessages = 0;
    g_orgSeconds = 0;
    g_dataSeconds = 0;
    const double start = NowSeconds();
    SendMessageA(chart, WM_COMMAND, 0, reinterpret_cast<LPARAM>(&item));
    Paint(view);
    const double painted = NowSeconds();
    const int commands = g_orgCommands;
    const int data = g_dataMessages;
    const double orgMs = g_orgSeconds * 1000.0;
    const double dataMs = g_dataSeconds * 1000.0;

    char line[280];
    std::snprintf(line, sizeof line,
                  "pick root %.1f ms told, %.1f ms painted; organisation commands %d (%.1f ms), "
                  "data messages %d (%.1f ms); a message to the host %.1f us; the chart's "
                  "organisation commands %d\n",
                  g_told > 0 ? (g_told - start) * 1000.0 : -1.0, (painted - start) * 1000.0,
                  commands, orgMs, data, dataMs, perMessage, g_chartCommands);
    AppendBenchLog(line);
    // The root unpicked again, so that the next run starts as this one did.
    item.pressed = 1;
    SendMessageA(chart, WM_COMMAND, 0, reinterpret_cast<LPARAM>(&item));
}

// The chart, once the plug-in's window is shown beside it.
HWND FindChart(HWND host)
{
    if (FindView(host) == nullptr) return nullptr;
    return FindShownChildOfClass(host, kChartClass);
}

}  // namespace

FW_PLUGIN_EXPORT HWND __cdecl InitChildWindow3(HWND host, int, int, char* displayName)
{
    return StartProbe(host, displayName, "bench", g_watch, HostProc, "PickBenchProbe",
                      ProbeLook{FindChart, Measure, kLooks});
}

FW_PLUGIN_EXPORT void __cdecl FinishChildWindow(HWND handle)
{
    FinishProbe(handle, g_watch);
}
