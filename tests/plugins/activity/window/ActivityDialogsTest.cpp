// Mirrel.DLL's dialogs, clipboard and printing in a host window of the test's own, which
// answers the data messages with the host's real data service on a data folder and the
// organisation commands with the real dispatcher (ActivityTestSupport.h's organisation; the
// test's user is 10002 鈴木一郎 of 営業部 (100), level 2). What was stored is read back from the
// folder by a store link of another PC.
#include "plugins/activity/model/ActivityTestSupport.h"
#include "foundation/DataRequest.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/OrgLibraryMessages.h"
#include "foundation/protocol/PluginEntry.h"
#include "foundation/protocol/PluginMessages.h"
#include "plugins/activity/model/ActivityClipBlock.h"
#include "plugins/activity/model/ActivityCommand.h"
#include "plugins/activity/model/ActivityListState.h"
#include "plugins/activity/model/ListAppearance.h"
#include "plugins/activity/window/ActivityPrintSetup.h"
#include "plugins/activity/window/MirrelResources.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/ClipboardHolder.h"
#include "support/DialogDriver.h"
#include "support/MessageBoxDriver.h"
#include "support/DcPixels.h"
#include "support/PointerInput.h"
#include "support/PrintProgressWatch.h"
#include "support/PrintedPages.h"
#include "support/ServiceDataSender.h"
#include "support/TestPrinter.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace Msg = MainWindowMessage;

namespace {

const char kFolder[] = "activity_dialogs_data";
const char kPrinterKey[] = "Software\\Marrowick\\Ferrowyn\\1.11\\Mirrel\\Printer";
const int32_t kUser = 10002;
const int32_t kSection = 100;

ServiceDataSender* g_service = nullptr;
TestOrganisation* g_org = nullptr;
int g_timersHeld = 0;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= Msg::UM_DATA_QUERY && message <= Msg::UM_DATA_RELEASE_ALL)
        return g_service->Send(message, reinterpret_cast<DataRequest*>(wParam), lParam);
    switch (message) {
    case Msg::UM_ORG_COMMAND:
        return g_org->Send(static_cast<int>(wParam), reinterpret_cast<OrgCommandBlock*>(lParam));
    case Msg::UM_REGISTER_TIMER: return 7;
    case Msg::UM_TIMERS_ENABLE: g_timersHeld += lParam == 0 ? 1 : -1; return 1;
    case Msg::UM_SET_TIMER:
    case Msg::UM_SELECT_ENTRIES: return 1;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

std::string Text(HWND dialog, int id)
{
    char text[1024] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void Press(HWND dialog, int id)
{
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool Shown(HWND dialog, int id)
{
    return (GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

void PutOnClipboard(const std::vector<uint8_t>& bytes)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

// A block of the clipboard's kind with the two parties and the title, and what change makes of
// its values.
std::vector<uint8_t> ClipBlockOf(int32_t requester, int32_t worker, const char* title,
                                 void (*change)(ActivityItem::Values*) = nullptr)
{
    ActivityItem::Values values;
    values.requester.user = requester;
    values.worker.user = worker;
    values.title = title;
    if (change != nullptr) change(&values);
    std::vector<uint8_t> bytes(ActivityClipBlock::kSize);
    ActivityClipBlock::Write(values, bytes.data());
    return bytes;
}

// The list's right-button menu as it opens: the state of its paste entry, the menu closed
// again by Escape.
struct MenuWatch {
    MenuWatch() { hook = SetWindowsHookExA(WH_CALLWNDPROC, Proc, nullptr, GetCurrentThreadId()); }
    ~MenuWatch() { UnhookWindowsHookEx(hook); }
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && call->message == WM_INITMENUPOPUP) {
            PasteState() = GetMenuState(reinterpret_cast<HMENU>(call->wParam),
                                        ActivityCommand::kPaste, MF_BYCOMMAND);
            PostMessageA(call->hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static UINT& PasteState()
    {
        static UINT state = 0;
        return state;
    }
    HHOOK hook;
};

// Takes the default printer's entry out of the system's device list while it lives, as when
// the printer is removed, and puts it back at its end.
class PrinterRemoval {
public:
    PrinterRemoval()
    {
        DWORD size = sizeof printer_;
        if (GetDefaultPrinterA(printer_, &size))
            GetProfileStringA("devices", printer_, "", entry_, sizeof entry_);
    }
    ~PrinterRemoval()
    {
        if (entry_[0] != 0) WriteProfileStringA("devices", printer_, entry_);
    }
    bool Known() const { return entry_[0] != 0; }
    void Remove() { WriteProfileStringA("devices", printer_, nullptr); }

private:
    char printer_[256] = {};
    char entry_[512] = {};
};

class ActivityDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::remove_all(kFolder);
        fs::create_directory(kFolder);
        service_.reset(new ServiceDataSender(kUser, 1, kFolder));
        other_.reset(new ServiceDataSender(10003, 2, kFolder));
        g_service = service_.get();
        g_org = &org_;
        g_timersHeld = 0;
        RegisterTestClass("ActivityDialogsHost", HostProc);
        host_ = CreateWindowExA(0, "ActivityDialogsHost", "host", WS_OVERLAPPEDWINDOW, 0, 0, 900,
                                500, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        library_ = LoadLibraryA(FW_MIRREL_DLL);
        ASSERT_NE(nullptr, library_);
        init_ = reinterpret_cast<PluginEntry::InitChildWindow3Proc>(
            reinterpret_cast<void*>(GetProcAddress(library_, PluginEntry::kInitChildWindow3)));
        finish_ = reinterpret_cast<PluginEntry::FinishChildWindowProc>(
            reinterpret_cast<void*>(GetProcAddress(library_, PluginEntry::kFinishChildWindow)));
        ASSERT_NE(nullptr, init_);
        ASSERT_NE(nullptr, finish_);
    }

    void TearDown() override
    {
        Finish();
        UnregisterClassA("Mirrel_WINDOW", library_);
        UnregisterClassA("HeaderControlClass", library_);
        FreeLibrary(library_);
        DestroyWindow(host_);
        g_service = nullptr;
    }

    void Start()
    {
        char name[PluginEntry::kDisplayNameBufferSize] = {};
        window_ = init_(host_, kUser, kSection, name);
        ASSERT_NE(nullptr, window_);
        ShowWindow(host_, SW_SHOW);
        ShowWindow(window_, SW_SHOW);
        // The boxes are answered as they are activated: this program is the one in front.
        EXPECT_TRUE(TakeForeground(host_));
    }

    void Finish()
    {
        if (window_ != nullptr) finish_(window_);
        window_ = nullptr;
    }

    void Command(int command, LPARAM lParam = 0)
    {
        SendMessageA(window_, WM_COMMAND, static_cast<WPARAM>(command), lParam);
    }

    // The list printed as the print dialog's "印刷実行" starts it, its pages read back from the
    // test printer's PDF; none when no PDF came.
    std::vector<PrintedPages::GreyPage> PrintedList(const char* name)
    {
        const std::set<std::string> pdfs = PrintedPages::PdfFiles(TestPrinterOutput());
        {
            DialogDriver driver(IDC_MIRREL_PRINT_SUMMARY,
                                [](HWND) { return IDC_MIRREL_PRINT_RUN; });
            Command(ActivityCommand::kPrint);
        }
        const std::string pdf = PrintedPages::WaitForPdf(pdfs, "PrintActivity");
        EXPECT_FALSE(pdf.empty()) << "no PDF in " << TestPrinterOutput();
        if (pdf.empty()) return {};
        return PrintedPages::ReadPages(pdf, name);
    }

    void Key(WPARAM key)
    {
        SendMessageA(window_, WM_KEYDOWN, key, 0);
        SendMessageA(window_, WM_KEYUP, key, 0xC0000000);
    }

    // An activity stored by another PC: the keys it hands out differ from this PC's.
    ActivityKey StoreElsewhere(int32_t requester, int32_t worker, const char* title,
                               int16_t important = 0, int16_t completed = 0)
    {
        DataServiceLink link(*other_);
        ActivityFields fields;
        fields.lastUpdate = static_cast<int32_t>(std::time(nullptr));
        fields.updatedBy = requester;
        fields.requester = requester;
        fields.worker = worker;
        fields.field5 = requester;
        fields.title = title;
        fields.important = important;
        fields.completed = completed;
        fields.start = fields.lastUpdate;
        int32_t key[3] = {};
        EXPECT_EQ(0, ActivityRecordCodec(&link).AddRecord("activity0100", fields, key));
        service_->FetchUpdates();
        return ActivityKey::FromWords(key[0], key[1], key[2]);
    }

    // The activities of owner as stored in the folder, read by a PC of its own.
    std::vector<ActivityItem> Stored(int32_t owner)
    {
        ServiceDataSender reader(owner, 5, kFolder);
        DataServiceLink link(reader);
        return StoredActivities(link, org_, owner);
    }

    std::vector<std::string> StoredTitles(int32_t owner)
    {
        std::vector<std::string> titles;
        for (const ActivityItem& item : Stored(owner)) titles.push_back(item.Data().title);
        std::sort(titles.begin(), titles.end());
        return titles;
    }

    std::vector<int32_t> StoredEntry(const char* key)
    {
        DataServiceLink link(*service_);
        return StoredSettingsEntry(link, kUser, key);
    }

    void PutEntry(const char* key, int32_t value)
    {
        DataServiceLink link(*service_);
        UserSettings settings(link, 3, "Mirrel", kUser, 0x00010000);
        settings.Load();
        settings.Set(key, sizeof value, &value);
        ASSERT_EQ(1, settings.Save());
    }

    TestOrganisation org_;
    std::unique_ptr<ServiceDataSender> service_;
    std::unique_ptr<ServiceDataSender> other_;  // another PC, which stores activities
    HWND host_ = nullptr;
    HWND window_ = nullptr;
    HMODULE library_ = nullptr;
    PluginEntry::InitChildWindow3Proc init_ = nullptr;
    PluginEntry::FinishChildWindowProc finish_ = nullptr;
};

// Enter on the empty row opens the edit dialog on the user's own parties; a worker picked in
// the chart fills both worker fields; OK stores, and both users' lists have the activity.
TEST_F(ActivityDialogsTest, ANewActivityWithAWorkerPickedInTheChart)
{
    Start();
    bool checked = false;
    DialogDriver driver(IDC_MIRREL_SELECTOR, [&](HWND dialog) {
        EXPECT_EQ("営業部", Text(dialog, IDC_MIRREL_REQUESTER_SECTION));
        EXPECT_EQ("鈴木一郎", Text(dialog, IDC_MIRREL_REQUESTER_USER));
        EXPECT_EQ("営業部", Text(dialog, IDC_MIRREL_WORKER_SECTION));
        EXPECT_EQ("鈴木一郎", Text(dialog, IDC_MIRREL_WORKER_USER));
        EXPECT_FALSE(Shown(dialog, IDC_MIRREL_FREE_TEXT_HINT));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_MIRREL_TO_DESKTOP)));
        // The requester's field has the focus: the chart fills the requester.
        EXPECT_EQ(GetDlgItem(dialog, IDC_MIRREL_REQUESTER_SECTION), GetFocus());
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_MIRREL_SELECTOR)));
        // The start is today, the end empty.
        EXPECT_EQ(10u, Text(dialog, IDC_MIRREL_START).size());
        EXPECT_EQ("", Text(dialog, IDC_MIRREL_END));
        // The chart fills the worker while one of its fields has the focus; a pick while the
        // title has it goes nowhere.
        SetFocus(GetDlgItem(dialog, IDC_MIRREL_TITLE));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_MIRREL_SELECTOR)));
        SendMessageA(dialog, SelectorAnchorMessage::UM_SELECTION_CHANGED, 1, 10004);
        EXPECT_EQ("鈴木一郎", Text(dialog, IDC_MIRREL_WORKER_USER));
        SetFocus(GetDlgItem(dialog, IDC_MIRREL_WORKER_USER));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_MIRREL_SELECTOR)));
        SendMessageA(dialog, SelectorAnchorMessage::UM_SELECTION_CHANGED, 1, 10003);
        EXPECT_EQ("第一課", Text(dialog, IDC_MIRREL_WORKER_SECTION));
        EXPECT_EQ("高橋次郎", Text(dialog, IDC_MIRREL_WORKER_USER));
        EXPECT_FALSE(Shown(dialog, IDC_MIRREL_FREE_TEXT_HINT));
        SetDlgItemTextA(dialog, IDC_MIRREL_TITLE, "見積書の作成");
        SetDlgItemTextA(dialog, IDC_MIRREL_DETAILS, "A社向け\r\n二部");
        SetDlgItemTextA(dialog, IDC_MIRREL_START, "20100305");
        SetDlgItemTextA(dialog, IDC_MIRREL_END, "2010-3-5");
        CheckDlgButton(dialog, IDC_MIRREL_IMPORTANT, BST_CHECKED);
        checked = true;
        return IDOK;
    });
    Key(VK_RETURN);
    ASSERT_TRUE(checked);
    EXPECT_EQ(0, g_timersHeld);
    for (int32_t owner : {kUser, 10003}) {
        const std::vector<ActivityItem> stored = Stored(owner);
        ASSERT_EQ(1u, stored.size()) << owner;
        const ActivityItem::Values& values = stored[0].Data();
        EXPECT_EQ("見積書の作成", values.title);
        EXPECT_EQ("A社向け\r\n二部", values.details);
        EXPECT_EQ(kUser, values.requester.user);
        EXPECT_EQ(10003, values.worker.user);
        EXPECT_EQ(102, values.worker.section);
        EXPECT_EQ(0, values.requesterFreeText + values.workerFreeText);
        EXPECT_EQ(1, values.important);
        EXPECT_EQ(values.start, values.end);  // the same day is accepted as the end
    }
}

// Each refusal keeps the dialog open on its field; only the party check says why.
TEST_F(ActivityDialogsTest, RefusedInputKeepsTheDialogOpenOnItsField)
{
    Start();
    MessageBoxDriver boxes(IDOK);
    struct Case {
        const char* requesterUser;  // typed over the chart's name, or null
        const char* workerUser;
        const char* title;
        const char* start;
        const char* end;
        int focus;
        size_t boxes;
    };
    const Case cases[] = {
        {nullptr, nullptr, "", "3/5", "", IDC_MIRREL_TITLE, 0},
        {nullptr, nullptr, "t", "2010/02/30", "", IDC_MIRREL_START, 0},
        {nullptr, nullptr, "t", "", "", IDC_MIRREL_START, 0},
        {nullptr, nullptr, "t", "3/5/", "", IDC_MIRREL_START, 0},
        {nullptr, nullptr, "t", "2010/3/5", "2010/3/4", IDC_MIRREL_END, 0},
        {nullptr, nullptr, "t", "2010/3/5", "1/32", IDC_MIRREL_END, 0},
        {"", nullptr, "t", "3/5", "", IDC_MIRREL_REQUESTER_USER, 0},
        {"外部の人", "もう一人", "t", "3/5", "", IDC_MIRREL_REQUESTER_SECTION, 1},
    };
    for (const Case& c : cases) {
        const size_t before = boxes.Boxes().size();
        int focus = 0;
        bool open = false;
        DialogDriver driver(IDC_MIRREL_SELECTOR, [&](HWND dialog) {
            if (c.requesterUser)
                SetDlgItemTextA(dialog, IDC_MIRREL_REQUESTER_USER, c.requesterUser);
            if (c.workerUser) SetDlgItemTextA(dialog, IDC_MIRREL_WORKER_USER, c.workerUser);
            SetDlgItemTextA(dialog, IDC_MIRREL_TITLE, c.title);
            SetDlgItemTextA(dialog, IDC_MIRREL_START, c.start);
            SetDlgItemTextA(dialog, IDC_MIRREL_END, c.end);
            Press(dialog, IDOK);
            focus = GetDlgCtrlID(GetFocus());
            // The field at fault is selected whole, to be typed over.
            const LRESULT length = GetWindowTextLengthW(GetFocus());
            EXPECT_EQ(MAKELONG(0, length), SendMessageW(GetFocus(), EM_GETSEL, 0, 0)) << c.start;
            open = IsWindow(dialog) && IsWindowVisible(dialog);
            return IDCANCEL;
        });
        Command(ActivityCommand::kCreate);
        EXPECT_EQ(c.focus, focus) << c.start << " " << c.end;
        EXPECT_TRUE(open);
        ASSERT_EQ(before + c.boxes, boxes.Boxes().size());
        if (c.boxes) {
            EXPECT_EQ("依頼者か担当者を本人にして下さい。", boxes.Boxes().back().text);
            EXPECT_EQ("FERROWYN 通知", boxes.Boxes().back().caption);
        }
    }
    EXPECT_TRUE(Stored(kUser).empty());
}

// A name typed over the chart's makes that party free text: the hint shows, the paste box
// follows the rule, and the record carries the typed names with the other party's ids.
TEST_F(ActivityDialogsTest, ATypedRequesterIsStoredWithItsTypedNames)
{
    Start();
    DialogDriver driver(IDC_MIRREL_SELECTOR, [&](HWND dialog) {
        // The same name as the chart's keeps the party a chart party.
        SetDlgItemTextA(dialog, IDC_MIRREL_REQUESTER_USER, "鈴木一郎");
        EXPECT_FALSE(Shown(dialog, IDC_MIRREL_FREE_TEXT_HINT));
        SetDlgItemTextA(dialog, IDC_MIRREL_REQUESTER_SECTION, "取引先");
        SetDlgItemTextA(dialog, IDC_MIRREL_REQUESTER_USER, "外部の人");
        EXPECT_TRUE(Shown(dialog, IDC_MIRREL_FREE_TEXT_HINT));
        // The worker is still the user, picked from the chart: the paste box stays offered,
        // until "completed" is ticked.
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_MIRREL_TO_DESKTOP)));
        CheckDlgButton(dialog, IDC_MIRREL_COMPLETED, BST_CHECKED);
        Press(dialog, IDC_MIRREL_COMPLETED);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_MIRREL_TO_DESKTOP)));
        CheckDlgButton(dialog, IDC_MIRREL_COMPLETED, BST_UNCHECKED);
        Press(dialog, IDC_MIRREL_COMPLETED);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_MIRREL_TO_DESKTOP)));
        // Full-width digits typed into a date become single-byte ones.
        SetDlgItemTextA(dialog, IDC_MIRREL_START, "２０１０／３／５");
        EXPECT_EQ("2010/3/5", Text(dialog, IDC_MIRREL_START));
        // 80 double-byte characters in a title of 80 bytes: cut on a character boundary.
        std::string title;
        for (int i = 0; i < 80; ++i) title += "件";
        SetDlgItemTextA(dialog, IDC_MIRREL_TITLE, title.c_str());
        return IDOK;
    });
    Command(ActivityCommand::kCreate);
    const std::vector<ActivityItem> stored = Stored(kUser);
    ASSERT_EQ(1u, stored.size());
    const ActivityItem::Values& values = stored[0].Data();
    EXPECT_EQ(1, values.requesterFreeText);
    EXPECT_EQ(0, values.workerFreeText);
    EXPECT_STREQ("取引先", values.requester.sectionName);
    EXPECT_STREQ("外部の人", values.requester.userName);
    EXPECT_EQ(kUser, values.requester.user);
    EXPECT_EQ(80u, values.title.size());
    EXPECT_EQ(0, std::memcmp(values.title.data(), "件", 2));
}

// The desktop labels of this process's activity plug-in.
std::vector<HWND> Labels()
{
    struct Found {
        std::vector<HWND> windows;
    } found;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM lParam) -> BOOL {
            char name[64] = {};
            GetClassNameA(window, name, sizeof name);
            if (std::strncmp(name, "Mirrel_LabelWndClass", 20) == 0 && IsWindowVisible(window))
                reinterpret_cast<Found*>(lParam)->windows.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

// "Paste to the desktop" makes a 200 x 100 label 10 pixels from the work area's top right; the
// label's change command opens the dialog on its activity, ticked; completing it there takes
// the label away.
TEST_F(ActivityDialogsTest, TheDesktopBoxPutsALabelThatItsChangeCanTakeAway)
{
    Start();
    {
        DialogDriver driver(IDC_MIRREL_SELECTOR, [&](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_MIRREL_TITLE, "貼る");
            CheckDlgButton(dialog, IDC_MIRREL_TO_DESKTOP, BST_CHECKED);
            return IDOK;
        });
        Command(ActivityCommand::kCreate);
    }
    std::vector<HWND> labels = Labels();
    ASSERT_EQ(1u, labels.size());
    RECT work = {}, label = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(labels[0], &label);
    EXPECT_EQ(200, label.right - label.left);
    EXPECT_EQ(100, label.bottom - label.top);
    EXPECT_EQ(work.right - 10, label.right);
    EXPECT_EQ(work.top + 10, label.top);

    bool ticked = false;
    {
        DialogDriver driver(IDC_MIRREL_SELECTOR, [&](HWND dialog) {
            ticked = IsDlgButtonChecked(dialog, IDC_MIRREL_TO_DESKTOP) == BST_CHECKED;
            EXPECT_EQ("貼る", Text(dialog, IDC_MIRREL_TITLE));
            CheckDlgButton(dialog, IDC_MIRREL_COMPLETED, BST_CHECKED);
            return IDOK;
        });
        SendMessageA(labels[0], WM_COMMAND, ActivityCommand::kLabelEdit, 0);
    }
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(Labels().empty());
    const std::vector<ActivityItem> stored = Stored(kUser);
    ASSERT_EQ(1u, stored.size());
    EXPECT_TRUE(stored[0].IsCompleted());
}

// A new worker stores the activity anew; its label keeps the place and size the user gave it.
TEST_F(ActivityDialogsTest, ALabelKeepsItsLayoutWhenItsActivityGetsAnotherWorker)
{
    Start();
    {
        DialogDriver driver(IDC_MIRREL_SELECTOR, [&](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_MIRREL_TITLE, "移る");
            CheckDlgButton(dialog, IDC_MIRREL_TO_DESKTOP, BST_CHECKED);
            return IDOK;
        });
        Command(ActivityCommand::kCreate);
    }
    std::vector<HWND> labels = Labels();
    ASSERT_EQ(1u, labels.size());
    MoveWindow(labels[0], 120, 240, 260, 150, TRUE);
    {
        DialogDriver driver(IDC_MIRREL_SELECTOR, [&](HWND dialog) {
            SetFocus(GetDlgItem(dialog, IDC_MIRREL_WORKER_USER));
            SendMessageA(dialog, SelectorAnchorMessage::UM_SELECTION_CHANGED, 1, 10003);
            EXPECT_EQ("高橋次郎", Text(dialog, IDC_MIRREL_WORKER_USER));
            return IDOK;
        });
        SendMessageA(labels[0], WM_COMMAND, ActivityCommand::kLabelEdit, 0);
    }
    ASSERT_EQ(1u, Stored(10003).size());
    labels = Labels();
    ASSERT_EQ(1u, labels.size());
    RECT place = {};
    GetWindowRect(labels[0], &place);
    EXPECT_EQ(120, place.left);
    EXPECT_EQ(240, place.top);
    EXPECT_EQ(260, place.right - place.left);
    EXPECT_EQ(150, place.bottom - place.top);
}

// Someone else's activity opens read-only, from the change command and from the check cell;
// nothing changes.
TEST_F(ActivityDialogsTest, SomeoneElsesActivityOpensReadOnly)
{
    StoreElsewhere(10003, 10004, "他人の仕事");
    Start();
    SendMessageA(window_, PluginMessage::UM_SELECTION_CHANGED, 1, 10003);
    int opened = 0;
    DialogDriver driver(IDC_MIRREL_TITLE, [&](HWND dialog) {
        ++opened;
        EXPECT_EQ(nullptr, GetDlgItem(dialog, IDC_MIRREL_SELECTOR));
        EXPECT_EQ(nullptr, GetDlgItem(dialog, IDC_MIRREL_TO_DESKTOP));
        EXPECT_EQ("他人の仕事", Text(dialog, IDC_MIRREL_TITLE));
        EXPECT_EQ("高橋次郎", Text(dialog, IDC_MIRREL_REQUESTER_USER));
        EXPECT_EQ("田中三郎", Text(dialog, IDC_MIRREL_WORKER_USER));
        EXPECT_TRUE(GetWindowLongA(GetDlgItem(dialog, IDC_MIRREL_TITLE), GWL_STYLE) & ES_READONLY);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_MIRREL_COMPLETED)));
        SetDlgItemTextA(dialog, IDC_MIRREL_TITLE, "書き換え");
        return IDOK;
    });
    Key(VK_HOME);
    Command(ActivityCommand::kChange);
    EXPECT_EQ(1, opened);
    EXPECT_EQ(std::vector<std::string>{"他人の仕事"}, StoredTitles(10003));
}

// The deadline dialog opens on the stored value (one no entry has: "2週間後まで"); the choice
// is kept for the next start; Cancel keeps what was.
TEST_F(ActivityDialogsTest, TheDisplayDeadlineIsChosenAndKept)
{
    PutEntry("FILTERDAY", 10);
    Start();
    std::string opened;
    {
        DialogDriver driver(IDC_MIRREL_DEADLINE_LIST, [&](HWND dialog) {
            opened = Text(dialog, IDC_MIRREL_DEADLINE_LIST);
            EXPECT_EQ(12, SendDlgItemMessageA(dialog, IDC_MIRREL_DEADLINE_LIST, CB_GETCOUNT, 0, 0));
            SendDlgItemMessageA(dialog, IDC_MIRREL_DEADLINE_LIST, CB_SETCURSEL, 0, 0);
            return IDOK;
        });
        Command(ActivityCommand::kDeadline);
    }
    EXPECT_EQ("2週間後まで", opened);
    {
        DialogDriver driver(IDC_MIRREL_DEADLINE_LIST, [&](HWND dialog) {
            opened = Text(dialog, IDC_MIRREL_DEADLINE_LIST);
            SendDlgItemMessageA(dialog, IDC_MIRREL_DEADLINE_LIST, CB_SETCURSEL, 11, 0);
            return IDCANCEL;
        });
        Command(ActivityCommand::kHostDeadline);  // the host's command
    }
    EXPECT_EQ("今日中", opened);
    EXPECT_EQ(0, g_timersHeld);
    Finish();
    EXPECT_EQ(std::vector<int32_t>{1}, StoredEntry("FILTERDAY"));
}

// The clipboard's block: a copy pasted on the empty row is a second activity with a new key;
// cut copies and deletes; plain text and a block of two other users are never pasted.
TEST_F(ActivityDialogsTest, CopyCutAndPasteGoThroughTheClipboard)
{
    const ActivityKey original = StoreElsewhere(kUser, 10003, "コピー元", 1);
    Start();
    Key(VK_HOME);
    Command(ActivityCommand::kCopy);
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE block = GetClipboardData(CF_TEXT);
    EXPECT_NE(nullptr, block);
    if (block != nullptr) {
        EXPECT_GE(GlobalSize(block), ActivityClipBlock::kSize);
    }
    CloseClipboard();

    Command(ActivityCommand::kPaste);  // not on the empty row: nothing
    EXPECT_EQ(1u, Stored(kUser).size());
    Key(VK_END);
    Command(ActivityCommand::kPaste);
    std::vector<ActivityItem> stored = Stored(kUser);
    ASSERT_EQ(2u, stored.size());
    EXPECT_EQ(stored[0].Data().title, stored[1].Data().title);
    EXPECT_EQ(stored[0].Data().important, stored[1].Data().important);
    EXPECT_EQ(stored[0].Data().worker.user, stored[1].Data().worker.user);
    EXPECT_NE(0, stored[0].CompareKey(stored[1]));

    // Plain text, and a block of two users the user neither is nor acts for.
    const std::string plain = "ただの文字";
    for (const auto& bytes : {std::vector<uint8_t>(plain.begin(), plain.end() + 1),
                              ClipBlockOf(10003, 10004, "他人同士")}) {
        PutOnClipboard(bytes);
        Key(VK_END);
        Command(ActivityCommand::kPaste);
        EXPECT_EQ(2u, Stored(kUser).size());
    }

    // Cut: the row's activity is copied, then deleted without a question.
    Key(VK_HOME);
    Command(ActivityCommand::kCut);
    stored = Stored(kUser);
    ASSERT_EQ(1u, stored.size());
    ActivityClipBlock cut;
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE cutBlock = GetClipboardData(CF_TEXT);
    ASSERT_NE(nullptr, cutBlock);
    EXPECT_EQ(1, ActivityClipBlock::Read(static_cast<const uint8_t*>(GlobalLock(cutBlock)),
                                         GlobalSize(cutBlock), &cut));
    GlobalUnlock(cutBlock);
    CloseClipboard();
    EXPECT_EQ("コピー元", cut.title);
    (void)original;
}

// The deletion of an activity asks first: Enter keeps it, OK deletes it.
TEST_F(ActivityDialogsTest, EnterOnTheDeletionsQuestionKeepsTheActivity)
{
    StoreElsewhere(kUser, 10003, "消さない", 1);
    Start();
    Key(VK_HOME);
    MessageBoxDriver boxes(MessageBoxDriver::kEnter);
    Command(ActivityCommand::kDelete);
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(1u, Stored(kUser).size());
    boxes.SetAnswer(IDOK);
    Command(ActivityCommand::kDelete);
    ASSERT_EQ(2u, boxes.Boxes().size());
    EXPECT_EQ(0u, Stored(kUser).size());
}

// A cut whose copy cannot reach the clipboard, which another program holds, deletes nothing:
// the activity would be on neither.
TEST_F(ActivityDialogsTest, ACutThatCannotCopyKeepsTheActivity)
{
    StoreElsewhere(kUser, 10003, "残す", 1);
    Start();
    Key(VK_HOME);
    {
        ClipboardHolder holder;
        ASSERT_TRUE(holder.Start(INFINITE));
        Command(ActivityCommand::kCut);
    }
    EXPECT_EQ(1u, Stored(kUser).size());
    Command(ActivityCommand::kCut);
    EXPECT_EQ(0u, Stored(kUser).size());
}

// The paste entry of the empty row's menu is offered only for a block the user may paste, one
// the dialog would take; the paste command stores only such a block.
TEST_F(ActivityDialogsTest, ThePasteEntryIsGreyedUnlessTheClipboardHoldsAPastableBlock)
{
    Start();
    const std::string plain = "ただの文字";
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool greyed;
    } cases[] = {
        {"plain text", std::vector<uint8_t>(plain.begin(), plain.end() + 1), true},
        {"two other users", ClipBlockOf(10003, 10004, "他人同士"), true},
        // What the dialog's OK refuses.
        {"both parties typed in",
         ClipBlockOf(kUser, 10003, "手入力",
                     [](ActivityItem::Values* v) { v->requesterFreeText = v->workerFreeText = 1; }),
         true},
        {"an end before the start",
         ClipBlockOf(kUser, 10003, "逆順",
                     [](ActivityItem::Values* v) {
                         v->start = 1300000000;
                         v->end = 1200000000;
                     }),
         true},
        {"a negative start",
         ClipBlockOf(kUser, 10003, "負", [](ActivityItem::Values* v) { v->start = -100000; }),
         true},
        {"the 32-bit end of time",
         ClipBlockOf(kUser, 10003, "果て", [](ActivityItem::Values* v) { v->start = INT32_MAX; }),
         true},
        {"an end at the 32-bit start of time",
         ClipBlockOf(kUser, 10003, "始まり", [](ActivityItem::Values* v) { v->end = INT32_MIN; }),
         true},
        // Last: once pasted, it takes the row the menu is opened on.
        {"the user's own", ClipBlockOf(kUser, 10003, "自分の"), false},
    };
    MenuWatch menu;
    for (const auto& c : cases) {
        PutOnClipboard(c.bytes);
        MenuWatch::PasteState() = 0xFFFFFFFFu;
        SendMessageA(window_, WM_RBUTTONDOWN, MK_RBUTTON,
                     MAKELPARAM(40, ActivityListState::kHeaderHeight + 4));
        SendMessageA(window_, WM_RBUTTONUP, 0,
                     MAKELPARAM(40, ActivityListState::kHeaderHeight + 4));
        ASSERT_NE(0xFFFFFFFFu, MenuWatch::PasteState()) << c.what << ": no menu";
        EXPECT_EQ(c.greyed, (MenuWatch::PasteState() & MF_GRAYED) != 0) << c.what;
        // The paste command on the empty row stores what the menu offers, and nothing else.
        const size_t before = Stored(kUser).size();
        Key(VK_END);
        Command(ActivityCommand::kPaste);
        EXPECT_EQ(before + (c.greyed ? 0 : 1), Stored(kUser).size()) << c.what;
    }
}

// Names of 20 double-byte characters typed for a party are kept as their first ten, cut on a
// character boundary within the record's 20 bytes.
TEST_F(ActivityDialogsTest, LongTypedNamesAreCutOnACharacterBoundary)
{
    Start();
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += "営";
    DialogDriver driver(IDC_MIRREL_SELECTOR, [&](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_MIRREL_WORKER_SECTION, twenty.c_str());
        SetDlgItemTextA(dialog, IDC_MIRREL_WORKER_USER, ("x" + twenty).c_str());
        SetDlgItemTextA(dialog, IDC_MIRREL_TITLE, "名前");
        return IDOK;
    });
    Command(ActivityCommand::kCreate);
    const std::vector<ActivityItem> stored = Stored(kUser);
    ASSERT_EQ(1u, stored.size());
    const ActivityItem::Values& values = stored[0].Data();
    EXPECT_EQ(1, values.workerFreeText);
    EXPECT_EQ(twenty.substr(0, 20), values.worker.sectionName);
    // A single-byte character first: the tenth double-byte one would cross the 20th byte.
    EXPECT_EQ("x" + twenty.substr(0, 18), values.worker.userName);
}

// Typed for real, double-byte text stops at the bytes each field stores: after one single-byte
// character, the character that would cross the limit is refused whole, and so is the rest.
TEST_F(ActivityDialogsTest, TypingStopsAtTheBytesEachFieldStores)
{
    Start();
    const struct {
        int id;
        size_t bytes;
    } fields[] = {
        {IDC_MIRREL_REQUESTER_SECTION, 20},
        {IDC_MIRREL_REQUESTER_USER, 20},
        {IDC_MIRREL_WORKER_SECTION, 20},
        {IDC_MIRREL_WORKER_USER, 20},
        {IDC_MIRREL_TITLE, 80},
        {IDC_MIRREL_DETAILS, 600},
    };
    bool typed = false;
    DialogDriver driver(IDC_MIRREL_SELECTOR, [&](HWND dialog) {
        for (const auto& field : fields) {
            SetDlgItemTextA(dialog, field.id, "x");
            const std::wstring text(field.bytes / 2 + 3, L'\u55b6');
            std::string expected = "x";
            for (size_t i = 0; i < (field.bytes - 1) / 2; ++i) expected += "営";
            EXPECT_EQ(expected, TypeIntoControl(dialog, field.id, text.c_str())) << field.id;
        }
        typed = true;
        return IDCANCEL;
    });
    Command(ActivityCommand::kCreate);
    EXPECT_TRUE(typed);
}

// An activity whose parties are both outside the organisation pane's selection is stored, and
// the user is told why it does not show.
TEST_F(ActivityDialogsTest, AnActivityOutsideTheSelectionIsStoredAndTheUserTold)
{
    Start();
    // 伊藤 picked, the user himself taken out of the selection.
    SendMessageA(window_, PluginMessage::UM_SELECTION_CHANGED, 1, 10004);
    SendMessageA(window_, PluginMessage::UM_SELECTION_CHANGED, 0, kUser);
    MessageBoxDriver boxes(IDOK);
    DialogDriver driver(IDC_MIRREL_SELECTOR, [&](HWND dialog) {
        SetFocus(GetDlgItem(dialog, IDC_MIRREL_WORKER_USER));
        SendMessageA(dialog, SelectorAnchorMessage::UM_SELECTION_CHANGED, 1, 10003);
        SetDlgItemTextA(dialog, IDC_MIRREL_TITLE, "見えない仕事");
        return IDOK;
    });
    Command(ActivityCommand::kCreate);
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(
        "作成されていますが、依頼者と担当者の両方が組織図で選択されていないため、表示できません。",
        boxes.Boxes()[0].text);
    EXPECT_EQ("FERROWYN 通知", boxes.Boxes()[0].caption);
    EXPECT_EQ(std::vector<std::string>{"見えない仕事"}, StoredTitles(kUser));
    EXPECT_EQ(std::vector<std::string>{"見えない仕事"}, StoredTitles(10003));
}

void StoreMargins(int top, int bottom)
{
    PrintedPages::StoreA4Settings(kPrinterKey, top, bottom);
}

// Lines per row and top and bottom margins at which the printer's pages hold ten rows, found
// with the plug-in's own page arithmetic (rows shrink as the margins grow); false when none do.
int RowsPerPage(int lines, int top, int bottom)
{
    StoreMargins(top, bottom);
    ActivityPrintSetup setup;
    if (setup.Setup(GetModuleHandleA(nullptr), nullptr, 25, lines,
                    ListAppearance::kDefaultFontHeight) != 1)
        return -1;
    setup.LoadMargins();
    setup.Prepare();
    return setup.Layout().rowsPerPage;
}

bool FindTenRowsAPage(int* lines, int* top, int* bottom)
{
    for (*lines = 1; *lines <= 5; ++*lines) {
        // The least sum of the two margins that leaves at most ten rows.
        int low = 0, high = 100;
        while (low < high) {
            const int middle = (low + high) / 2;
            if (RowsPerPage(*lines, middle / 2, middle - middle / 2) <= 10)
                high = middle;
            else
                low = middle + 1;
        }
        *top = low / 2;
        *bottom = low - *top;
        if (RowsPerPage(*lines, *top, *bottom) == 10) return true;
    }
    return false;
}

// 25 rows at ten a page print as three pages, each with its header row and a full grid; the
// settings chosen afterwards stay under Mirrel's key and the printer's own defaults, which
// other programs share, stay as they were.
TEST_F(ActivityDialogsTest, TheListPrintsPageByPageOnTheDefaultPrinter)
{
    FW_REQUIRE_TEST_PRINTER();
    const PrintedPages::PrinterDefaults before = PrintedPages::ReadPrinterDefaults();
    int lines = 0, top = 0, bottom = 0;
    ASSERT_TRUE(FindTenRowsAPage(&lines, &top, &bottom));
    PutEntry("LINEHEIGHT", lines);
    for (int i = 0; i < 25; ++i) {
        char title[32];
        std::snprintf(title, sizeof title, "印刷%02d", i + 1);
        StoreElsewhere(kUser, i % 2 ? 10003 : kUser, title, i % 3 == 0 ? 1 : 0, i % 4 == 0 ? 1 : 0);
    }
    PutEntry("FILTERDAY", -1);  // the completed ones too
    Start();
    std::string summary;
    const std::set<std::string> pdfs = PrintedPages::PdfFiles(TestPrinterOutput());
    {
        DialogDriver driver(IDC_MIRREL_PRINT_SUMMARY, [&](HWND dialog) {
            summary = Text(dialog, IDC_MIRREL_PRINT_SUMMARY);
            return IDC_MIRREL_PRINT_RUN;
        });
        Command(ActivityCommand::kPrint);
    }
    EXPECT_NE(std::string::npos, summary.find("印刷ページ数\t:3ページ")) << summary;
    EXPECT_NE(std::string::npos, summary.find("印刷件数\t:25")) << summary;
    const std::string pdf = PrintedPages::WaitForPdf(pdfs);
    ASSERT_FALSE(pdf.empty()) << "no PDF in " << TestPrinterOutput();
    const std::vector<PrintedPages::GreyPage> pages = PrintedPages::ReadPages(pdf, "activity");
    ASSERT_EQ(3u, pages.size());
    // Each page: the grey header band across the area at the top margin, and the grid's right
    // edge as long as a full page of rows, also on the last page with five.
    const auto rightLine = [&](const PrintedPages::GreyPage& page) {
        return page.Dark(189, top, 191, 297 - bottom);
    };
    EXPECT_GT(rightLine(pages[0]), 100);
    for (const PrintedPages::GreyPage& page : pages) {
        EXPECT_GT(page.Dark(20, top, 190, top + 3), 300);
        EXPECT_NEAR(rightLine(pages[0]), rightLine(page), 5);
    }

    // The settings dialog alone: landscape kept under Mirrel's key only.
    {
        DialogDriver driver(IDC_MIRREL_MARGIN_TOP, [&](HWND dialog) {
            CheckDlgButton(dialog, IDC_MIRREL_PORTRAIT, BST_UNCHECKED);
            CheckDlgButton(dialog, IDC_MIRREL_LANDSCAPE, BST_CHECKED);
            return IDOK;
        });
        Command(ActivityCommand::kPrintSettings);
    }
    EXPECT_EQ(DMORIENT_LANDSCAPE, PrintedPages::ReadPrinterValue(kPrinterKey, "Orientation"));
    const PrintedPages::PrinterDefaults after = PrintedPages::ReadPrinterDefaults();
    EXPECT_EQ(before.paper, after.paper);
    EXPECT_EQ(before.orientation, after.orientation);
    EXPECT_EQ(before.server, after.server);
    RegDeleteKeyA(HKEY_CURRENT_USER, kPrinterKey);
}

// The runs of columns with ink in a band of a printed page (millimetres from the paper's
// corner), left to right: a title's characters one by one, a mark beside them.
int InkRuns(const PrintedPages::GreyPage& page, double left, double top, double right,
            double bottom)
{
    int runs = 0;
    bool inRun = false;
    const double step = 25.4 / PrintedPages::kDpi;
    for (double x = left; x < right; x += step) {
        const bool ink = page.Dark(x, top, x + step, bottom) > 0;
        if (ink && !inRun) ++runs;
        inRun = ink;
    }
    return runs;
}

// Whether a band of a printed page (millimetres) holds a square of ink four dots a side: the
// sort mark's solid triangle does, a title's strokes are thinner.
bool HasSolidSquare(const PrintedPages::GreyPage& page, double left, double top, double right,
                    double bottom)
{
    const auto dots = [](double mm) { return static_cast<int>(mm * PrintedPages::kDpi / 25.4); };
    const auto dark = [&](int x, int y) {
        return static_cast<unsigned char>(page.pixels[static_cast<size_t>(y) * page.width + x]) <
               128;
    };
    for (int y = dots(top); y + 4 <= dots(bottom) && y + 4 <= page.height; ++y)
        for (int x = dots(left); x + 4 <= dots(right) && x + 4 <= page.width; ++x) {
            bool solid = true;
            for (int dy = 0; dy < 4 && solid; ++dy)
                for (int dx = 0; dx < 4 && solid; ++dx) solid = dark(x + dx, y + dy);
            if (solid) return true;
        }
    return false;
}

// The header lays each title out for the font it draws with, on the screen and on the page,
// never smaller than a user reads: a title that the readable height cannot hold either keeps
// the header's font and shows its whole characters that fit, never half of one. The check
// column's "チェック" (room for three of its four characters at the header's font) shows
// "チェ" at that font, where it showed four characters too small to read; on the page the
// start date, the sorted column, with its sort mark as the screen shows it.
TEST_F(ActivityDialogsTest, ThePrintedHeaderKeepsItsTitlesReadableAndItsSortMark)
{
    FW_REQUIRE_TEST_PRINTER();
    StoreMargins(25, 25);
    StoreElsewhere(kUser, kUser, "見出しの印刷");
    Start();
    MoveWindow(window_, 0, 0, 700, 400, TRUE);
    const HWND header = FindWindowExA(window_, nullptr, "HeaderControlClass", nullptr);
    ASSERT_TRUE(header);
    std::vector<int> widths;
    std::vector<HWND> buttons;
    for (int column = 0; column < 7; ++column) {
        const std::string name = "HeaderButtonClass" + std::to_string(column);
        buttons.push_back(FindWindowExA(header, nullptr, name.c_str(), nullptr));
        RECT rect = {};
        GetWindowRect(buttons.back(), &rect);
        widths.push_back(rect.right - rect.left);
    }
    // The button's own picture, inside its frame.
    RECT check = {};
    GetClientRect(buttons[0], &check);
    RedrawWindow(buttons[0], nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const RECT title = {check.left + 2, check.top + 3, check.right - 2, check.bottom - 3};
    const WindowDC dc(buttons[0]);
    const std::vector<DWORD> shown = DcPixels(dc, title);
    KeepShot("activity-header-check-title", DcPixels(dc, check), check.right, check.bottom);
    const Ink ink = InkOf(shown, title.right - title.left, title.bottom - title.top);
    EXPECT_EQ(2, ink.runs) << "チェ on the screen, " << check.right << " wide";
    EXPECT_GE(ink.Height(), InkInGuiFont("チ", false, kReadableHeight).Height())
        << "the characters' height";
    EXPECT_LT(ink.last, title.right - title.left - 1) << "a character cut at the button's edge";

    const std::vector<PrintedPages::GreyPage> pages = PrintedList("header");
    ASSERT_EQ(1u, pages.size());
    // The columns share the 170 mm between the margins as the screen's buttons share the list.
    double total = 0;
    for (int width : widths) total += width;
    const auto edge = [&](int column) {
        double before = 0;
        for (int c = 0; c < column; ++c) before += widths[c];
        return 20 + 170 * before / total;
    };
    // Inside the header's band, clear of its lines.
    const double top = 25.5, bottom = 28.5;
    // On paper the readable height holds two whole characters of the four, "チェ", and nothing
    // of the third, which the cell's edge cut through.
    EXPECT_EQ(2, InkRuns(pages[0], edge(0) + 0.4, top, edge(1) - 0.4, bottom)) << "チェック";
    EXPECT_TRUE(HasSolidSquare(pages[0], edge(5) + 0.4, top, edge(6) - 0.4, bottom)) << "▼";
    RegDeleteKeyA(HKEY_CURRENT_USER, kPrinterKey);
}

// A date wider than its printed cell even at the readable height is right-aligned, as the
// screen shows it, so that its end stays on the page: the cell keeps the whole characters at
// the date's end that fit, where it printed its start and cut it off. (The pattern ends in a
// square, which the test finds.)
TEST_F(ActivityDialogsTest, APrintedDateTooWideForItsCellKeepsItsEnd)
{
    FW_REQUIRE_TEST_PRINTER();
    StoreMargins(25, 25);
    StoreElsewhere(kUser, kUser, "日付の印刷");
    Start();
    SendMessageA(window_, PluginMessage::UM_DATE_FORMAT, 0,
                 reinterpret_cast<LPARAM>("%Y年%m月%d日■"));

    const std::vector<PrintedPages::GreyPage> pages = PrintedList("date");
    ASSERT_EQ(1u, pages.size());
    // The start date's column at the default widths: 900 of 10500 of the 170 mm between the
    // margins, after 8700; the first row, below the header's band and its sort mark.
    const double left = 20 + 170.0 * 8700 / 10500, right = left + 170.0 * 900 / 10500;
    const double top = 30, bottom = 40;
    EXPECT_GT(InkRuns(pages[0], left + 0.4, top, right - 0.4, bottom), 0) << "the date";
    EXPECT_TRUE(HasSolidSquare(pages[0], left + 0.4, top, right - 0.4, bottom)) << "the date's end";
    RegDeleteKeyA(HKEY_CURRENT_USER, kPrinterKey);
}

// "印刷中止" on the first of three pages ends the job there: no later page is started, the
// user is told, and the list and the host's timers are given back.
TEST_F(ActivityDialogsTest, AbortingStopsThePrintOnItsPage)
{
    FW_REQUIRE_TEST_PRINTER();
    int lines = 0, top = 0, bottom = 0;
    ASSERT_TRUE(FindTenRowsAPage(&lines, &top, &bottom));
    PutEntry("LINEHEIGHT", lines);
    for (int i = 0; i < 25; ++i) StoreElsewhere(kUser, kUser, "中止");
    Start();
    MessageBoxDriver boxes(IDOK);
    {
        PrintProgressWatch progress(IDC_MIRREL_PRINT_PROGRESS, PrintProgressWatch::Line(1, 3));
        DialogDriver driver(IDC_MIRREL_PRINT_SUMMARY, [](HWND) { return IDC_MIRREL_PRINT_RUN; });
        Command(ActivityCommand::kPrint);
        EXPECT_EQ(std::vector<std::string>{PrintProgressWatch::Line(1, 3)}, progress.lines);
    }
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("印刷中止しました", boxes.Boxes()[0].text);
    EXPECT_TRUE(IsWindowEnabled(window_));
    EXPECT_EQ(0, g_timersHeld);
    RegDeleteKeyA(HKEY_CURRENT_USER, kPrinterKey);
}

// A printer removed while the print dialog is open: "印刷実行" tells the user (PRN0001) instead
// of ending in silence, and nothing is printed.
TEST_F(ActivityDialogsTest, APrinterGoneAfterThePrintDialogIsTold)
{
    FW_REQUIRE_TEST_PRINTER();
    StoreElsewhere(kUser, kUser, "消えたプリンター");
    Start();
    const std::set<std::string> pdfs = PrintedPages::PdfFiles(TestPrinterOutput());
    MessageBoxDriver boxes(IDOK);
    {
        PrinterRemoval removal;
        ASSERT_TRUE(removal.Known());
        DialogDriver driver(IDC_MIRREL_PRINT_SUMMARY, [&](HWND) {
            removal.Remove();
            return IDC_MIRREL_PRINT_RUN;
        });
        Command(ActivityCommand::kPrint);
    }
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(
        "プリンターが正しく設定されていない為、\nプリンター情報が取得できません\n"
        "エラー番号 ： PRN0001",
        boxes.Boxes()[0].text);
    EXPECT_EQ("Ferrowyn通知", boxes.Boxes()[0].caption);
    EXPECT_TRUE(IsWindowEnabled(window_));
    EXPECT_EQ(0, g_timersHeld);
    EXPECT_EQ(pdfs, PrintedPages::PdfFiles(TestPrinterOutput()));
}

// A printer that refuses the document at its end (EndDoc fails, as when it went away while
// the pages were drawn) is told as one gone at print time (PRN0001), not passed over.
TEST_F(ActivityDialogsTest, ADocumentThePrinterRefusesIsTold)
{
    FW_REQUIRE_TEST_PRINTER();
    StoreElsewhere(kUser, kUser, "受け付けないプリンター");
    Start();
    MessageBoxDriver boxes(IDOK);
    {
        PrintedPages::RefusingPrinter refusing;
        ASSERT_TRUE(refusing.Refusing());
        DialogDriver driver(IDC_MIRREL_PRINT_SUMMARY, [](HWND) { return IDC_MIRREL_PRINT_RUN; });
        Command(ActivityCommand::kPrint);
    }
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(
        "プリンターが正しく設定されていない為、\nプリンター情報が取得できません\n"
        "エラー番号 ： PRN0001",
        boxes.Boxes()[0].text);
    EXPECT_EQ("Ferrowyn通知", boxes.Boxes()[0].caption);
    EXPECT_TRUE(IsWindowEnabled(window_));
    EXPECT_EQ(0, g_timersHeld);
}

// The no-printer notice, in a prefix without printers.
TEST_F(ActivityDialogsTest, WithoutPrinterBothCommandsShowTheNotice)
{
    char name[256];
    DWORD size = sizeof name;
    if (GetDefaultPrinterA(name, &size)) GTEST_SKIP() << "a default printer is set up";
    Start();
    MessageBoxDriver boxes(IDOK);
    Command(ActivityCommand::kPrint);
    Command(ActivityCommand::kPrintSettings);
    ASSERT_EQ(2u, boxes.Boxes().size());
    for (const MessageBoxDriver::Box& box : boxes.Boxes()) {
        EXPECT_EQ(
            "プリンターが正しく設定されていない為、\nプリンター情報が取得できません\n"
            "エラー番号 ： PRN0002",
            box.text);
        EXPECT_EQ("Ferrowyn通知", box.caption);
    }
}

}  // namespace
