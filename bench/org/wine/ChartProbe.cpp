// A plug-in that times the organisation chart's panes from inside Vantor.exe for
// bench/org/measure.sh. Named "Bench.DLL", it waits for the chart's window (SYS\Lunnet.DLL,
// class "組織図") to show its panes, then opens section 100 (1,000 users, 20 child sections)
// as that section's arrow in the user list does, timed to the panes laid out and to them
// painted, and counts the organisation commands that reach the host's main window meanwhile
// and the time the host takes to answer them.
// It then scrolls the user list down one row at a time as its scroll bar's arrow does, and then
// a page at a time as a click on the bar below its thumb does, each step timed to laid out and
// to painted. It appends one line to "bench.log":
//   "open <ms> ms, painted <ms> ms, organisation commands <n> (<ms> ms), rows <n>; scroll step
//    <ms> ms, painted <ms> ms, p95 <ms> ms, worst <ms> ms, organisation commands <n> (<ms> ms);
//    page step <ms> ms, painted <ms> ms, p95 <ms> ms, worst <ms> ms"
// (the steps' medians, the 95th percentile and the worst of the steps painted, the commands a
// step and their mean answer time)
// With FW_BENCH_MARK_STEPS set, each step is marked in a trace of the requests to Wine's server
// (FW_PROGRAM_TRACE, bench/support/program-run.sh): a global atom "fw-line-step" or
// "fw-page-step" is looked up before the step and "fw-step-painted" after its paint, so that
// the requests between are the step's (bench/support/step-requests.py counts them).
// Nothing is logged when the chart's panes do not come.
#include "bench/support/ProbePlugin.h"
#include "bench/support/WineClock.h"

#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginEntry.h"
#include "plugins/orgadmin/model/ChartItem.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

const char kChartClass[] = "組織図";
const int32_t kSection = 100;
const int kScrollSteps = 100;
const int kPageSteps = 20;
// The chart is looked for every 100 ms, for at most 30 s.
const int kLooks = 300;

HostWatch g_watch;
int g_orgCommands = 0;
double g_answering = 0;  // seconds in the host's answers to them

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != MainWindowMessage::UM_ORG_COMMAND) {
        return g_watch.Pass(window, message, wParam, lParam);
    }
    ++g_orgCommands;
    const double start = NowSeconds();
    const LRESULT answer = g_watch.Pass(window, message, wParam, lParam);
    g_answering += NowSeconds() - start;
    return answer;
}

int ShownRows(HWND pane)
{
    int rows = 0;
    for (HWND row = FindWindowExA(pane, nullptr, "WndButton", nullptr); row != nullptr;
         row = FindWindowExA(pane, row, "WndButton", nullptr)) {
        rows += IsWindowVisible(row) ? 1 : 0;
    }
    return rows;
}

void Paint(HWND chart)
{
    RedrawWindow(chart, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// A lookup that shows in a trace of the server's requests; nothing without FW_BENCH_MARK_STEPS.
void Mark(const char* name)
{
    static const bool marking = GetEnvironmentVariableA("FW_BENCH_MARK_STEPS", nullptr, 0) != 0;
    if (marking) GlobalFindAtomA(name);
}

// Steps the user list count times with the scroll bar's code, each timed to laid out and to
// painted.
void Steps(HWND chart, HWND users, WPARAM code, int count, const char* mark,
           std::vector<double>* laidOut, std::vector<double>* painted)
{
    for (int i = 0; i < count; ++i) {
        Mark(mark);
        const double before = NowSeconds();
        SendMessageA(users, WM_VSCROLL, code, 0);
        laidOut->push_back((NowSeconds() - before) * 1000.0);
        Paint(chart);
        painted->push_back((NowSeconds() - before) * 1000.0);
        Mark("fw-step-painted");
    }
}

void Measure(HWND chart, HWND users)
{
    Paint(chart);
    ChartItem arrow;
    arrow.id = kSection;
    arrow.command = kUserArrowCommand;
    g_orgCommands = 0;
    g_answering = 0;
    const double start = NowSeconds();
    SendMessageA(chart, WM_COMMAND, 0, reinterpret_cast<LPARAM>(&arrow));
    const double laidOut = NowSeconds();
    Paint(chart);
    const double painted = NowSeconds();
    const int openCommands = g_orgCommands;
    const double openAnswering = g_answering;

    std::vector<double> stepsLaidOut;
    std::vector<double> steps;
    g_orgCommands = 0;
    g_answering = 0;
    Steps(chart, users, SB_LINEDOWN, kScrollSteps, "fw-line-step", &stepsLaidOut, &steps);
    const int stepCommands = g_orgCommands;
    const double stepAnswering = g_answering;
    std::vector<double> pagesLaidOut;
    std::vector<double> pages;
    Steps(chart, users, SB_PAGEDOWN, kPageSteps, "fw-page-step", &pagesLaidOut, &pages);
    char line[360];
    std::snprintf(line, sizeof line,
                  "open %.1f ms, painted %.1f ms, organisation commands %d (%.1f ms), rows %d; "
                  "scroll step %.2f ms, painted %.2f ms, p95 %.2f ms, worst %.2f ms, "
                  "organisation commands %.1f (%.2f ms); page step %.2f ms, painted %.2f ms, "
                  "p95 %.2f ms, worst %.2f ms\n",
                  (laidOut - start) * 1000.0, (painted - start) * 1000.0, openCommands,
                  openAnswering * 1000.0, ShownRows(users), Median(stepsLaidOut), Median(steps),
                  Percentile95(steps), Worst(steps),
                  static_cast<double>(stepCommands) / kScrollSteps,
                  stepAnswering * 1000.0 / kScrollSteps, Median(pagesLaidOut), Median(pages),
                  Percentile95(pages), Worst(pages));
    AppendBenchLog(line);
}

// The chart once it shows its user list.
HWND FindChart(HWND host)
{
    const HWND chart = FindChildOfClass(host, kChartClass);
    const HWND users =
        chart != nullptr ? FindWindowExA(chart, nullptr, "Lunnet_UserWnd", nullptr) : nullptr;
    return users != nullptr && IsWindowVisible(users) ? chart : nullptr;
}

void MeasureChart(HWND chart)
{
    Measure(chart, FindWindowExA(chart, nullptr, "Lunnet_UserWnd", nullptr));
}

}  // namespace

FW_PLUGIN_EXPORT HWND __cdecl InitChildWindow3(HWND host, int, int, char* displayName)
{
    return StartProbe(host, displayName, "bench", g_watch, HostProc, "OrgChartBenchProbe",
                      ProbeLook{FindChart, MeasureChart, kLooks});
}

FW_PLUGIN_EXPORT void __cdecl FinishChildWindow(HWND handle)
{
    FinishProbe(handle, g_watch);
}
