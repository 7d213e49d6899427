// A plug-in that times the organisation chart (the real SYS\Lunnet.DLL) from inside Vantor.exe
// for bench/org/measure-lunnet.sh. Named "Bench.DLL" and the only other plug-in, it waits for
// the chart to show, gives it several picks at a time as the host does for such a plug-in, and
// then, each as the chart's rows and dialogs do it:
//   - picks the root: timed until the chart's UM_SELECTION_CHANGED leaves for the host, and
//     to the chart painted, with the organisation commands sent meanwhile;
//   - deselects the organisation's last user under the root, timed the same way: where the
//     viewer may see everybody the root was selected whole and is split into the rest of every
//     level from that user's section up;
//   - in edit mode (as after an administrator's logon) adds a user to section 101 through the
//     add dialog: from its OK to the chart refreshed and painted, with the host's share in the
//     change and in the save of the organisation files.
// It appends one line to "bench.log":
//   "pick root <ms> ms told, <ms> ms painted, commands <n>, selected <n>; deselect <ms> ms told,
//    <ms> ms painted, commands <n>, selected <n>; add user <ms> ms, change <ms> ms, save <ms> ms,
//    refresh <ms> ms, paint <ms> ms, commands <n> (<ms> ms)"
// (the add's share "refresh" is the rest of the time to the chart refreshed: the dialog's end
// and the chart's rebuild).
// Nothing is logged when the chart does not come.
#include "bench/support/ProbePlugin.h"
#include "bench/support/WineClock.h"

#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/OrgCommandBlock.h"
#include "foundation/protocol/OrgLibraryMessages.h"
#include "foundation/protocol/PluginEntry.h"
#include "plugins/orgadmin/chart/ChartResources.h"
#include "plugins/orgadmin/model/ChartItem.h"
#include "plugins/orgadmin/model/ChartRowMenu.h"

#include <windows.h>

#include <cstdio>

namespace {

const char kChartClass[] = "組織図";
const int32_t kLastUser = 19999;
const int32_t kAddedTo = 101;
// The chart is looked for every 100 ms, for at most 30 s.
const int kLooks = 300;

HostWatch g_watch;
int g_orgCommands = 0;
double g_told = 0;       // when the last UM_SELECTION_CHANGED reached the host
double g_change = 0;     // seconds in the host's answers to the add
double g_save = 0;       // seconds in the host's answers to the saves
double g_answering = 0;  // seconds in the host's answers to all the add's commands
double g_ok = 0;         // when the add dialog's OK was pressed
HHOOK g_dialogHook = nullptr;
int g_dialogAnswers = 0;

bool IsSave(WPARAM code)
{
    return code == ORG_SAVE_SECTION_FILE || code == ORG_SAVE_USER_FILE ||
           code == ORG_SAVE_RELATION_FILE;
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MainWindowMessage::UM_SELECTION_CHANGED) g_told = NowSeconds();
    if (message != MainWindowMessage::UM_ORG_COMMAND) {
        return g_watch.Pass(window, message, wParam, lParam);
    }
    ++g_orgCommands;
    const double start = NowSeconds();
    const LRESULT answer = g_watch.Pass(window, message, wParam, lParam);
    const double spent = NowSeconds() - start;
    g_answering += spent;
    if (wParam == ORG_ADD_USER) g_change += spent;
    if (IsSave(wParam)) g_save += spent;
    return answer;
}

// The add dialog, the first time its loop goes idle: a name and a password, then OK; any later
// dialog (a notice) is cancelled.
LRESULT CALLBACK DialogHook(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_ENTERIDLE && call->wParam == MSGF_DIALOGBOX) {
        HWND dialog = reinterpret_cast<HWND>(call->lParam);
        WPARAM button = IDCANCEL;
        if (g_dialogAnswers++ == 0) {
            SetDlgItemTextA(dialog, IDC_LUNNET_USER_NAME, "bench");
            SetDlgItemTextA(dialog, IDC_LUNNET_PASSWORD, "bench01");
            button = IDOK;
            g_ok = NowSeconds();
        }
        PostMessageA(dialog, WM_COMMAND, button, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void Paint(HWND chart)
{
    RedrawWindow(chart, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

struct Click {
    double told = 0;
    double painted = 0;
    int commands = 0;
    LRESULT selected = 0;
};

// A click on a row of the given kind, the entry selected before (pressed) or not.
Click ClickRow(HWND chart, int32_t id, int kind, int pressed)
{
    ChartItem item;
    item.id = id;
    item.command = kind;
    item.pressed = pressed;
    g_orgCommands = 0;
    g_told = 0;
    const double start = NowSeconds();
    SendMessageA(chart, WM_COMMAND, 0, reinterpret_cast<LPARAM>(&item));
    Paint(chart);
    Click click;
    click.painted = (NowSeconds() - start) * 1000.0;
    click.told = g_told > 0 ? (g_told - start) * 1000.0 : -1;
    click.commands = g_orgCommands;
    click.selected = SendMessageA(chart, OrgLibraryMessage::UM_GET_SELECTION_COUNT, 0, 0);
    return click;
}

void Measure(HWND chart)
{
    Paint(chart);
    const int32_t several[2] = {2, 0};
    SendMessageA(chart, OrgLibraryMessage::UM_SELECT_ENTRIES, 0, reinterpret_cast<LPARAM>(several));
    const Click root = ClickRow(chart, ORG_ROOT_SECTION, kSectionRowCommand, 0);
    const Click deselect = ClickRow(chart, kLastUser, kUserRowCommand, 1);

    SendMessageA(chart, OrgLibraryMessage::UM_ADMIN_MODE, 0, 0);
    Paint(chart);
    CommandItem section;
    section.id = kAddedTo;
    g_change = 0;
    g_save = 0;
    g_orgCommands = 0;
    g_answering = 0;
    g_dialogHook = SetWindowsHookExA(WH_CALLWNDPROC, DialogHook, nullptr, GetCurrentThreadId());
    SendMessageA(chart, WM_COMMAND, ChartCommand::kAddUser, reinterpret_cast<LPARAM>(&section));
    const double refreshed = NowSeconds();
    Paint(chart);
    const double shown = NowSeconds();
    UnhookWindowsHookEx(g_dialogHook);
    const double add = g_ok > 0 ? (shown - g_ok) * 1000.0 : -1;

    char line[320];
    std::snprintf(
        line, sizeof line,
        "pick root %.1f ms told, %.1f ms painted, commands %d, selected %d; deselect "
        "%.1f ms told, %.1f ms painted, commands %d, selected %d; add user %.1f ms, "
        "change %.1f ms, save %.1f ms, refresh %.1f ms, paint %.1f ms, commands %d (%.1f ms)\n",
        root.told, root.painted, root.commands, static_cast<int>(root.selected), deselect.told,
        deselect.painted, deselect.commands, static_cast<int>(deselect.selected), add,
        g_change * 1000.0, g_save * 1000.0, (refreshed - g_ok - g_change - g_save) * 1000.0,
        (shown - refreshed) * 1000.0, g_orgCommands, g_answering * 1000.0);
    AppendBenchLog(line);
}

HWND FindChart(HWND host)
{
    return FindShownChildOfClass(host, kChartClass);
}

}  // namespace

FW_PLUGIN_EXPORT HWND __cdecl InitChildWindow3(HWND host, int, int, char* displayName)
{
    return StartProbe(host, displayName, "bench", g_watch, HostProc, "LunnetBenchProbe",
                      ProbeLook{FindChart, Measure, kLooks});
}

FW_PLUGIN_EXPORT void __cdecl FinishChildWindow(HWND handle)
{
    FinishProbe(handle, g_watch);
}
