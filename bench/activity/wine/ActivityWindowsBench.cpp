// Mirrel.DLL's dialog and printing timed under Wine (run by hand through
// bench/activity/measure-windows.sh, never as a test), in a host window of the benchmark's own
// that answers the data messages with the host's data service on a data folder and the
// organisation commands with the host's dispatcher over the organisation benchmarks'
// organisation (bench/org/BenchOrganisation.h), the measured user 10000:
//   - the new-activity dialog (Enter on the empty row) opened to its first idle moment, its
//     organisation tree painted, when the root holds 10 to 1,000 users and 5 or 50 sections,
//     with the organisation commands sent meanwhile; to painted again with the program's own
//     message filter in place of the benchmark's message hooks, whose cost under Wine is a
//     round trip to the server at every message sent, each organisation command too (shown
//     beside: 1,000 commands without and with such a hook);
//   - the list of 250, 500 or 1,000 activities printed on the default printer: from the print
//     button to the job's end (EndDoc), in all and per page;
//   - the system's own share of the dialog: template 101 made to its WM_INITDIALOG with a
//     plain window in place of the user selection control, and 30 plain child windows (about
//     the selector's row buttons);
//   - the printer's own share of a page: a job of 6 pages with nothing on them, with one
//     character, with 10 rows of short Latin texts, and with 10 rows of the activities' Japanese
//     texts, drawn by a few lines of code of the benchmark's own in the job's font; beside each,
//     the bytes a page the driver spools for it (the same job printed to a file);
//   - a start with 25, 50 or 100 stored desktop labels: from the plug-in's start to every label
//     shown, and to every label painted.
// Each figure is the median of its rounds.
#include "bench/activity/ActivityWorkload.h"
#include "bench/org/BenchOrganisation.h"
#include "bench/support/WineClock.h"
#include "foundation/ByteOrder.h"
#include "foundation/DataRequest.h"
#include "foundation/GdiOwners.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/PluginEntry.h"
#include "foundation/protocol/DataItemName.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFileWin.h"
#include "plugins/activity/model/ActivityKey.h"
#include "plugins/activity/model/LabelRecord.h"
#include "plugins/activity/window/MirrelResources.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ServiceDataSender.h"

#include <windows.h>
#include <winspool.h>

#include <algorithm>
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

// The unhooked rounds: the first idle moment of the dialog, told by the WM_ENTERIDLE that its
// loop sends the owner (this window), cancels it. No hook is set meanwhile: under Wine a thread
// with a message hook pays a round trip to the server at every message it sends, the
// organisation commands too.
double g_idle = 0;
bool g_awaitIdle = false;

void OnDialogIdle(HWND dialog)
{
    if (!g_awaitIdle || dialog == nullptr || GetDlgItem(dialog, IDC_MIRREL_SELECTOR) == nullptr)
        return;
    g_awaitIdle = false;
    g_idle = NowSeconds();
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

BOOL CALLBACK CancelSelectorDialog(HWND window, LPARAM)
{
    if (GetDlgItem(window, IDC_MIRREL_SELECTOR) != nullptr)
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

// The bound of an unhooked round: the dialogs of the thread are cancelled.
void CALLBACK CancelDialogs(HWND, UINT, UINT_PTR, DWORD)
{
    g_awaitIdle = false;
    EnumThreadWindows(GetCurrentThreadId(), CancelSelectorDialog, 0);
}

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
    case WM_ENTERIDLE:
        if (wParam == MSGF_DIALOGBOX) OnDialogIdle(reinterpret_cast<HWND>(lParam));
        return DefWindowProcA(window, message, wParam, lParam);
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

double g_templateInitialised = 0;

INT_PTR CALLBACK EndAtInit(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG) return FALSE;
    g_templateInitialised = NowSeconds();
    EndDialog(dialog, IDCANCEL);
    return TRUE;
}

void DialogShare(HWND host, HMODULE library)
{
    char className[64] = {};
    LoadStringA(library, 10, className, sizeof className);
    WNDCLASSA cls = {};
    cls.lpfnWndProc = DefWindowProcA;
    cls.hInstance = library;
    cls.lpszClassName = className;
    RegisterClassA(&cls);
    std::vector<double> dialog, children;
    for (int round = 0; round < kRounds; ++round) {
        const double start = NowSeconds();
        DialogBoxParamA(library, MAKEINTRESOURCEA(IDD_MIRREL_ACTIVITY), host, EndAtInit, 0);
        dialog.push_back(1000.0 * (g_templateInitialised - start));
        const double made = NowSeconds();
        const HWND pane = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 400,
                                          host, nullptr, nullptr, nullptr);
        for (int i = 0; i < 30; ++i)
            CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, i * 20, 200,
                            20, pane, nullptr, nullptr, nullptr);
        children.push_back(1000.0 * (NowSeconds() - made));
        DestroyWindow(pane);
        Pump();
    }
    UnregisterClassA(className, library);
    std::printf(
        "template 101 to WM_INITDIALOG, plain selector: %.1f ms; 30 plain child "
        "windows: %.1f ms\n",
        Median(dialog), Median(children));
}

LRESULT CALLBACK PassOn(int code, WPARAM wParam, LPARAM lParam)
{
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// One organisation command's cost to the plug-in: 1,000 user records asked of the host window
// by SendMessage, as the selector asks for them, without and with a message hook on the thread.
void CommandShare(HWND host)
{
    std::unique_ptr<UserInfo> info(new UserInfo{});
    double plain = 0, hooked = 0;
    for (double* figure : {&plain, &hooked}) {
        const HHOOK hook = figure == &hooked ? SetWindowsHookExA(WH_CALLWNDPROC, PassOn, nullptr,
                                                                 GetCurrentThreadId())
                                             : nullptr;
        const double start = NowSeconds();
        for (int32_t id = 0; id < 1000; ++id) {
            info->userId = kUser + id;
            OrgCommandBlock block{info->userId, -1, info.get(), nullptr};
            SendMessageA(host, Msg::UM_ORG_COMMAND, ORG_GET_USER_INFO,
                         reinterpret_cast<LPARAM>(&block));
        }
        *figure = 1000.0 * (NowSeconds() - start);
        if (hook != nullptr) UnhookWindowsHookEx(hook);
    }
    std::printf("1,000 user records asked of the host: %.1f ms, with a message hook %.1f ms\n",
                plain, hooked);
}

// The dialog: Enter on the empty row to the end of its WM_INITDIALOG and to its first idle
// moment (everything painted, its tree too).
void DialogFigures(HWND host, HMODULE library)
{
    std::printf(
        "root users  sections  open to initialised ms  open to painted ms  organisation "
        "commands  painted, program's hooks only ms\n");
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
        std::vector<double> times, initialised, unhooked;
        long commands = 0;
        const HHOOK hook =
            SetWindowsHookExA(WH_CALLWNDPROCRET, AfterInit, nullptr, GetCurrentThreadId());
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
        UnhookWindowsHookEx(hook);
        // The program's own hook: a message filter, which sees what a dialog's loop takes out
        // of the queue but none of the messages sent.
        const HHOOK filter = SetWindowsHookExA(WH_MSGFILTER, PassOn, nullptr, GetCurrentThreadId());
        for (int round = 0; round < kRounds; ++round) {
            g_awaitIdle = true;
            g_idle = 0;
            const UINT_PTR bound = SetTimer(nullptr, 0, 10000, CancelDialogs);
            const double start = NowSeconds();
            SendMessageA(desk.Window(), WM_KEYDOWN, VK_RETURN, 0);
            SendMessageA(desk.Window(), WM_KEYUP, VK_RETURN, 0xC0000000);
            KillTimer(nullptr, bound);
            if (g_idle == 0) {
                UnhookWindowsHookEx(filter);
                std::fprintf(stderr, "the dialog's owner heard no idle moment\n");
                return;
            }
            unhooked.push_back(1000.0 * (g_idle - start));
        }
        UnhookWindowsHookEx(filter);
        std::printf("%10d  %8d  %22.1f  %18.1f  %21ld  %34.1f\n", users, root.sections,
                    Median(initialised), Median(times), commands, Median(unhooked));
        if (users == 1000) CommandShare(host);
    }
    DialogShare(host, library);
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

// One job of pages on the default printer drawn by the benchmark itself: header band, rows of
// seven cells as the activity list has them, grid lines; per page in milliseconds. With a file
// named, the driver's output goes there instead of to the printer.
enum class PageContent { kEmpty, kOneCharacter, kLatin, kJapanese };

double PrinterPageMs(const char* printer, PageContent content, int pages,
                     const char* file = nullptr)
{
    const OwnedDC dc(CreateDCA(nullptr, printer, nullptr, nullptr));
    if (dc == nullptr) return 0;
    // The job's font as the print job makes it: the height of the device's own font.
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    LOGFONTA face = {};
    face.lfHeight = metrics.tmHeight;
    face.lfCharSet = SHIFTJIS_CHARSET;
    lstrcpynA(face.lfFaceName, "ＭＳ Ｐゴシック", LF_FACESIZE);
    const GdiFont font(CreateFontIndirectA(&face));
    const SelectedObject selected(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const int width = GetDeviceCaps(dc, HORZRES);
    const int rowHeight = GetDeviceCaps(dc, VERTRES) / 12;
    ActivityWorkload workload(kUser, 1, static_cast<int32_t>(std::time(nullptr)));
    DOCINFOA doc = {};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = "PrinterShare";
    doc.lpszOutput = file;
    const double start = NowSeconds();
    if (StartDocA(dc, &doc) <= 0) return 0;
    for (int page = 0; page < pages; ++page) {
        StartPage(dc);
        if (content == PageContent::kOneCharacter) TextOutA(dc, width / 2, rowHeight, "東", 2);
        const bool rows = content == PageContent::kLatin || content == PageContent::kJapanese;
        for (int row = 0; rows && row < 10; ++row) {
            const int top = row * rowHeight;
            if (row == 0) {
                RECT band = {0, 0, width, rowHeight};
                FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
            }
            const ActivityFields& fields = workload.Make(page * 10 + row);
            const bool latin = content == PageContent::kLatin;
            const std::string cells[] = {latin ? "Sales" : "東京営業課 担当者",
                                         latin ? "Office" : "大阪支店 担当者",
                                         latin ? "Check the quote" : fields.title,
                                         latin ? "Send it out" : fields.details,
                                         "2026/12/13",
                                         "2026/12/20",
                                         ""};
            for (int c = 0; c < 7; ++c) {
                RECT cell = {c * width / 7 + 2, top + 2, (c + 1) * width / 7 - 2,
                             top + rowHeight - 2};
                DrawTextA(dc, cells[c].c_str(), -1, &cell,
                          DT_EDITCONTROL | DT_NOPREFIX | DT_WORDBREAK);
            }
            MoveToEx(dc, 0, top, nullptr);
            LineTo(dc, width, top);
        }
        EndPage(dc);
    }
    EndDoc(dc);
    const double seconds = NowSeconds() - start;
    return 1000.0 * seconds / pages;
}

// The driver's output for a job of pages, in bytes a page.
long SpooledBytesPerPage(const char* printer, PageContent content, int pages)
{
    char file[MAX_PATH] = {};
    if (GetFullPathNameA("PrinterShare.ps", sizeof file, file, nullptr) == 0) return 0;
    DeleteFileA(file);
    if (PrinterPageMs(printer, content, pages, file) <= 0) return 0;
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    const BOOL found = GetFileAttributesExA(file, GetFileExInfoStandard, &data);
    DeleteFileA(file);
    return found ? static_cast<long>(data.nFileSizeLow) / pages : 0;
}

void PrinterShareFigures()
{
    char printer[256];
    DWORD size = sizeof printer;
    if (!GetDefaultPrinterA(printer, &size)) return;
    std::printf("6 pages drawn by the benchmark    per page ms  spooled bytes a page\n");
    const struct {
        const char* name;
        PageContent content;
    } kinds[] = {{"empty", PageContent::kEmpty},
                 {"one character", PageContent::kOneCharacter},
                 {"10 rows of Latin text", PageContent::kLatin},
                 {"10 rows of Japanese text", PageContent::kJapanese}};
    for (const auto& kind : kinds) {
        std::vector<double> times;
        for (int round = 0; round < 3; ++round)
            times.push_back(PrinterPageMs(printer, kind.content, 6));
        std::printf("%-31s  %11.2f  %20ld\n", kind.name, Median(times),
                    SpooledBytesPerPage(printer, kind.content, 6));
    }
}

struct LabelCount {
    int shown = 0;
    int painted = 0;
};

BOOL CALLBACK CountLabel(HWND window, LPARAM lParam)
{
    static const char kPrefix[] = "Mirrel_LabelWndClass";
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::strncmp(name, kPrefix, sizeof kPrefix - 1) != 0 || !IsWindowVisible(window))
        return TRUE;
    auto* count = reinterpret_cast<LabelCount*>(lParam);
    ++count->shown;
    if (!GetUpdateRect(window, nullptr, FALSE)) ++count->painted;
    return TRUE;
}

LabelCount CountLabels()
{
    LabelCount count;
    EnumThreadWindows(GetCurrentThreadId(), CountLabel, reinterpret_cast<LPARAM>(&count));
    return count;
}

// The stored labels of the keys, 200 x 100 each, side by side in rows over the screen.
std::vector<uint8_t> LabelRecords(const std::vector<ActivityKey>& keys)
{
    LOGFONTA font = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    std::vector<uint8_t> bytes(keys.size() * LabelRecord::kSize);
    for (size_t i = 0; i < keys.size(); ++i) {
        LabelRecord record;
        record.key = keys[i];
        record.left = static_cast<int32_t>(i % 6) * 210;
        record.top = static_cast<int32_t>(i / 6 % 9) * 110;
        record.right = record.left + 200;
        record.bottom = record.top + 100;
        std::memcpy(record.font, &font, sizeof record.font);
        record.Write(&bytes[i * LabelRecord::kSize]);
    }
    return bytes;
}

// The system's own share: 100 visible pop-up windows with a sizing frame, owned by a hidden
// window, made, painted and destroyed by a few lines of the benchmark's own.
void WindowShare()
{
    WNDCLASSA cls = {};
    cls.lpfnWndProc = DefWindowProcA;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = "LabelShareWindow";
    RegisterClassA(&cls);
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        const double start = NowSeconds();
        const HWND owner =
            CreateWindowExA(WS_EX_TOOLWINDOW, cls.lpszClassName, "", WS_VISIBLE, -10000, -10000, 0,
                            0, nullptr, nullptr, cls.hInstance, nullptr);
        for (int i = 0; i < 100; ++i)
            CreateWindowExA(0, cls.lpszClassName, "", WS_POPUP | WS_VISIBLE | WS_THICKFRAME,
                            i % 6 * 210, i / 6 % 9 * 110, 200, 100, owner, nullptr, cls.hInstance,
                            nullptr);
        Pump();
        times.push_back(1000.0 * (NowSeconds() - start));
        DestroyWindow(owner);
        Pump();
    }
    std::printf("100 plain pop-up windows made and painted: %.1f ms\n", Median(times));
}

// Labels: the plug-in started on the stored labels, to every label shown (its window made
// visible) and to every label painted.
void LabelFigures(HWND host, HMODULE library)
{
    std::printf("labels  start to shown ms  start to painted ms  shown  painted\n");
    for (int count : {0, 25, 50, 100}) {
        BenchOrganisation layout;
        Desk desk(host, library, "activity_label_bench_" + std::to_string(count), layout);
        std::vector<ActivityKey> keys = desk.Store(count + count / 5 + 10);
        keys.resize(std::min(keys.size(), static_cast<size_t>(count)));
        desk.Put("LABELWND", LabelRecords(keys));
        std::vector<double> shownTimes, paintedTimes;
        LabelCount last;
        for (int round = 0; round < kRounds; ++round) {
            const double start = NowSeconds();
            if (desk.Start(BenchOrganisation::kBigSection) == nullptr) return;
            LabelCount now = CountLabels();
            const double shown = NowSeconds();
            for (int waited = 0; now.painted < now.shown && waited < 10000; ++waited) {
                Pump();
                now = CountLabels();
                if (now.painted < now.shown) Sleep(1);
            }
            shownTimes.push_back(1000.0 * (shown - start));
            paintedTimes.push_back(1000.0 * (NowSeconds() - start));
            last = now;
            desk.Finish();
            Pump();
        }
        std::printf("%6d  %17.1f  %19.1f  %5d  %7d\n", count, Median(shownTimes),
                    Median(paintedTimes), last.shown, last.painted);
    }
    WindowShare();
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
    if (part == "all" || part == "print" || part == "printer") PrinterShareFigures();
    if (part == "all" || part == "labels") LabelFigures(host, library);
    DestroyWindow(host);
    return 0;
}
