// Vantor.exe's session in folder mode, seen from outside the way another PC sees it: the slot
// file "LOGON" of the data folder, "ABENDINF" of the program folder and the registry values
// of the last logon, over start, close, crash and restart, two PCs or two sessions of one
// computer name on one program folder, two PCs on one data folder taking turns as
// administrator with the administration panel, and a logoff forced by another PC.
#include "support/ProgramFolder.h"
#include "support/FixtureProbes.h"
#include "support/OtherPc.h"
#include "support/PointerInput.h"

#include "host/shell/LogonSlotFile.h"
#include "host/shell/MainWindowCommands.h"
#include "host/shell/PcEntries.h"
#include "host/shell/SlotCheckReuse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

typedef LogonSlotFile::Record Slot;

const UINT kSysAdminLogon = 135;
const UINT_PTR kSlotCheckTimer = 9;
const DWORD kTimeoutMs = 20000;
// A program's start on either PC: its logon dialog, then its main window, each within the
// program tests' bound for a start.
const DWORD kOtherStartMs = 2 * kProgramWaitMs + kTimeoutMs;
const int kSectionId = 110;

const char kNoticeCaption[] = "FERROWYN 通知";
const char kForcedEndText[] =
    "管理者から強制終了の通知が来ました。\nFERROWYNを終了します。しばらく待って使用してください。";

int32_t Today()
{
    SYSTEMTIME time;
    GetLocalTime(&time);
    return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
}

std::vector<Slot> ReadSlots(const ProgramFolder& dataOwner)
{
    const std::string bytes = dataOwner.ReadFile("Data\\LOGON");
    std::vector<Slot> slots;
    for (size_t at = 0; at + LogonSlotFile::kRecordSize <= bytes.size();
         at += LogonSlotFile::kRecordSize) {
        slots.push_back(
            LogonSlotFile::DecodeRecord(reinterpret_cast<const unsigned char*>(bytes.data() + at)));
    }
    return slots;
}

std::vector<Slot> SlotsInUse(const ProgramFolder& dataOwner)
{
    std::vector<Slot> inUse;
    for (const Slot& slot : ReadSlots(dataOwner)) {
        if (slot.state != LogonSlotFile::kFree) inUse.push_back(slot);
    }
    return inUse;
}

// The slot of that number; number 0 when there is none.
Slot FindSlot(const ProgramFolder& dataOwner, int32_t number)
{
    for (const Slot& slot : ReadSlots(dataOwner)) {
        if (slot.number == number) return slot;
    }
    return Slot{0, -1, 0, 0, 0};
}

// Another PC's write: the slot of that number gets the state.
void SetSlotState(const ProgramFolder& dataOwner, int32_t number, int32_t state)
{
    std::string bytes = dataOwner.ReadFile("Data\\LOGON");
    for (size_t at = 0; at + LogonSlotFile::kRecordSize <= bytes.size();
         at += LogonSlotFile::kRecordSize) {
        auto* record = reinterpret_cast<unsigned char*>(&bytes[at]);
        Slot slot = LogonSlotFile::DecodeRecord(record);
        if (slot.number != number) continue;
        slot.state = state;
        LogonSlotFile::EncodeRecord(slot, record);
    }
    dataOwner.WriteFile("Data\\LOGON", bytes);
}

// The entries of the folder's "ABENDINF", one a PC that runs from the folder.
std::vector<PcEntries::Entry> AbendEntries(const ProgramFolder& folder)
{
    if (!folder.Exists("ABENDINF")) return {};
    return PcEntries::Decode(folder.ReadFile("ABENDINF"));
}

// An entry of "ABENDINF" as the program wrote it while it told PCs apart by their names alone:
// the slot number and the computer's name NUL-filled to 16 bytes.
std::string OlderEntry(int32_t slot, const std::string& pc)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(slot >> (8 * i));
    return bytes + pc + std::string(PcEntries::kNameSize - pc.size(), '\0');
}

// The slot number in the folder's "ABENDINF" of its one PC, or -1 when the file is missing or
// holds no single entry.
int32_t AbendNumber(const ProgramFolder& folder)
{
    const std::vector<PcEntries::Entry> entries = AbendEntries(folder);
    return entries.size() == 1 ? entries[0].value : -1;
}

// One PC: its folder, optionally pointed at another PC's data folder, and its logged-on
// program.
struct Pc {
    explicit Pc(const std::string& name, const ProgramFolder* dataOwner = nullptr)
        : folder(name), program(Prepared(folder, dataOwner))
    {
        mainWindow = program.LogOnAndWait();
    }

    static const ProgramFolder& Prepared(const ProgramFolder& folder,
                                         const ProgramFolder* dataOwner)
    {
        folder.AddFixture("data_fixture", "D.DLL");
        if (dataOwner) {
            folder.WriteFile("FERROWYN.INI",
                             "DATA_PATH " + dataOwner->Path() + "\\Data\r\nACCESS_MODE 1\r\n");
        }
        return folder;
    }

    int32_t SlotNumber() const { return AbendNumber(folder); }

    ProgramFolder folder;
    VantorProcess program;
    HWND mainWindow = nullptr;
};

TEST(VantorSession, SlotLivesFromLogonToCloseAndACrashedRunsSlotIsTakenBack)
{
    ProgramFolder folder("session");
    folder.AddFixture("data_fixture", "D.DLL");
    // The logon has to write them; only the user id of the last logon is there.
    for (const char* name : {"User", "Section", "SectionID"}) folder.DeleteValue(name);
    {
        VantorProcess program(folder);
        ASSERT_TRUE(program.LogOnAndWait());
        const std::vector<Slot> inUse = SlotsInUse(folder);
        ASSERT_EQ(1u, inUse.size());
        EXPECT_EQ(LogonSlotFile::kInUse, inUse[0].state);
        EXPECT_EQ(DemoLogon::kUserId, inUse[0].userId);
        EXPECT_EQ(Today(), inUse[0].date);
        EXPECT_EQ(inUse[0].number, AbendNumber(folder));
        DWORD userId = 0;
        DWORD sectionId = 0;
        EXPECT_TRUE(folder.ReadBinary("UserID", &userId, sizeof userId));
        EXPECT_TRUE(folder.ReadBinary("SectionID", &sectionId, sizeof sectionId));
        EXPECT_EQ(static_cast<DWORD>(DemoLogon::kUserId), userId);
        EXPECT_EQ(static_cast<DWORD>(kSectionId), sectionId);
        EXPECT_EQ("佐々木美咲", folder.ReadString("User"));
        EXPECT_EQ("人事課", folder.ReadString("Section"));

        PostMessageA(program.WaitForMainWindow(), WM_CLOSE, 0, 0);
        EXPECT_EQ(0, program.WaitForExit());
        EXPECT_TRUE(SlotsInUse(folder).empty());
        EXPECT_FALSE(folder.Exists("ABENDINF"));
    }

    // A crashed run's slot is taken back at the next start, from "ABENDINF" as this program
    // writes it and as the program wrote it while it told PCs apart by their names alone.
    for (bool older : {false, true}) {
        SCOPED_TRACE(older ? "the older entry" : "this session's entry");
        int32_t crashed = 0;
        {
            VantorProcess program(folder);
            ASSERT_TRUE(program.LogOnAndWait());
            crashed = AbendNumber(folder);
            // Leaving the scope ends the program with TerminateProcess, as a crash would.
        }
        ASSERT_GT(crashed, 0);
        EXPECT_EQ(LogonSlotFile::kInUse, FindSlot(folder, crashed).state);
        ASSERT_EQ(1u, SlotsInUse(folder).size());
        if (older) {
            folder.WriteFile("ABENDINF", OlderEntry(crashed, AbendEntries(folder)[0].session.pc));
        }

        VantorProcess program(folder);
        ASSERT_TRUE(program.LogOnAndWait());
        const std::vector<Slot> inUse = SlotsInUse(folder);
        ASSERT_EQ(1u, inUse.size());
        EXPECT_NE(crashed, inUse[0].number);
        EXPECT_EQ(inUse[0].number, AbendNumber(folder));
        EXPECT_EQ(LogonSlotFile::kFree, FindSlot(folder, crashed).state);
        PostMessageA(program.WaitForMainWindow(), WM_CLOSE, 0, 0);
        EXPECT_EQ(0, program.WaitForExit());
        EXPECT_TRUE(SlotsInUse(folder).empty());
    }
}

// The other PC's test, and what it tells in the shared folder.
const char kOtherPcTest[] = "VantorSession.DISABLED_SecondPcOfOneProgramFolder";
const char kOtherPcNote[] = "other-pc-note";
// The program folder inside the shared folder, and A's word that it is laid out.
const char kProgram[] = "program";
const char kProgramReady[] = "program-ready";

// Two PCs run the program from one program folder (an office's shared folder), each with a
// Wine of its own under its own host name; and so do two sessions of one computer name (a
// terminal server's, PCs cloned from one image): a Wine of its own under this PC's host name,
// as another Windows user. B's logon takes a slot of its own and leaves A's, A's slot check
// finds A still logged on, a second copy in A's session still meets A's running copy, and each
// close frees its own slot and entries alone.
TEST(VantorSession, TwoPcsOrSessionsRunningFromOneProgramFolderKeepTheirOwnSlots)
{
    const struct {
        const char* what;
        OtherPc::Identity identity;
    } cases[] = {
        {"another PC", OtherPc::AnotherComputer()},
        {"another session of this computer", OtherPc::AnotherSession("fwsecond")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OtherPc b("session_shared", kOtherPcTest, c.identity);
        ASSERT_TRUE(b.Started());
        ProgramFolder folder(std::string("session_shared\\") + kProgram);
        folder.AddFixture("data_fixture", "D.DLL");
        VantorProcess a(folder);
        const HWND main = a.LogOnAndWait();
        ASSERT_TRUE(main);
        const int32_t slotA = AbendNumber(folder);
        ASSERT_GT(slotA, 0);

        OtherPc::Publish(b.Folder(), kProgramReady, "ready");
        const std::string on = b.WaitFor(
            kOtherPcNote, [](const std::string& note) { return !note.empty(); }, kOtherStartMs);
        ASSERT_EQ("on", on) << b.Log();
        // A's periodic slot check finds A's session standing: no forced end.
        PostMessageA(main, WM_TIMER, kSlotCheckTimer, 0);
        VantorProcess::Box box;
        EXPECT_FALSE(a.AnswerBox(&box, 3000)) << box.text;
        const std::vector<Slot> inUse = SlotsInUse(folder);
        ASSERT_EQ(2u, inUse.size());
        EXPECT_EQ(LogonSlotFile::kInUse, FindSlot(folder, slotA).state) << "A's slot left to A";
        const std::vector<PcEntries::Entry> abend = AbendEntries(folder);
        ASSERT_EQ(2u, abend.size());
        EXPECT_EQ(slotA, abend[0].value);
        const PcEntries::Session& sessionA = abend[0].session;
        const PcEntries::Session& sessionB = abend[1].session;
        EXPECT_EQ(c.identity.hostName.empty() ? sessionA.pc : c.identity.hostName, sessionB.pc);
        if (!c.identity.userName.empty()) {
            EXPECT_EQ(c.identity.userName, sessionB.user);
        }
        EXPECT_TRUE(sessionA.pc != sessionB.pc || sessionA.user != sessionB.user);
        EXPECT_EQ(2u, PcEntries::Decode(folder.ReadFile("ChkDupHwnd")).size());
        {
            VantorProcess second(folder);
            EXPECT_EQ(0, second.WaitForExit()) << "a second copy in A's session ends at once";
        }
        EXPECT_EQ(LogonSlotFile::kInUse, FindSlot(folder, slotA).state);

        EXPECT_EQ(0, b.Stop()) << b.Log();
        EXPECT_EQ("closed, told nothing", b.Read(kOtherPcNote));
        ASSERT_EQ(1u, SlotsInUse(folder).size());
        EXPECT_EQ(slotA, SlotsInUse(folder)[0].number);
        EXPECT_EQ(slotA, AbendNumber(folder));
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, a.WaitForExit());
        EXPECT_TRUE(SlotsInUse(folder).empty());
        EXPECT_FALSE(folder.Exists("ABENDINF"));
        EXPECT_FALSE(folder.Exists("ChkDupHwnd"));
    }
}

// PC B, run by the test above with a Wine of its own: once A laid the program folder out, user
// 10003 logs on from it, and the program runs, its boxes noted, until A asks B to stop.
TEST(VantorSession, DISABLED_SecondPcOfOneProgramFolder)
{
    const std::string shared = OtherPc::OwnFolder();
    ASSERT_FALSE(shared.empty());
    // A's program has its start to make before A says the folder is ready.
    for (const DWORD start = GetTickCount(); GetTickCount() - start < kOtherStartMs;) {
        if (GetFileAttributesA((shared + "\\" + kProgramReady).c_str()) != INVALID_FILE_ATTRIBUTES)
            break;
        Sleep(100);
    }
    const ProgramFolder folder = ProgramFolder::At(shared + "\\" + kProgram);
    const DWORD user = 10003;
    folder.WriteBinary("UserID", &user, sizeof user);
    VantorProcess program(folder);
    const HWND main = program.LogOn("user03") ? program.WaitForMainWindow() : nullptr;
    OtherPc::Publish(shared, kOtherPcNote, main ? "on" : "not on");
    ASSERT_TRUE(main);
    std::string told;
    while (!OtherPc::Stopping()) {
        VantorProcess::Box box;
        if (program.AnswerBox(&box, 200)) told += box.text;
    }
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForExit());
    OtherPc::Publish(shared, kOtherPcNote, "closed, told " + (told.empty() ? "nothing" : told));
}

// Two PCs: A's administrator logon takes its slot to state 2 and shows the panel in place of
// the plug-ins; B's administrator logon takes over, and A's next organisation change finds
// itself demoted; the panel's last line brings B back to normal use with its desktop as before.
TEST(VantorSession, TwoPcsTakeTurnsAsAdministratorAndTheLastPanelLineLeadsBack)
{
    Pc a("session_a");
    ASSERT_TRUE(a.mainWindow);
    Pc b("session_b", &a.folder);
    ASSERT_TRUE(b.mainWindow);
    const int32_t slotA = a.SlotNumber();
    const int32_t slotB = b.SlotNumber();
    EXPECT_NE(slotA, slotB);

    for (Pc* pc : {&a, &b}) {
        PostMessageA(pc->mainWindow, WM_SYSCOMMAND, kSysAdminLogon, 0);
        VantorProcess::Box box;
        ASSERT_TRUE(pc->program.AnswerBox(&box));
        EXPECT_EQ("FERROWYN 確認", box.caption);
        HWND panel = nullptr;
        for (int i = 0; i < 200 && !panel; ++i, Sleep(50)) panel = FindAdminPanel(pc->mainWindow);
        ASSERT_TRUE(panel);
        EXPECT_TRUE(IsWindowVisible(panel));
        EXPECT_FALSE(IsWindowEnabled(FindDataProbe(pc->mainWindow)));
        char title[128] = "";
        GetWindowTextA(pc->mainWindow, title, sizeof title);
        EXPECT_EQ(0, std::string(title).rfind("FERROWYN  管理機能 - ", 0)) << title;
    }
    EXPECT_EQ(LogonSlotFile::kInUse, FindSlot(a.folder, slotA).state);
    EXPECT_EQ(LogonSlotFile::kAdministrator, FindSlot(a.folder, slotB).state);

    ClickPanelLine(FindAdminPanel(b.mainWindow), 9);
    for (int i = 0; i < 200 && FindAdminPanel(b.mainWindow); ++i) Sleep(50);
    EXPECT_FALSE(FindAdminPanel(b.mainWindow));
    EXPECT_TRUE(IsWindowEnabled(FindDataProbe(b.mainWindow)));
    EXPECT_EQ(LogonSlotFile::kInUse, FindSlot(a.folder, slotB).state);

    // A was demoted while its panel stood: its last line still leads back.
    ClickPanelLine(FindAdminPanel(a.mainWindow), 9);
    for (int i = 0; i < 200 && FindAdminPanel(a.mainWindow); ++i) Sleep(50);
    EXPECT_FALSE(FindAdminPanel(a.mainWindow));
    EXPECT_TRUE(IsWindowEnabled(FindDataProbe(a.mainWindow)));

    for (Pc* pc : {&a, &b}) PostMessageA(pc->mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, a.program.WaitForExit());
    EXPECT_EQ(0, b.program.WaitForExit());
    EXPECT_TRUE(SlotsInUse(a.folder).empty());
}

// The warning before the logoff of all users (folder mode, panel line 7) takes Enter as Cancel:
// the other PC's user stays logged on. The box must come up in front, as it does for the user
// who clicked: one that another test's window kept behind gets its first button's focus under
// Wine when it comes to the front, so the case runs with no other test beside it
// (fw_alone_cases) and the program is brought to the front before the click.
TEST(VantorSession, EnterOnTheWarningBeforeTheLogoffOfAllUsersForcesNobodyOff)
{
    Pc a("session_warn_a");
    ASSERT_TRUE(a.mainWindow);
    Pc b("session_warn_b", &a.folder);
    ASSERT_TRUE(b.mainWindow);
    PostMessageA(b.mainWindow, WM_SYSCOMMAND, kSysAdminLogon, 0);
    VantorProcess::Box box;
    ASSERT_TRUE(b.program.AnswerBox(&box));
    HWND panel = nullptr;
    for (int i = 0; i < 200 && !panel; ++i, Sleep(50)) panel = FindAdminPanel(b.mainWindow);
    ASSERT_TRUE(panel);

    ASSERT_TRUE(TakeForeground(b.mainWindow));
    ClickPanelLine(panel, 7);
    HWND warning = nullptr;
    for (int i = 0; i < 200 && !GetDlgItem(warning, 0xFFFF); ++i, Sleep(50))
        warning = b.program.FindWindowOfClass("#32770", true);
    ASSERT_TRUE(GetDlgItem(warning, 0xFFFF));
    EXPECT_TRUE(KeyClosing(warning, VK_RETURN));
    EXPECT_EQ(LogonSlotFile::kInUse, FindSlot(a.folder, a.SlotNumber()).state);

    ClickPanelLine(FindAdminPanel(b.mainWindow), 9);
    for (int i = 0; i < 200 && FindAdminPanel(b.mainWindow); ++i) Sleep(50);
    for (Pc* pc : {&a, &b}) PostMessageA(pc->mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, a.program.WaitForExit());
    EXPECT_EQ(0, b.program.WaitForExit());
}

// Another PC frees the slot just after a read passed the slot check. A store checks the slot
// at once; a read may go on that check until the host's next tick, never longer than a second;
// the periodic check sees it too. Each ends the program.
TEST(VantorSession, ASlotFreedElsewhereEndsTheProgramAtItsNextCheck)
{
    struct Case {
        const char* trigger;
        std::function<void(const Pc&)> check;
        std::vector<std::string> lastLines;  // the fixture's, when the trigger was its own
    };
    const auto post = [](const Pc& pc, UINT message, WPARAM wParam) {
        const HWND probe = FindDataProbe(pc.mainWindow);
        ASSERT_TRUE(probe);
        PostMessageA(probe, message, wParam, 1);
    };
    const Case cases[] = {
        {"store at once",
         [&](const Pc& pc) { post(pc, FixtureProbe::kStoreBatch, 500); },
         {"store 0 keyed=0", "batch 500 1"}},  // refused: no key
        {"read after the host's tick",
         [&](const Pc& pc) {
             PostMessageA(pc.mainWindow, WM_TIMER, MainWindowMessage::kTimerMultiplexer, 0);
             post(pc, FixtureProbe::kFetchQuery, 0);
         },
         {"all 0:"}},
        {"read a second later",
         [&](const Pc& pc) {
             Sleep(SlotCheckReuse::kLongestReuseMs + 100);
             post(pc, FixtureProbe::kFetchQuery, 0);
         },
         {"all 0:"}},
        {"periodic check",
         [](const Pc& pc) { PostMessageA(pc.mainWindow, WM_TIMER, kSlotCheckTimer, 0); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        Pc pc("session_forced");
        ASSERT_TRUE(pc.mainWindow);
        const int32_t slot = pc.SlotNumber();
        ASSERT_GT(slot, 0);
        const size_t logged = pc.folder.FixtureLog().size();
        post(pc, FixtureProbe::kFetchQuery, 0);
        for (DWORD waited = 0; waited < kTimeoutMs && pc.folder.FixtureLog().size() == logged;
             waited += 10) {
            Sleep(10);
        }
        ASSERT_EQ("data_fixture data all 1: 1", pc.folder.FixtureLog().back());
        SetSlotState(pc.folder, slot, LogonSlotFile::kFree);
        c.check(pc);
        VantorProcess::Box box;
        ASSERT_TRUE(pc.program.AnswerBox(&box));
        EXPECT_EQ(kNoticeCaption, box.caption);
        EXPECT_EQ(kForcedEndText, box.text);
        EXPECT_EQ(0, pc.program.WaitForExit());
        EXPECT_FALSE(pc.folder.Exists("ABENDINF"));
        EXPECT_TRUE(SlotsInUse(pc.folder).empty());
        std::vector<std::string> log = pc.folder.FixtureLog();
        ASSERT_GE(log.size(), c.lastLines.size());
        log.erase(log.begin(), log.end() - static_cast<std::ptrdiff_t>(c.lastLines.size()));
        for (std::string& line : log) line.erase(0, std::string("data_fixture data ").size());
        EXPECT_EQ(c.lastLines, log);
    }
}

// The slot file that cannot be read at a check is told for what it is, and the program ends
// without a word of an administrator: a data folder gone with it (renamed, or its share gone)
// by the data folder's box, a slot file gone alone by the box of its code.
TEST(VantorSession, AnUnreadableSlotFileEndsTheProgramWithTheBoxOfItsCause)
{
    struct Case {
        const char* name;
        std::function<bool(const Pc&)> take;
        std::string text;
    };
    const Case cases[] = {
        {"session_no_data",
         [](const Pc& pc) {
             return MoveFileA((pc.folder.Path() + "\\Data").c_str(),
                              (pc.folder.Path() + "\\Data.gone").c_str()) != FALSE;
         },
         "FERROWYN.INI内で指定されたデータフォルダは存在しません。"},
        {"session_no_slots",
         [](const Pc& pc) {
             return DeleteFileA((pc.folder.Path() + "\\Data\\LOGON").c_str()) != FALSE;
         },
         "ユーザー管理データの初期化に失敗しました。\nErrCode:Logon/12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pc pc(c.name);
        ASSERT_TRUE(pc.mainWindow);
        ASSERT_TRUE(c.take(pc));
        PostMessageA(pc.mainWindow, WM_TIMER, kSlotCheckTimer, 0);
        VantorProcess::Box box;
        ASSERT_TRUE(pc.program.AnswerBox(&box));
        EXPECT_EQ(kNoticeCaption, box.caption);
        EXPECT_EQ(c.text, box.text);
        // No box follows that names another cause: the program ends.
        EXPECT_EQ(0, pc.program.WaitForExit());
    }
}

}  // namespace
