// Mirrel.DLL's dialog and printing timed under Wine (run by hand through
// bench/activity/measure-windows.sh, never as a test), in a host window of the benchmark's own
// that answers the data messages with the host's data service on a data folder and the
// organisation commands with the host's dispatcher over the organisation benchmarks'
// organisation (bench/org/BenchOrganisation.h), the measured user 10000:
//   - the new-activity dialog (Enter on the empty row) opened to its first idle moment, its
//     organisation tree painted, when the root holds 10 to 1,000 users and 5 or 50 sections,
//     with the organisation commands sent meanwhile;
//   - the list of 250, 500 or 1,000 activities printed on the default printer: from the print
//     button to the job's end (EndDoc), in all and per page.
// Each figure is the median of its rounds.
#include "bench/activity/ActivityWorkload.h"
#include "bench/org/BenchOrganisation.h"
#include "bench/support/WineClock.h"
#include "foundation/ByteOrder.h"
#include "foundation/DataRequest.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginEntry.h"
#include "host/data/DataItemName.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFileWin.h"
#include "plugins/activity/model/ActivityKey.h"
#include "plugins/activity/window/MirrelResources.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ServiceDataSender.h"

#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace Msg = MainWindowMessage;

const int32_t kUser = 10000;
const int kRounds = 5;

ServiceDataSender* g_service = nullptr;
OrgData* g_org = nullptr;
long g_commands = 0;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= Msg::UM_DATA_QUERY && message <= Msg::UM_DATA_RELEASE_ALL)
        return g_service->Send(message, reinterpret_cast<DataRequest*>(wParam), lParam);
    switch (message) {
    case Msg::UM_ORG_COMMAND:
        ++g_commands;
        return DispatchOrgCommand(*g_org, static_cast<int>(wParam),
                                  reinterpret_cast<OrgCommandBlock*>(lParam));
    case Msg::UM_REGISTER_TIMER: return 7;
    case Msg::UM_TIMERS_ENABLE:
    case Msg::UM_SET_TIMER:
    case Msg::UM_SELECT_ENTRIES: return 1;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

// One data folder with its organisation, and Mirrel.DLL started on it in the host window.
class Desk {
public:
    Desk(HWND host, HMODULE library, const std::string& folder, const BenchOrganisation& layout)
        : host_(host), library_(library), folder_(folder)
    {
        std::filesystem::remove_all(folder);
        layout.Write(folder.c_str());
        org_.Init(folder, 1);
        service_.reset(new ServiceDataSender(kUser, 1, folder));
    }
    ~Desk() { Finish(); }

    // Activities of the user alone, stored by another PC; the keys of the open ones (a
    // completed activity keeps no label).
    std::vector<ActivityKey> Store(int count)
    {
        ServiceDataSender writer(kUser, 2, folder_);
        DataServiceLink link(writer);
        ActivityRecordCodec codec(&link);
        const std::string kind = DataItemName::Build("activity");
        ActivityWorkload workload(kUser, 1, static_cast<int32_t>(std::time(nullptr)));
        std::vector<ActivityKey> keys;
        for (int i = 0; i < count; ++i) {
            int32_t key[3] = {};
            const ActivityFields& fields = workload.Make(i);
            if (codec.AddRecord(kind.c_str(), fields, key) != 0) break;
            if (fields.completed == 0)
                keys.push_back(ActivityKey::FromWords(key[0], key[1], key[2]));
        }
        return keys;
    }

    // Entries of the user's settings item, written as another PC does.
    void Put(const char* key, const std::vector<uint8_t>& bytes)
    {
        ServiceDataSender writer(kUser, 3, folder_);
        DataServiceLink link(writer);
        UserSettings settings(link, 3, "Mirrel", kUser, 0x00010000);
        settings.Load();
        settings.Set(key, static_cast<int32_t>(bytes.size()), bytes.data());
        settings.Save();
    }

    HWND Start(int32_t section)
    {
        g_service = service_.get();
        g_org = &org_;
        auto init = reinterpret_cast<PluginEntry::InitChildWindow3Proc>(
            reinterpret_cast<void*>(GetProcAddress(library_, PluginEntry::kInitChildWindow3)));
        char name[PluginEntry::kDisplayNameBufferSize] = {};
        window_ = init(host_, kUser, section, name);
        if (window_ != nullptr) ShowWindow(window_, SW_SHOW);
        return window_;
    }

    void Finish()
    {
        if (window_ == nullptr) return;
        auto finish = reinterpret_cast<PluginEntry::FinishChildWindowProc>(
            reinterpret_cast<void*>(GetProcAddress(library_, PluginEntry::kFinishChildWindow)));
        finish(window_);
        window_ = nullptr;
    }

    HWND Window() const { return window_; }

private:
    HWND host_;
    HMODULE library_;
    std::string folder_;
    OrgFileWin files_;
    OrgData org_{files_};
    std::unique_ptr<ServiceDataSender> service_;
    HWND window_ = nullptr;
};

void Pump()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

double g_initialised = 0;

// The end of the dialog's WM_INITDIALOG: its controls made and filled, nothing painted yet.
LRESULT CALLBACK AfterInit(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_INITDIALOG &&
        GetDlgItem(call->hwnd, IDC_MIRREL_SELECTOR) != nullptr)
        g_initialised = NowSeconds();
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The dialog: Enter on the empty row to the end of its WM_INITDIALOG and to its first idle
// moment (everything painted, its tree too).
void DialogFigures(HWND host, HMODULE library)
{
    std::printf(
        "root users  sections  open to initialised ms  open to painted ms  organisation "
        "commands\n");
    const HHOOK hook =
        SetWindowsHookExA(WH_CALLWNDPROCRET, AfterInit, nullptr, GetCurrentThreadId());
    const struct {
        int users;
        int sections;
    } roots[] = {{10, 5}, {10, 50}, {250, 50}, {500, 50}, {1000, 50}};
    for (const auto& root : roots) {
        const int users = root.users;
        BenchOrganisation layout;
        layout.bigSectionUsers = users;
        layout.usersSection = 10;  // the root
        layout.width = root.sections;
        Desk desk(
            host, library,
            "activity_dialog_bench_" + std::to_string(users) + "_" + std::to_string(root.sections),
            layout);
        if (desk.Start(10) == nullptr) {
            std::fprintf(stderr, "the plug-in did not start\n");
            return;
        }
        std::vector<double> times, initialised;
        long commands = 0;
        for (int round = 0; round < kRounds; ++round) {
            double opened = 0;
            const double start = NowSeconds();
            const long before = g_commands;
            DialogDriver driver(IDC_MIRREL_SELECTOR, [&](HWND) {
                opened = NowSeconds();
                commands = g_commands - before;
                return IDCANCEL;
            });
            SendMessageA(desk.Window(), WM_KEYDOWN, VK_RETURN, 0);
            SendMessageA(desk.Window(), WM_KEYUP, VK_RETURN, 0xC0000000);
            times.push_back(1000.0 * (opened - start));
            initialised.push_back(1000.0 * (g_initialised - start));
        }
        std::printf("%10d  %8d  %22.1f  %18.1f  %21ld\n", users, root.sections, Median(initialised),
                    Median(times), commands);
    }
    UnhookWindowsHookEx(hook);
}

int PagesOf(const std::string& summary)
{
    const size_t at = summary.find("印刷ページ数\t:");
    return at == std::string::npos
               ? 0
               : std::atoi(summary.c_str() + at + std::strlen("印刷ページ数\t:"));
}

// Printing: "印刷実行" to the end of the job.
void PrintFigures(HWND host, HMODULE library)
{
    char printer[256];
    DWORD size = sizeof printer;
    if (!GetDefaultPrinterA(printer, &size)) {
        std::printf(
            "printing: no default printer (bench/activity/measure-windows.sh sets one up)\n");
        return;
    }
    std::printf("activities  pages  print button to EndDoc ms  per page ms\n");
    for (int count : {250, 500, 1000}) {
        BenchOrganisation layout;
        Desk desk(host, library, "activity_print_bench_" + std::to_string(count), layout);
        desk.Store(count);
        std::vector<uint8_t> all;
        ByteOrder::Append32(&all, static_cast<uint32_t>(-1));  // the completed ones too
        desk.Put("FILTERDAY", all);
        if (desk.Start(BenchOrganisation::kBigSection) == nullptr) return;
        std::vector<double> times;
        int pages = 0;
        for (int round = 0; round < 3; ++round) {
            double pressed = 0;
            DialogDriver driver(IDC_MIRREL_PRINT_SUMMARY, [&](HWND dialog) {
                char text[1024] = {};
                GetDlgItemTextA(dialog, IDC_MIRREL_PRINT_SUMMARY, text, sizeof text);
                pages = PagesOf(text);
                pressed = NowSeconds();
                return IDC_MIRREL_PRINT_RUN;
            });
            SendMessageA(desk.Window(), WM_COMMAND, 10137, 0);
            times.push_back(1000.0 * (NowSeconds() - pressed));
            Pump();
        }
        const double total = Median(times);
        std::printf("%10d  %5d  %25.1f  %11.2f\n", count, pages, total,
                    pages > 0 ? total / pages : 0.0);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    WNDCLASSA cls = {};
    cls.lpfnWndProc = HostProc;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "ActivityWindowsBenchHost";
    RegisterClassA(&cls);
    const HWND host = CreateWindowExA(0, cls.lpszClassName, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                      0, 1000, 700, nullptr, nullptr, cls.hInstance, nullptr);
    const HMODULE library = LoadLibraryA(argc > 1 ? argv[1] : FW_MIRREL_DLL);
    if (library == nullptr) {
        std::fprintf(stderr, "Mirrel.DLL not loaded\n");
        return 1;
    }
    const std::string part = argc > 2 ? argv[2] : "all";
    if (part == "all" || part == "dialog") DialogFigures(host, library);
    if (part == "all" || part == "print") PrintFigures(host, library);
    DestroyWindow(host);
    return 0;
}
