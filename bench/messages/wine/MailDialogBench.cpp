// The mail dialogs' heavy cases under Wine (run by hand, never as a test; bench/messages/
// mail-measure.sh runs it):
//   the address book control over 1,000 and 5,000 entries all filed under か行, on the host's
//   data service over a data folder: the control made with the book loaded, the kana tab
//   opened by its arrow, one entry registered through the form's OK and one deleted through
//   the menu command, each saved whole;
//   the attachment list: a 50 MB file dropped, 255 small files dropped, the process's peak
//   memory beside the files' size, a small file's read and its icon's lookup apart, and a press
//   on the 50 MB entry (its drag copy written the first time, reused after);
//   dialog 4004 opened on a received mail with 50 attachments, to its first idle moment with
//   the list filled.
#include "bench/support/WineClock.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "host/data/DataService.h"
#include "plugins/messages/mailforms/AddressBookView.h"
#include "plugins/messages/model/AttachedFile.h"
#include "plugins/messages/mailforms/KanaReading.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/maildialogs/AddressSelectWnd.h"
#include "plugins/messages/maildialogs/AttachmentList.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"
#include "plugins/messages/maildialogs/MailViewContext.h"
#include "tools/localdata/LocalDataSender.h"
#include "ShellDrop.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

const int32_t kUser = 10002;
// The service gets a fixed start time instead of the clock's, so runs on different days begin from
// the same state.
const DataService::LocalTime kStarted = {2026, 12, 1, 9, 0, 0};

// Milliseconds since a NowSeconds reading. The clock keeps running between two calls with the same
// start, so a figure used again later is kept in a variable first.
double Ms(double since)
{
    return 1000.0 * (NowSeconds() - since);
}

// Empties the thread's queue without waiting. There is no TranslateMessage, so a queued key press
// yields no character message.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == MainWindowMessage::UM_TIMERS_ENABLE) return 0;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Takes the place of a message box and answers OK at once, so a question asked during a timed step
// neither blocks the run nor adds a person's delay to the figure.
int AnswerOk(void*, const char*, const char*, unsigned)
{
    return IDOK;
}

// Closes the right-button menu as soon as its loop goes idle.
LRESULT CALLBACK CloseMenus(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_ENTERIDLE && call->wParam == MSGF_MENU) EndMenu();
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Both messages are sent, not posted, so the button has dealt with the press and the release when
// Click returns and a timer read afterwards covers that work.
void Click(HWND button)
{
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// count entries whose readings begin with ｶ-ｺ and go on with 2 to 7 random half-width kana.
AddressBookEntry Entry(std::mt19937& random, int i)
{
    AddressBookEntry entry;
    // 0xB6 plus 0 to 4 gives 0xB6 to 0xBA, the five half-width kana ｶ to ｺ, so each reading files
    // under the same row.
    entry.sortReading += static_cast<char>(0xB6 + random() % 5);
    const int length = 2 + static_cast<int>(random() % 6);
    // 0xB1 plus 0 to 44 ends at 0xDD, so the bytes stay within the half-width kana ｱ to ﾝ.
    for (int k = 0; k < length; ++k) entry.sortReading += static_cast<char>(0xB1 + random() % 45);
    entry.row = KanaRow(entry.sortReading.data(), entry.sortReading.size());
    entry.reading = entry.sortReading;
    entry.name = "name" + std::to_string(i);
    entry.address = "user" + std::to_string(i) + "@example.jp";
    return entry;
}

// Fills a data folder, then times four steps on one control over it. The steps build on each
// other: the opened tab is the state in which the entry is registered, and the right press comes
// before the delete command.
void AddressBookFigures(HWND host, int count)
{
    const std::string folder = "mail_bench_book_" + std::to_string(count);
    // A folder left by an earlier run would add its entries to the count, so each run starts from
    // an empty one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    DataService service(kUser, 1, folder.c_str(), kStarted);
    LocalDataSender sender(service);
    // The fixed seed makes the entries the same on each run. The 5,000 run also begins with the
    // very entries of the 1,000 run, so the two figures differ by size and not by luck of the
    // draw.
    std::mt19937 random(7);
    {
        // The book is filled and saved through a link of its own that is gone before the timing
        // starts, so the first figure holds the control's loading and not the filling.
        DataServiceLink link(sender);
        AddressBook book(link);
        book.Load(kUser);
        for (int i = 0; i < count; ++i) book.Add(Entry(random, i));
        book.Save();
    }
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    double start = NowSeconds();
    AddressSelectWnd control(sender);
    control.Create(host, instance, kUser, AddressBookView::kSyllabaryView, 2);
    // The window carries the control's ID in the menu argument because BindToControl is given the
    // host and that ID, not the handle. It must therefore exist before the binding, and OnCreate
    // is called by hand after both.
    HWND window = CreateWindowExA(
        0, AddressSelectWnd::kClassName, "", WS_CHILD | WS_VISIBLE, 200, 0, 180, 600, host,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_MAIL_ADDRESS_BOOK)), instance, nullptr);
    control.BindToControl(host, IDC_MAIL_ADDRESS_BOOK);
    control.SetOwner(host);
    control.OnCreate(window);
    // UpdateWindow paints the invalid area now instead of leaving it to the message loop, so the
    // paint falls inside the measured time. The later steps do the same.
    UpdateWindow(window);
    const double loadMs = Ms(start);

    BookUserWnd& list = control.ListPane();
    int row = -1;
    for (int i = 0; i < list.RowCount(); ++i)
        if (list.RowButton(i).Item().id == 2) row = i;  // か行
    start = NowSeconds();
    // If the row is not found, row stays -1 and nothing is clicked; the number of entries shown
    // tells whether the tab really opened.
    if (row >= 0) Click(list.RowArrow(row).GetHwnd());
    UpdateWindow(window);
    const double tabMs = Ms(start);
    const size_t shown = control.RowIds().size();

    start = NowSeconds();
    control.FileEntry(AddressSelectWnd::kRegisterCommand, Entry(random, count));
    UpdateWindow(window);
    const double registerMs = Ms(start);

    // The right press may run the menu's own message loop, and SendMessageA would not return until
    // the menu closes; the hook closes it. It is set for this thread only and removed before the
    // timed delete.
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, CloseMenus, nullptr, GetCurrentThreadId());
    SendMessageA(window, WM_RBUTTONDOWN, 100, MAKELPARAM(5, 5));  // the first entry
    UnhookWindowsHookEx(hook);
    SetMessageBoxHandler(AnswerOk);
    start = NowSeconds();
    SendMessageA(window, WM_COMMAND, AddressSelectWnd::kDeleteCommand, 0);
    UpdateWindow(window);
    const double deleteMs = Ms(start);
    SetMessageBoxHandler(nullptr);
    // One entry is registered and one deleted, so the entries left should equal count again: 1000
    // + 1 - 1 = 1000. Another number means that a step did not take effect.
    std::printf(
        "address book %5d entries: control made and loaded %7.1f ms, kana tab opened "
        "%7.1f ms (%zu entries), registered %7.1f ms, deleted %7.1f ms (entries left %d)\n",
        count, loadMs, tabMs, shown, registerMs, deleteMs, control.Book().GetCount());
    // The window is destroyed while the control bound to it still exists; the control, the sender
    // and the service then go in that order, the reverse of their making.
    DestroyWindow(window);
}

// The highest committed memory of the process since it started, not its present use. It never
// falls, so the difference of two readings shows only growth beyond the earlier peak.
size_t PeakMemory()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakPagefileUsage;
}

// Writes size bytes of a repeating pattern (0, 31, 62 and so on, modulo 256) and returns the full
// path. The stream is a temporary, so the file is flushed and closed before the path is used.
std::string WriteFile(const std::string& name, size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31);
    std::ofstream(name, std::ios::binary) << bytes;
    char full[MAX_PATH] = {};
    GetFullPathNameA(name.c_str(), sizeof full, full, nullptr);
    return full;
}

// Handles nothing, so the dialog only supplies the controls and the attachment list under test
// does the work.
INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

void AttachmentFigures()
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    const size_t big = 50u * 1024 * 1024;
    const std::string bigFile = WriteFile("mail_bench_50mb.bin", big);
    std::vector<std::string> small;
    std::filesystem::create_directory("mail_bench_small");
    for (int i = 0; i < 255; ++i)
        small.push_back(WriteFile("mail_bench_small\\f" + std::to_string(i) + ".txt", 4096));

    HWND dialog =
        CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIL_COMPOSE), nullptr, QuietDialog, 0);
    ShowWindow(dialog, SW_SHOWNOACTIVATE);
    {
        AttachmentList list;
        list.Attach(dialog, IDC_MAIL_ATTACHMENTS, IDC_MAIL_BODY, 1);
        const size_t before = PeakMemory();
        double start = NowSeconds();
        // The drop handle travels in wParam, as in a real drop. Sending the message makes the call
        // return only when the drop has been handled.
        SendMessageA(list.ListWindow(), WM_DROPFILES,
                     reinterpret_cast<WPARAM>(ShellDrop({bigFile})), 0);
        UpdateWindow(dialog);
        const double bigMs = Ms(start);
        const size_t peak = PeakMemory();
        std::printf("50 MB file attached %7.1f ms; peak memory grew %.1f MB (%.2f x the file)\n",
                    bigMs, (peak - before) / 1048576.0,
                    static_cast<double>(peak - before) / static_cast<double>(big));

        POINT at = {};
        SendMessageA(list.ListWindow(), LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&at));
        // The sent presses carry their own coordinates, so the real pointer can be parked in the
        // far corner of the screen.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
        // The notes in the output follow the press number alone; the times have to show whether
        // the copy was really reused.
        for (int press = 1; press <= 3; ++press) {
            start = NowSeconds();
            SendMessageA(list.ListWindow(), WM_LBUTTONDOWN, MK_LBUTTON,
                         MAKELPARAM(at.x + 16, at.y + 16));
            std::printf("press %d on the 50 MB entry: %7.1f ms%s\n", press, Ms(start),
                        press == 1 ? " (its drag copy written)" : " (its copy reused)");
            Pump();
        }
        // The next block attaches a new list to the same dialog controls, so this one lets go of
        // them first.
        list.Detach();
    }
    {
        AttachmentList list;
        list.Attach(dialog, IDC_MAIL_ATTACHMENTS, IDC_MAIL_BODY, 1);
        const double start = NowSeconds();
        SendMessageA(list.ListWindow(), WM_DROPFILES, reinterpret_cast<WPARAM>(ShellDrop(small)),
                     0);
        UpdateWindow(dialog);
        std::printf("255 files of 4 KB attached %7.1f ms (%d entries, %.2f ms a file)\n", Ms(start),
                    list.GetCount(), Ms(start) / 255);
        list.Detach();
    }
    // The two shares of a dropped file: its bytes read, and its type's icon asked of the shell.
    double start = NowSeconds();
    for (const std::string& path : small) {
        AttachmentItem item;
        item.ReadFile(path.c_str());
    }
    const double readMs = Ms(start);
    start = NowSeconds();
    // The caller owns each icon, so it is destroyed at once; that small cost is part of the icon
    // figure.
    for (const std::string& path : small)
        DestroyIcon(AttachmentItem::AssociatedIcon(instance, path.c_str()));
    std::printf("  of which read %.2f ms a file, icon asked of the shell %.2f ms a file\n",
                readMs / 255, Ms(start) / 255);
    DestroyWindow(dialog);
}

// A hook procedure takes no argument of the caller's, so the start and the results pass through
// globals. A g_openMs of 0 means that the idle moment has not come yet.
double g_openStart = 0;
double g_openMs = 0;
int g_listed = 0;

// The view's first idle moment: the time, the entries listed, and the dialog closed.
LRESULT CALLBACK ViewIdle(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_ENTERIDLE && call->wParam == MSGF_DIALOGBOX &&
        g_openMs == 0) {
        HWND dialog = reinterpret_cast<HWND>(call->lParam);
        g_openMs = Ms(g_openStart);
        g_listed = static_cast<int>(
            SendDlgItemMessageA(dialog, IDC_MAIL_ATTACHMENTS, LVM_GETITEMCOUNT, 0, 0));
        // Posted, not sent, so the dialog closes from its own loop after the hook has returned.
        // The g_openMs test above keeps later idle messages from changing the figure or posting a
        // second cancel.
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void ViewFigures(HWND host, int count, size_t size)
{
    MessageRecord record;
    record.SetSubject("添付ファイル");
    record.SetText("本文");
    const std::string bytes(size, 'x');
    for (int i = 0; i < count; ++i) {
        const std::string name = "attachment" + std::to_string(i) + ".txt";
        record.AddAttachment(new AttachedFile(name.c_str(), static_cast<int32_t>(size),
                                              reinterpret_cast<const uint8_t*>(bytes.data())));
    }
    // Without this reset the second call would still hold the first call's time: ViewIdle would
    // then neither measure nor close the dialog, and Run would wait for a user.
    g_openMs = 0;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, ViewIdle, nullptr, GetCurrentThreadId());
    // Started after the record is built, so making the attachments is not counted, while
    // constructing the context is.
    g_openStart = NowSeconds();
    MailViewContext context(GetModuleHandleA(nullptr), host, nullptr, record,
                            MailViewContext::kMessagePart);
    context.Run();
    UnhookWindowsHookEx(hook);
    std::printf(
        "dialog 4004 with %d attachments of %zu KB: %7.1f ms to the filled list (%d "
        "listed)\n",
        count, size / 1024, g_openMs, g_listed);
}

}  // namespace

int main()
{
    // The list view class must be registered before a dialog whose template uses it is created, or
    // the creation fails.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    // OLE drag and drop needs this on the thread that uses it; the matching OleUninitialize comes
    // after the last window is gone.
    OleInitialize(nullptr);
    WNDCLASSA host = {};
    host.lpfnWndProc = HostProc;
    host.hInstance = GetModuleHandleA(nullptr);
    host.lpszClassName = "MailBenchHost";
    RegisterClassA(&host);
    HWND hostWindow = CreateWindowExA(0, "MailBenchHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                      0, 0, 420, 640, nullptr, nullptr, host.hInstance, nullptr);
    for (int count : {1000, 5000}) AddressBookFigures(hostWindow, count);
    AttachmentFigures();
    for (int count : {5, 50}) ViewFigures(hostWindow, count, 100 * 1024);
    DestroyWindow(hostWindow);
    OleUninitialize();
    return 0;
}
