// The start-up sequence in the test process: the single-instance check against windows the
// test creates, the splash window on a moved clock, the application's start-up with a
// stand-in logon that keeps the message loop running, and the administrator logon of an
// application started with the real one, and its settings dialogs; then Vantor.exe itself,
// started twice in one program folder.
#include "foundation/GdiOwners.h"
#include "foundation/protocol/PluginMessages.h"
#include "host/shell/AdminDialogs.h"
#include "host/shell/Application.h"
#include "host/shell/LogonSlotFile.h"
#include "host/shell/MainWindowCommands.h"
#include "host/shell/PcEntries.h"
#include "host/shell/SingleInstance.h"
#include "host/shell/SplashWindow.h"
#include "host/shell/ThisPc.h"
#include "support/MessageBoxDriver.h"
#include "support/FixtureFiles.h"
#include "support/ProgramFolder.h"
#include "support/TestWindow.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const char kMainClass[] = "StartupTestMain";
const char kOtherClass[] = "StartupTestOther";

Application* g_application = nullptr;

// Stands for the main window: timer 4 reaches the application as in the program.
LRESULT CALLBACK TestMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == MainWindowMessage::kTimerLoadPlugin && g_application) {
        g_application->LoadNextPlugin(1);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterTestClasses()
{
    for (const char* name : {kMainClass, kOtherClass}) {
        RegisterTestClass(name, TestMainProc);
    }
}

struct OwnedWindow {
    explicit OwnedWindow(const char* className)
    {
        RegisterTestClasses();
        handle = CreateWindowExA(0, className, className, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~OwnedWindow()
    {
        if (handle) DestroyWindow(handle);
    }
    HWND handle;
};

void WriteFileBytes(const char* name, const std::string& bytes)
{
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFileBytes(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int32_t HandleValue(HWND window)
{
    return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)));
}

// The 4 bytes of the window's handle, as the file held it before it had an entry a PC.
std::string HandleBytes(HWND window)
{
    const uint32_t value = static_cast<uint32_t>(HandleValue(window));
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                       static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
}

// The window's entry as the file held it while a PC was told by its name alone.
std::string OlderEntryBytes(HWND window, const std::string& pc)
{
    return HandleBytes(window) + pc + std::string(PcEntries::kNameSize - pc.size(), '\0');
}

PcEntries::Entry EntryOf(HWND window, const PcEntries::Session& session)
{
    return PcEntries::Entry{HandleValue(window), session};
}

// The window's entry of the session.
std::string EntryBytes(HWND window, const PcEntries::Session& session)
{
    return PcEntries::Encode({EntryOf(window, session)});
}

// The window this session's entry of "ChkDupHwnd" names; null without one.
HWND OwnEntry()
{
    int32_t value = 0;
    if (!PcEntries::FindOwn(PcEntries::Decode(ReadFileBytes(SingleInstance::kFileName)),
                            ThisPc::Session(), &value))
        return nullptr;
    return reinterpret_cast<HWND>(static_cast<intptr_t>(value));
}

HWND g_activated = nullptr;

LRESULT CALLBACK NoteActivation(int code, WPARAM wParam, LPARAM lParam)
{
    // The hook also sees this thread activate another program's window.
    const HWND window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
        g_activated = window;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(SingleInstance, RefusesOnlyARunningInstanceOfTheSameClass)
{
    OwnedWindow self(kMainClass);
    OwnedWindow running(kMainClass);
    OwnedWindow other(kOtherClass);
    HWND gone;
    {
        OwnedWindow closed(kMainClass);
        gone = closed.handle;
    }
    ASSERT_TRUE(self.handle && running.handle && other.handle);
    // Another PC's entry, and another session's of this computer, name a handle of their own
    // desktop, which may be the number of a window here: never this session's instance, they
    // stay.
    const PcEntries::Session own = ThisPc::Session();
    const PcEntries::Entry otherPc = EntryOf(running.handle, {"FWOTHERPC", own.number, own.user});
    const PcEntries::Entry otherSession =
        EntryOf(running.handle, {own.pc, own.number + 1, own.user});
    const struct {
        const char* what;
        bool present;
        std::string bytes;
        int answer;
        const PcEntries::Entry* kept;
    } cases[] = {
        {"no file", false, "", 1, nullptr},
        {"empty file", true, "", 1, nullptr},
        {"two bytes", true, "\x01\x02", 1, nullptr},
        {"a window that no longer exists", true, HandleBytes(gone), 1, nullptr},
        {"a window of another class", true, HandleBytes(other.handle), 1, nullptr},
        {"this instance itself", true, HandleBytes(self.handle), 1, nullptr},
        {"the running instance", true, HandleBytes(running.handle), 0, nullptr},
        {"the running instance, this computer's older entry", true,
         OlderEntryBytes(running.handle, own.pc), 0, nullptr},
        {"the running instance, this session's entry", true,
         PcEntries::Encode({otherPc, EntryOf(running.handle, own)}), 0, nullptr},
        {"another PC's instance", true, PcEntries::Encode({otherPc}), 1, &otherPc},
        {"another session's instance of this computer", true, PcEntries::Encode({otherSession}), 1,
         &otherSession},
        {"another PC's and this session's gone window", true,
         PcEntries::Encode({otherPc, EntryOf(gone, own)}), 1, &otherPc},
    };
    // Programs of other tests may take the foreground at any time, so the raising is seen
    // as the activation it causes.
    const HHOOK hook = SetWindowsHookExA(WH_CBT, NoteActivation, nullptr, GetCurrentThreadId());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA(SingleInstance::kFileName);
        if (c.present) WriteFileBytes(SingleInstance::kFileName, c.bytes);
        SetForegroundWindow(other.handle);
        g_activated = nullptr;
        EXPECT_EQ(c.answer, SingleInstance::CheckSingleInstance(self.handle));
        if (c.answer == 1) {
            EXPECT_EQ(self.handle, OwnEntry());
            const std::vector<PcEntries::Entry> entries =
                PcEntries::Decode(ReadFileBytes(SingleInstance::kFileName));
            ASSERT_EQ(c.kept ? 2u : 1u, entries.size());
            if (c.kept) {
                EXPECT_EQ(c.kept->value, entries[0].value);
                EXPECT_EQ(c.kept->session.pc, entries[0].session.pc);
                EXPECT_EQ(c.kept->session.number, entries[0].session.number);
            }
        } else {
            EXPECT_EQ(running.handle, g_activated);
            EXPECT_EQ(c.bytes, ReadFileBytes(SingleInstance::kFileName));
        }
    }
    UnhookWindowsHookEx(hook);
    // The other PC's entry outlives this session's instance; the file goes with the last entry.
    SingleInstance::Release();
    EXPECT_EQ(PcEntries::Encode({otherPc}), ReadFileBytes(SingleInstance::kFileName));
    WriteFileBytes(SingleInstance::kFileName, EntryBytes(self.handle, own));
    SingleInstance::Release();
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(SingleInstance::kFileName));
}

// Another starting instance holds the file open without sharing.
TEST(SingleInstance, ALockedFileIsRetriedAndThenGivenUpWithoutHanging)
{
    OwnedWindow self(kMainClass);
    DeleteFileA(SingleInstance::kFileName);
    HANDLE lock = CreateFileA(SingleInstance::kFileName, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    const DWORD start = GetTickCount();
    EXPECT_EQ(0, SingleInstance::CheckSingleInstance(self.handle));
    const DWORD waited = GetTickCount() - start;
    EXPECT_GE(waited, 900u);  // two pauses of 500 ms between three attempts
    EXPECT_LT(waited, 5000u);

    // Let go during the pauses: a later attempt gets the file.
    std::thread release([lock] {
        Sleep(600);
        CloseHandle(lock);
    });
    EXPECT_EQ(1, SingleInstance::CheckSingleInstance(self.handle));
    release.join();
    SingleInstance::Release();
}

DWORD g_fakeTick = 0;
std::vector<DWORD> g_sleeps;
DWORD FakeTick()
{
    return g_fakeTick;
}
void FakeSleep(DWORD milliseconds)
{
    g_sleeps.push_back(milliseconds);
    g_fakeTick += milliseconds;
}

TEST(SplashWindow, ShowsThePictureCentredAndIsHeldOnlyWhenClosedEarly)
{
    OwnedWindow owner(kMainClass);
    const struct {
        DWORD closedAfter;
        std::vector<DWORD> sleeps;
    } cases[] = {{300, {2200}}, {1999, {501}}, {2100, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closedAfter);
        g_sleeps.clear();
        g_fakeTick = 0xFFFFFF00u;  // across the counter's wrap
        SplashWindow splash(SplashWindow::Clock{FakeTick, FakeSleep});
        ASSERT_EQ(1, splash.Show(owner.handle, GetModuleHandleA(nullptr)));
        const HWND window = splash.Handle();
        ASSERT_TRUE(IsWindow(window));
        char className[32] = "";
        GetClassNameA(window, className, sizeof className);
        EXPECT_STREQ("FWDesktop", className);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(owner.handle, GetWindow(window, GW_OWNER));
        RECT rect;
        GetWindowRect(window, &rect);
        EXPECT_EQ(402, rect.right - rect.left);  // the 400 by 240 picture and its frame
        EXPECT_EQ(242, rect.bottom - rect.top);
        const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
        EXPECT_NEAR((screenWidth - 402) / 2, rect.left, 1);
        // The picture is drawn: its top band is the icon's violet, not the class's white.
        EXPECT_EQ(RGB(0x7A, 0x3F, 0xA0), GetPixel(WindowDC(window), 10, 5));

        g_fakeTick += c.closedAfter;
        splash.Close();
        EXPECT_EQ(c.sleeps, g_sleeps);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(nullptr, splash.Handle());
        splash.Close();  // once gone, closing again does nothing
        EXPECT_EQ(c.sleeps, g_sleeps);
    }
}

// A logon that keeps the dialog's place in time: it runs the message loop as a modal
// dialog would, for holdMs, and notes its opening and closing in the fixtures' log.
class StandInLogon : public SessionSeam {
public:
    StandInLogon(DWORD holdMs, int result) : holdMs_(holdMs), result_(result) {}
    int Logon(HWND) override
    {
        Note("logon open");
        Pump(holdMs_);
        Note("logon closed");
        return result_;
    }
    void End() override {}
    int GetUserId() const override { return 10001; }
    int GetSectionId() const override { return 100; }
    const char* GetUserName() const override { return ""; }
    const char* GetSectionName() const override { return ""; }
    int IsAdminMode() const override { return 0; }
    int32_t GetSlot() const override { return 0; }

    static void Note(const char* text)
    {
        std::ofstream("fixture.log", std::ios::binary | std::ios::app) << "test " << text << "\n";
    }

private:
    DWORD holdMs_;
    int result_;
};

void LayOutPlugIns(const std::vector<const char*>& names)
{
    DeleteMatching("*.DLL");
    DeleteFileA("fixture.log");
    DeleteFileA(SingleInstance::kFileName);
    std::ofstream("CustomKey.txt", std::ios::binary | std::ios::trunc) << "ShellStartupTest\r\n";
    std::ofstream("FERROWYN.INI", std::ios::binary | std::ios::trunc)
        << "DATA_PATH Data\r\nACCESS_MODE 1\r\n";
    CopyDemoOrganisation("Data");
    for (const char* name : names) {
        CopyFixture("fixture_plugin3_nofinish", name);
    }
}

struct StartupRun {
    int result;
    std::vector<std::string> log;
    int loadTimerStillSet;
    std::vector<UINT> menuIds;
    // After the administrator logon took the item away.
    std::vector<UINT> menuIdsInAdminMode;
};

std::vector<UINT> SystemMenuIds(HWND window)
{
    const HMENU menu = GetSystemMenu(window, FALSE);
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
    return ids;
}

StartupRun RunStartupWith(DWORD logonHoldMs, int logonResult)
{
    OwnedWindow main(kMainClass);
    StartupRun run = {};
    Application application(
        main.handle, GetModuleHandleA(nullptr),
        std::unique_ptr<SessionSeam>(new StandInLogon(logonHoldMs, logonResult)),
        SplashWindow::Clock{FakeTick, FakeSleep});
    g_application = &application;
    run.result = application.RunStartup();
    g_application = nullptr;
    // KillTimer fails for a timer that no longer runs.
    run.loadTimerStillSet = KillTimer(main.handle, MainWindowMessage::kTimerLoadPlugin) ? 1 : 0;
    run.menuIds = SystemMenuIds(main.handle);
    application.UpdateSystemMenu(0);
    run.menuIdsInAdminMode = SystemMenuIds(main.handle);
    run.log = ReadFixtureLog();
    return run;
}

bool IsPlugInLoad(const std::string& line)
{
    return line.size() == 6 && line.compare(1, 5, " load") == 0;
}

TEST(StartupSequence, LoadsOnePlugInPerTickWhileTheLogonIsOpen)
{
    LayOutPlugIns({"A.DLL", "B.DLL", "C.DLL", "D.DLL", "E.DLL"});
    const StartupRun run = RunStartupWith(2600, 1);
    ASSERT_EQ(1, run.result);
    const auto open = std::find(run.log.begin(), run.log.end(), "test logon open");
    const auto closed = std::find(run.log.begin(), run.log.end(), "test logon closed");
    ASSERT_TRUE(open != run.log.end() && closed != run.log.end());
    EXPECT_EQ(1, std::count_if(run.log.begin(), open, IsPlugInLoad));
    // Two ticks of 1000 ms in 2600 ms (one of them may come late on a busy machine).
    const auto duringLogon = std::count_if(open, closed, IsPlugInLoad);
    EXPECT_GE(duringLogon, 1);
    EXPECT_LE(duringLogon, 2);
    EXPECT_EQ(5, std::count_if(run.log.begin(), run.log.end(), IsPlugInLoad));
    EXPECT_EQ(0, run.loadTimerStillSet);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(SingleInstance::kFileName));
}

TEST(StartupSequence, AQuickLogonStillLoadsEveryPlugInAndCompletesTheSystemMenu)
{
    LayOutPlugIns({"A.DLL", "B.DLL", "C.DLL"});
    const StartupRun run = RunStartupWith(0, 1);
    ASSERT_EQ(1, run.result);
    EXPECT_EQ(3, std::count_if(run.log.begin(), run.log.end(), IsPlugInLoad));
    EXPECT_EQ(0, run.loadTimerStillSet);
    namespace Msg = MainWindowMessage;
    // Restore, move, size, minimise, maximise, then the start-up's items; the demo user
    // 10001 carries the flag, so the administrator logon and the complaint mail follow, in
    // front of the system's own separator and Close.
    const std::vector<UINT> expected = {0,
                                        Msg::kSysPanesLeft,
                                        Msg::kSysPanesRight,
                                        0,
                                        Msg::kSysUpdateCheck,
                                        Msg::kSysDateFormat,
                                        0,
                                        Msg::kSysAdminLogon,
                                        0,
                                        Msg::kSysComplaintMail,
                                        0,
                                        SC_CLOSE};
    ASSERT_GE(run.menuIds.size(), 17u);  // Wine adds an item of its own after Close
    EXPECT_EQ(expected, std::vector<UINT>(run.menuIds.begin() + 5, run.menuIds.begin() + 17));
    std::vector<UINT> adminMode = run.menuIds;
    adminMode.erase(adminMode.begin() + 11, adminMode.begin() + 13);
    EXPECT_EQ(adminMode, run.menuIdsInAdminMode);
}

TEST(StartupSequence, FailsWithoutPlugInsAndWhenTheLogonIsCancelled)
{
    const struct {
        const char* what;
        std::vector<const char*> plugIns;
        int logonResult;
        bool logonRuns;
    } cases[] = {
        {"no *.DLL", {}, 1, false},
        {"logon cancelled", {"A.DLL", "B.DLL"}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LayOutPlugIns(c.plugIns);
        const StartupRun run = RunStartupWith(0, c.logonResult);
        EXPECT_EQ(0, run.result);
        EXPECT_EQ(c.logonRuns, std::count(run.log.begin(), run.log.end(), "test logon open") == 1);
        EXPECT_EQ(0, run.loadTimerStillSet);
        // The failed instance leaves no "ChkDupHwnd" behind.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(SingleInstance::kFileName));
    }
}

// Stands for the administration panel that is still to come: a window of its own, or none
// when it cannot be made.
class StandInPanel : public AdminPanelSeam {
public:
    explicit StandInPanel(bool makes) : makes_(makes) {}
    HWND Create(HWND, HWND, HINSTANCE, const RECT&, const char* subtitle) override
    {
        subtitle_ = subtitle ? subtitle : "";
        if (!makes_) return nullptr;
        return CreateWindowExA(0, "STATIC", "panel", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
    }
    std::string subtitle_;

private:
    bool makes_;
};

std::vector<LogonSlotFile::Record> ReadSlots()
{
    const std::string bytes = ReadFileBytes("Data\\LOGON");
    std::vector<LogonSlotFile::Record> slots;
    for (size_t at = 0; at + LogonSlotFile::kRecordSize <= bytes.size();
         at += LogonSlotFile::kRecordSize) {
        slots.push_back(
            LogonSlotFile::DecodeRecord(reinterpret_cast<const unsigned char*>(bytes.data() + at)));
    }
    return slots;
}

int32_t SlotState(int32_t number)
{
    for (const LogonSlotFile::Record& slot : ReadSlots()) {
        if (slot.number == number) return slot.state;
    }
    return -1;
}

// Another PC's administrator logon: its slot takes the administrator's part from the own one.
void AnotherAdministratorTakesOver(int32_t own)
{
    std::string bytes;
    bool taken = false;
    for (LogonSlotFile::Record slot : ReadSlots()) {
        if (slot.number == own) slot.state = LogonSlotFile::kInUse;
        if (slot.number != own && slot.state == LogonSlotFile::kFree && !taken) {
            slot.state = LogonSlotFile::kAdministrator;
            taken = true;
        }
        unsigned char record[LogonSlotFile::kRecordSize];
        LogonSlotFile::EncodeRecord(slot, record);
        bytes.append(reinterpret_cast<const char*>(record), sizeof record);
    }
    WriteFileBytes("Data\\LOGON", bytes);
}

// Without an administration panel, or with one that cannot be made, the administrator logon
// is refused and the desktop stays usable; with one, the slot is the administrator's until
// another PC's administrator takes over, and the demoted one is a normal user again.
// Starts the application with the real logon of the demo user and hands the plug-ins their
// places on the desktop.
void StartAsDemoUser(Application& application)
{
    {
        DialogDriver logon(DemoLogon::kPasswordEdit, [](HWND dialog) {
            SendMessageA(dialog, LogonInfo::UM_SELECTION_CHANGED, 0, DemoLogon::kUserId);
            return DemoLogon::TypePassword(dialog);
        });
        g_application = &application;
        ASSERT_EQ(1, application.RunStartup());
        g_application = nullptr;
    }
    application.InitPlugins();
    application.HandFixedToDesktop();
}

TEST(AdministratorLogon, NeedsItsPanelAndEndsWhenAnotherAdministratorTakesOver)
{
    LayOutPlugIns({"A.DLL"});
    OwnedWindow main(kMainClass);
    Application application(main.handle, GetModuleHandleA(nullptr), nullptr,
                            SplashWindow::Clock{FakeTick, FakeSleep});
    ASSERT_NO_FATAL_FAILURE(StartAsDemoUser(application));
    const HWND plugIn = application.GetSlot(0).handle;
    const int32_t own = application.Session().GetSlot();
    ASSERT_TRUE(IsWindow(plugIn));
    ASSERT_EQ(LogonSlotFile::kInUse, SlotState(own));

    MessageBoxDriver boxes(IDOK);
    StandInPanel unmade(false);
    const struct {
        const char* what;
        AdminPanelSeam* panel;
        size_t confirmations;
    } refusals[] = {
        {"no panel", nullptr, 0},
        {"a panel that cannot be made", &unmade, 1},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.what);
        application.Layout().SetAdminPanel(c.panel);
        const size_t before = boxes.Boxes().size();
        EXPECT_EQ(0, application.AdminLogon());
        EXPECT_EQ(c.confirmations, boxes.Boxes().size() - before);
        EXPECT_EQ(0, application.Session().IsAdminMode());
        EXPECT_EQ(0, application.Layout().IsAdminDisplay());
        EXPECT_EQ(LogonSlotFile::kInUse, SlotState(own));
        EXPECT_TRUE(IsWindowEnabled(plugIn));
    }

    StandInPanel panel(true);
    application.Layout().SetAdminPanel(&panel);
    EXPECT_EQ(1, application.AdminLogon());
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ("FERROWYN 確認", boxes.Boxes().back().caption);
    EXPECT_EQ(1, application.Session().IsAdminMode());
    EXPECT_EQ(LogonSlotFile::kAdministrator, SlotState(own));
    EXPECT_FALSE(IsWindowEnabled(plugIn));
    EXPECT_EQ("佐々木美咲", panel.subtitle_);

    AnotherAdministratorTakesOver(own);
    EXPECT_EQ(0, application.GuardOrgCommand(40, nullptr));
    EXPECT_EQ("他の管理者ログオンにより管理者機能から強制ログオフします。",
              boxes.Boxes().back().text);
    // What the main window does with the UM_RELOGON_REQUEST that came with the notice.
    EXPECT_EQ(1, application.Relogon());
    EXPECT_EQ(0, application.Session().IsAdminMode());
    EXPECT_EQ(0, application.Layout().IsAdminDisplay());
    EXPECT_EQ(LogonSlotFile::kInUse, SlotState(own));
    EXPECT_TRUE(IsWindowEnabled(plugIn));

    application.FinishPlugins();
    EXPECT_EQ(LogonSlotFile::kFree, SlotState(own));
}

// The settings dialogs driven as real dialogs: what is chosen is kept, a refused value leaves
// the setting alone, and the plug-ins hear of the new date format with its era base.
TEST(SettingsDialogs, StoreWhatIsChosenAndTellThePlugIns)
{
    LayOutPlugIns({"A.DLL"});
    OwnedWindow main(kMainClass);
    Application application(main.handle, GetModuleHandleA(nullptr), nullptr,
                            SplashWindow::Clock{FakeTick, FakeSleep});
    ASSERT_NO_FATAL_FAILURE(StartAsDemoUser(application));
    MessageBoxDriver boxes(IDOK);

    const int kIntervalEdit = 1000, kAutoCheckOn = 1009;
    const struct {
        const char* typed;
        INT_PTR answer;
        int interval;
        size_t notices;
    } intervals[] = {
        {"600", IDOK, 600, 0},
        {"5", IDCANCEL, 600, 1},  // below 10 s: a notice, and the dialog stays until cancelled
        {"7201", IDCANCEL, 600, 1},
        {"12a", IDCANCEL, 600, 1},
    };
    for (const auto& c : intervals) {
        SCOPED_TRACE(c.typed);
        const size_t before = boxes.Boxes().size();
        DialogDriver driver(kIntervalEdit, [&c](HWND dialog) {
            SendDlgItemMessageA(dialog, kAutoCheckOn, BM_CLICK, 0, 0);
            SetDlgItemTextA(dialog, kIntervalEdit, c.typed);
            return IDOK;
        });
        EXPECT_EQ(c.answer, AdminDialogs::UpdateCheck(application));
        EXPECT_EQ(c.interval, application.GetUpdateInterval());
        EXPECT_EQ(0, application.GetAutoCheckOff());
        EXPECT_EQ(c.notices, boxes.Boxes().size() - before);
    }

    const int kFormatList = 1008, kFormatSample = 1011;
    std::string sample;
    {
        DialogDriver driver(kFormatSample, [&sample](HWND dialog) {
            SendDlgItemMessageA(dialog, kFormatList, CB_SETCURSEL, 11, 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kFormatList, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, kFormatList)));
            char text[128] = "";
            GetDlgItemTextA(dialog, kFormatSample, text, sizeof text);
            sample = text;
            return IDOK;
        });
        EXPECT_EQ(IDOK, AdminDialogs::DateFormat(application));
    }
    EXPECT_EQ(12, application.GetDateFormat());
    EXPECT_EQ(0u, sample.find("令和")) << sample;  // today lies after 2019-05-01
    const std::vector<std::string> log = ReadFixtureLog();
    const std::string told =
        "msg " + std::to_string(PluginMessage::UM_DATE_FORMAT) + " 1988 \"平成%#Y年%#m月%#d日\"";
    EXPECT_NE(log.end(), std::find_if(log.begin(), log.end(), [&told](const std::string& line) {
                  return line.find(told) != std::string::npos;
              }));

    // Row 0, column 1 (the first list) to "RW"; the diagonal stays as it is.
    {
        DialogDriver driver(IDC_VANTOR_PERMISSIONS + 1, [](HWND dialog) {
            SendDlgItemMessageA(dialog, IDC_VANTOR_PERMISSIONS + 1, CB_SETCURSEL, 2, 0);
            return IDOK;
        });
        EXPECT_EQ(1, AdminDialogs::Permissions(application));
    }
    uint8_t matrix[OrgData::kAuthoritySize] = {};
    application.Organisation().Data().GetAuthorities(matrix);
    EXPECT_EQ(3, matrix[1]);
    {
        DialogDriver driver(IDC_VANTOR_PERMISSIONS + 1, [](HWND dialog) {
            SendDlgItemMessageA(dialog, IDC_VANTOR_PERMISSIONS + 1, CB_SETCURSEL, 0, 0);
            return IDCANCEL;
        });
        EXPECT_EQ(0, AdminDialogs::Permissions(application));
    }
    application.Organisation().Data().GetAuthorities(matrix);
    EXPECT_EQ(3, matrix[1]);
    application.FinishPlugins();
}

TEST(VantorStartup, ASecondInstanceInTheSameFolderEndsAndRaisesTheFirst)
{
    ProgramFolder folder("second");
    folder.AddFixture("fixture_plugin3", "A.DLL");
    VantorProcess first(folder);
    const HWND window = first.LogOnAndWait();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(EntryBytes(window, ThisPc::Session()), folder.ReadFile("ChkDupHwnd"));

    OwnedWindow other(kOtherClass);
    ShowWindow(other.handle, SW_SHOW);
    SetForegroundWindow(other.handle);
    ASSERT_NE(window, GetForegroundWindow());
    VantorProcess second(folder);
    ASSERT_TRUE(second.Started());
    // Tests running beside this one share the desktop and may take the foreground again, so
    // the first instance only has to have come to the front once, at the end of the second's
    // start.
    bool raised = false;
    long exitCode = -1;
    for (DWORD waited = 0; waited < kProgramWaitMs && !raised; waited += 10) {
        raised = GetForegroundWindow() == window;
        if (exitCode < 0) exitCode = second.WaitForExit(0);
        Pump(10);
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(0, second.WaitForExit());
    EXPECT_EQ(EntryBytes(window, ThisPc::Session()), folder.ReadFile("ChkDupHwnd"));
    EXPECT_TRUE(IsWindow(window));

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, first.WaitForExit());
    EXPECT_FALSE(folder.Exists("ChkDupHwnd"));
}

TEST(VantorStartup, WithoutAnyPlugInTheProgramEndsWithoutAWindow)
{
    ProgramFolder folder("no_plugin");
    VantorProcess program(folder);
    ASSERT_TRUE(program.Started());
    EXPECT_EQ(0, program.WaitForExit());
    EXPECT_FALSE(folder.Exists("ChkDupHwnd"));
    EXPECT_NE(std::string::npos, folder.ReadFile("Log.txt").find("no plug-in"));
}

}  // namespace
