// The new-message dialog under Wine over the organisation benchmarks' organisation with 250 to
// 1,000 users in its big section (run by hand, never as a test): the dialog opened to its first
// idle moment, the big section picked in its recipient selector to the filled recipient box, and
// the picks expanded into the 1,000 receivers as "送信" does, each with the organisation commands
// the host answered, and the message then written to every receiver through the window's writes
// over the host's data service in folder mode (the data messages sent and the progress steps
// counted); at 250, 500 and 1,000 users for the growth.
#include "bench/support/WineClock.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "bench/org/BenchOrganisation.h"
#include "bench/messages/wine/QuietWriteFeedback.h"
#include "host/data/OrgFileWin.h"
#include "plugins/shared/orgselect/CommandItem.h"
#include "host/data/DataService.h"
#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/model/MessageListModel.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/MessageWrites.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "tools/localdata/LocalDataSender.h"
#include "plugins/messages/dialogs/DialogResources.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "plugins/messages/window/HostWindowQuerySender.h"
#include "plugins/messages/dialogs/MessageDialogContext.h"
#include "plugins/messages/dialogs/RecipientExpansion.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

OrgData* g_org = nullptr;
HWND g_hostWindow = nullptr;
long g_commands = 0;
double g_hostMs = 0;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == MainWindowMessage::UM_ORG_COMMAND) {
        ++g_commands;
        const double start = NowSeconds();
        const intptr_t answer = DispatchOrgCommand(*g_org, static_cast<int>(wParam),
                                                   reinterpret_cast<OrgCommandBlock*>(lParam));
        g_hostMs += 1000.0 * (NowSeconds() - start);
        return answer;
    }
    if (msg >= MainWindowMessage::UM_DATA_QUERY && msg <= MainWindowMessage::UM_TIMERS_ENABLE)
        return 0;  // no favourites kept; timers held and resumed
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

struct Figures {
    double openMs = 0;
    double pickMs = 0;
    double sendMs = 0;
    long pickCommands = 0;
    long sendCommands = 0;
    double sendHostMs = 0;
    size_t receivers = 0;
    double writeMs = 0;
    long writeMessages = 0;
    int steps = 0;
    size_t failed = 0;
};

Figures g_figures;
const int32_t kSender = 10000;
double g_openStart = 0;
bool g_timed = false;

// Times the dialog from its first idle moment on: the root picked, then "送信".
LRESULT CALLBACK IdleHook(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_ENTERIDLE && call->wParam == MSGF_DIALOGBOX &&
        !g_timed) {
        HWND dialog = reinterpret_cast<HWND>(call->lParam);
        if (dialog && GetDlgItem(dialog, IDC_QUELM_SELECTOR)) {
            g_timed = true;
            g_figures.openMs = 1000.0 * (NowSeconds() - g_openStart);
            CommandItem item;
            item.id = BenchOrganisation::kBigSection;
            item.command = kSectionRowCommand;
            const long before = g_commands;
            double start = NowSeconds();
            SendDlgItemMessageA(dialog, IDC_QUELM_SELECTOR, WM_COMMAND, kSectionRowCommand,
                                reinterpret_cast<LPARAM>(&item));
            g_figures.pickMs = 1000.0 * (NowSeconds() - start);
            g_figures.pickCommands = g_commands - before;
            // The picks become receivers as "送信" expands them; the dialog's end is not
            // timed (closing a dialog waits on the display's focus under Xvfb).
            const long sendBefore = g_commands;
            g_hostMs = 0;
            HostWindowQuerySender sender(g_hostWindow);
            OrgQueryProxy proxy(sender);
            start = NowSeconds();
            const RecipientExpansion expansion =
                ExpandRecipients(proxy, {BenchOrganisation::kBigSection});
            g_figures.sendMs = 1000.0 * (NowSeconds() - start);
            g_figures.sendCommands = g_commands - sendBefore;
            g_figures.sendHostMs = g_hostMs;
            g_figures.receivers = expansion.receivers.size();
            SetDlgItemTextA(dialog, IDC_QUELM_TEXT, "全員へのお知らせ");
            PostMessageA(dialog, WM_COMMAND, IDC_QUELM_SEND, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

int Refuse(void*, const char*, const char*, unsigned)
{
    return IDCANCEL;
}

// The dialog's message written to each receiver as the message window's writes do it, over the
// host's data service on the organisation's folder.
void WriteToAll(HWND host, const std::string& folder, const std::vector<int32_t>& receivers,
                MessageRecord& record)
{
    DataService service(kSender, 1, folder.c_str(), {2026, 12, 13, 9, 0, 0});
    LocalDataSender data(service);
    DataServiceLink link(data);
    HostWindowQuerySender orgSender(host);
    HostQueries queries(orgSender);
    MessageListModel model(link, queries, kSender, 0, 0, 0x00010000);
    if (model.CreateStores() == 0) std::fprintf(stderr, "no stores\n");
    record.SetSenderId(kSender);
    QuietWriteFeedback feedback;
    MessageWrites writes(link, model, kSender, feedback);
    std::vector<int32_t> failed;
    const long before = data.sent;
    const double start = NowSeconds();
    writes.WriteNewMessage(receivers, &failed, &record);
    g_figures.writeMs = 1000.0 * (NowSeconds() - start);
    g_figures.writeMessages = data.sent - before;
    g_figures.steps = feedback.steps;
    g_figures.failed = failed.size();
}

Figures Run(HWND host, int users)
{
    const std::string folder = "dialog_bench_" + std::to_string(users);
    BenchOrganisation organisation;
    organisation.bigSectionUsers = users;
    // Every section right below the root: the big section holds its own users alone.
    organisation.width = BenchOrganisation::kSections;
    organisation.Write(folder.c_str());
    OrgFileWin files;
    OrgData org(files);
    if (org.Init(folder, 1) != 1) std::fprintf(stderr, "organisation not read\n");
    g_org = &org;
    g_figures = Figures();
    g_timed = false;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, IdleHook, nullptr, GetCurrentThreadId());
    MessageRecord record;
    std::vector<int32_t> receivers;
    g_openStart = NowSeconds();
    {
        MessageDialogContext context(GetModuleHandleA(nullptr), host, host, record, receivers,
                                     kSender, 7);
        context.Run(host);
    }
    UnhookWindowsHookEx(hook);
    if (receivers.size() != g_figures.receivers) std::fprintf(stderr, "receivers differ\n");
    WriteToAll(host, folder, receivers, record);
    g_org = nullptr;
    return g_figures;
}

}  // namespace

int main()
{
    SetMessageBoxHandler(Refuse);
    WNDCLASSA cls = {};
    cls.lpfnWndProc = HostProc;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "DialogBenchHost";
    RegisterClassA(&cls);
    HWND host = g_hostWindow =
        CreateWindowExA(0, cls.lpszClassName, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 600,
                        400, nullptr, nullptr, cls.hInstance, nullptr);
    std::printf(
        "users  open ms  pick ms  pick cmds  expand ms  cmds  host ms  receivers"
        "  write ms  data msgs  steps  failed\n");
    for (int users : {250, 500, 1000}) {
        const Figures f = Run(host, users);
        std::printf("%5d  %7.1f  %7.1f  %9ld  %9.2f  %4ld  %7.2f  %9zu  %8.1f  %9ld  %5d  %6zu\n",
                    users, f.openMs, f.pickMs, f.pickCommands, f.sendMs, f.sendCommands,
                    f.sendHostMs, f.receivers, f.writeMs, f.writeMessages, f.steps, f.failed);
    }
    DestroyWindow(host);
    return 0;
}
