// The logon dialog and the password-change dialog driven for real: DialogDriver fills the
// dialog when it is first idle and presses OK; when the dialog stays (after an error box,
// which MessageBoxDriver answers) it is cancelled.
#include "foundation/RegistryKey.h"
#include "host/data/LocalStoreFiles.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/OrgCommandBlock.h"
#include "host/data/OrgCommandDispatcher.h"
#include "host/data/OrgData.h"
#include "host/data/OrgFileWin.h"
#include "plugins/shared/orgselect/SelectorPane.h"
#include "plugins/shared/orgselect/Vantor_SelectUser.h"
#include "host/shell/PcEntries.h"
#include "host/shell/ThisPc.h"
#include "host/shell/LogonInfo.h"
#include "host/shell/ShellStrings.h"
#include "support/MessageBoxDriver.h"
#include "support/FixtureFiles.h"
#include "support/DialogDriver.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Checks what a logon leaves behind: the message boxes shown, the user and section held by
// LogonInfo, and the records in Data\LOGON and ABENDINF. The fixture lays out a fresh organisation
// and four free slots, then RunLogon sets up a driver and enters the modal dialog. Tests change
// the files or the organisation before that call, or from inside the dialog through the driver's
// callback. Drivers for dialogs and boxes have to exist before Logon is called, since it returns
// only when the dialog has ended. Paths are relative, so the tests share the working directory and
// its files.
const int32_t kUser = 10002;  // 佐々木美咲, 人事課, password "user02"

// A file that can't be opened gives an empty string, the same as an empty file, so callers can't
// tell the two apart.
std::string ReadFileBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so it is flushed and closed before the function returns and the logon
// can open the file at once. Binary mode keeps line ends and zero bytes as given.
void WriteFileBytes(const char* path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Builds the content of a slot file with nobody logged on: records numbered from 1, state 0, dated
// 1 January 2000 so that they belong to an earlier day. FreeSlots(2) gives records 1 and 2, 40
// bytes in all.
std::string FreeSlots(int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        unsigned char record[LogonSlotFile::kRecordSize];
        LogonSlotFile::EncodeRecord({i + 1, 0, 20000101, 0, 0}, record);
        bytes.append(reinterpret_cast<char*>(record), sizeof record);
    }
    return bytes;
}

// Decodes the slot file as it is on disk now, so a test sees what was really written and not what
// LogonInfo remembers. Index 0 holds slot number 1. A missing file gives an empty vector.
std::vector<LogonSlotFile::Record> StoredSlots()
{
    const std::string bytes = ReadFileBytes("Data\\LOGON");
    std::vector<LogonSlotFile::Record> records;
    // Only whole 20-byte records are decoded: with 50 bytes the loop takes offsets 0 and 20 and
    // leaves the last 10 alone.
    for (size_t at = 0; at + 20 <= bytes.size(); at += 20) {
        records.push_back(
            LogonSlotFile::DecodeRecord(reinterpret_cast<const unsigned char*>(bytes.data() + at)));
    }
    return records;
}

// Each test gets a new fixture object, so organisation data and logon state start afresh. Files
// and registry values outlive the object, which is why SetUp resets them.
class LogonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The word written here is also a part of the registry path below, which keeps these
        // tests' remembered user apart from other keys.
        WriteFileBytes("CustomKey.txt", "LogonTest\r\n");
        RegistryKey registry;
        // A successful logon is remembered for the next start. Without clearing the four values, a
        // user left by an earlier test would be offered, and the case that expects no chosen user
        // would find one.
        for (const char* name : {"User", "UserID", "Section", "SectionID"}) {
            registry.Open("Software\\Marrowick\\FERROWYN\\1.11\\LogonTest\\Vantor");
            registry.DeleteValue(name);
            registry.Close();
        }
        // An entry left in this file would count as a crashed session of this PC and change which
        // slots are freed.
        DeleteFileA("ABENDINF");
        ASSERT_TRUE(CopyDemoOrganisation("Data"));
        WriteFileBytes("Data\\LOGON", FreeSlots(4));
        // The window is never shown; it only serves as the dialog's owner. It has to exist before
        // logon_.Init receives it.
        owner_ = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_EQ(1, data_.Init("Data", 1));
        logon_.Init(owner_, "Data", &data_);
    }
    void TearDown() override { DestroyWindow(owner_); }

    // Runs the logon dialog choosing user (none when -1) with password; then lets the
    // step run (in the dialog) before OK.
    int RunLogon(int32_t user, const char* password, std::function<int(HWND)> before = nullptr)
    {
        // The lambda refers to this function's parameters. That holds because Logon is modal and
        // returns before they go out of scope.
        DialogDriver driver(IDC_VANTOR_PASSWORD, [&](HWND dialog) {
            // Stands for a pick in the selector, with the user id in lParam. It is sent, not
            // posted, so the choice has been handled before OK is pressed. With -1 nothing is sent
            // and the dialog keeps the user it opened with, if any.
            if (user != -1) SendMessageA(dialog, LogonInfo::UM_SELECTION_CHANGED, 0, user);
            SetDlgItemTextA(dialog, IDC_VANTOR_PASSWORD, password);
            // The result names the button the driver presses; 0 presses none and leaves the dialog
            // open.
            return before ? before(dialog) : IDOK;
        });
        return logon_.Logon(owner_);
    }
    // Builds the expected box text from the string resource, so the tests don't repeat the
    // wording. The suffix carries the error code line, with its own leading line feed.
    std::string Text(UINT id, const char* suffix = "")
    {
        return LoadText(GetModuleHandleA(nullptr), id) + suffix;
    }

    HWND owner_ = nullptr;
    OrgFileWin files_;
    // Built from files_, which therefore has to stay declared above it: members are constructed in
    // the order of declaration and destroyed in reverse.
    OrgData data_{files_};
    LogonInfo logon_{GetModuleHandleA(nullptr), SystemStoreFiles()};
};

TEST_F(LogonTest, DemoUserWithTheRightPasswordLogsOnAndIsRemembered)
{
    MessageBoxDriver boxes(IDOK);
    ASSERT_EQ(1, RunLogon(kUser, "user02"));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(kUser, logon_.GetUserId());
    EXPECT_EQ(110, logon_.GetSectionId());
    EXPECT_STREQ("佐々木美咲", logon_.GetUserName());
    EXPECT_STREQ("人事課", logon_.GetSectionName());
    EXPECT_STREQ("user02", logon_.GetPassword());
    const std::vector<LogonSlotFile::Record> slots = StoredSlots();
    const int own = logon_.GetSlot() - 1;  // a slot of an earlier day keeps index + 1
    // Stops the test before the index is used when no slot was taken: a slot number of 0 would
    // give index -1.
    ASSERT_GE(own, 0);
    EXPECT_EQ(1, slots[own].state);
    EXPECT_EQ(kUser, slots[own].userId);
    int32_t abend = 0;
    EXPECT_TRUE(
        PcEntries::FindOwn(PcEntries::Decode(ReadFileBytes("ABENDINF")), ThisPc::Session(), &abend))
        << "this session's entry";
    // The entry in ABENDINF stores the slot number counted from 1, not the index used for
    // StoredSlots.
    EXPECT_EQ(logon_.GetSlot(), abend);

    // The next start offers the same user; the session's end frees the slot.
    logon_.End();
    EXPECT_EQ(0, StoredSlots()[own].state);
    // This value is what GetFileAttributesA returns on failure: with its one entry gone, the file
    // itself is removed.
    EXPECT_EQ(0xFFFFFFFFu, GetFileAttributesA("ABENDINF"));
    // A second object is used so that the user can only come from what was stored, not from
    // members of the first one.
    LogonInfo next(GetModuleHandleA(nullptr), SystemStoreFiles());
    next.Init(owner_, "Data", &data_);
    // No selection is sent here. The logon can succeed only if the dialog already offers the
    // remembered user, since a logon without a user is refused.
    DialogDriver driver(IDC_VANTOR_PASSWORD, [](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_VANTOR_PASSWORD, "user02");
        return IDOK;
    });
    ASSERT_EQ(1, next.Logon(owner_));
    EXPECT_EQ(kUser, next.GetUserId());
    next.End();
}

// Stands for the main window, which answers the selector's organisation queries.
OrgData* g_org = nullptr;
// A window procedure has no parameter for the test's data, hence the global, which must be set
// before the first query arrives. lParam carries a pointer to the command block, so sender and
// receiver have to be in the same process.
LRESULT CALLBACK OrgOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MainWindowMessage::UM_ORG_COMMAND) {
        return DispatchOrgCommand(*g_org, static_cast<int>(wParam),
                                  reinterpret_cast<OrgCommandBlock*>(lParam));
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Both messages are sent, so the button's reaction is finished when this returns and the caller
// can look at the result at once. The point (2, 2) is in the button's own client coordinates.
void Click(HWND button)
{
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// The shown row of the pane bound to id, or null.
HWND RowOf(SelectorPane& pane, int32_t id, bool arrow)
{
    // Hidden rows are passed over even if their item has the wanted id. The arrow opens a section,
    // while the button picks the row itself.
    for (int i = 0; i < pane.RowCount(); ++i) {
        WndButton& button = pane.RowButton(i);
        if (IsWindowVisible(button.GetHwnd()) && button.Item().id == id) {
            return arrow ? pane.RowArrow(i).GetHwnd() : button.GetHwnd();
        }
    }
    return nullptr;
}

TEST_F(LogonTest, OrganisationButtonOpensTheSelectorWhoseUserLogsOn)
{
    RegisterTestClass("LogonTestOrgOwner", OrgOwnerProc);
    const HWND mainWindow = CreateWindowExA(0, "LogonTestOrgOwner", "", WS_POPUP, 0, 0, 10, 10,
                                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // Set before the logon opens, because the window procedure dereferences it on the first
    // organisation query.
    g_org = &data_;
    // Replaces the plain owner given in SetUp, which would leave the selector's queries
    // unanswered.
    logon_.Init(mainWindow, "Data", &data_);
    char shownName[64] = "";
    bool besideDialog = false;
    bool hiddenAfterPick = false;
    DialogDriver driver(IDC_VANTOR_PASSWORD, [&](HWND dialog) {
        SendMessageA(dialog, WM_COMMAND, IDC_VANTOR_ORGANISATION, 0);
        Vantor_SelectUser* selector = Vantor_SelectUser::Current();
        // Cancelling ends the modal loop, so a selector that failed to open shows up as failed
        // expectations below and not as a dialog waiting for input.
        if (!selector || !IsWindowVisible(selector->GetHwnd())) return IDCANCEL;
        RECT dialogRect, selectorRect;
        GetWindowRect(dialog, &dialogRect);
        GetWindowRect(selector->GetHwnd(), &selectorRect);
        // The selector may stand on either side, touching the dialog and level with its top. For a
        // dialog from x 300 to 700, its left edge is 700 or its right edge is 300.
        besideDialog =
            selectorRect.top == dialogRect.top &&
            (selectorRect.left == dialogRect.right || selectorRect.right == dialogRect.left);
        // Into 営業部 (200), then its user 高橋大輔 (10003).
        Click(RowOf(*selector->UserPane(), 200, true));
        // The row is looked up only after the section was opened, because the pane shows that
        // section's users from then on.
        Click(RowOf(*selector->UserPane(), 10003, false));
        hiddenAfterPick = !IsWindowVisible(selector->GetHwnd());
        GetDlgItemTextA(dialog, IDC_VANTOR_USER_NAME, shownName, sizeof shownName);
        SetDlgItemTextA(dialog, IDC_VANTOR_PASSWORD, "user03");
        return IDOK;
    });
    EXPECT_EQ(1, logon_.Logon(mainWindow));
    EXPECT_TRUE(besideDialog);
    EXPECT_TRUE(hiddenAfterPick);
    EXPECT_STREQ("高橋大輔", shownName);
    EXPECT_EQ(10003, logon_.GetUserId());
    EXPECT_EQ(200, logon_.GetSectionId());
    // The dialog's end takes the selector with it.
    EXPECT_EQ(nullptr, Vantor_SelectUser::Current());
    logon_.End();
    DestroyWindow(mainWindow);
    // Cleared after the window is gone, so no query can arrive while it is null.
    g_org = nullptr;
}

TEST_F(LogonTest, RefusedLogonsShowTheirBox)
{
    struct Case {
        const char* name;
        int32_t user;
        const char* password;
        UINT textId;
        const char* codeLine;
    } cases[] = {
        {"no user", -1, "user02", IDS_VANTOR_CHOOSE_USER, ""},
        {"too long", kUser, "user02345", IDS_VANTOR_PASSWORD_LENGTH, ""},
        {"wrong", kUser, "user03", IDS_VANTOR_WRONG_PASSWORD, ""},
    };
    for (const Case& c : cases) {
        // A new driver in each round starts with an empty list, so the count below covers this
        // case alone.
        MessageBoxDriver boxes(IDOK);
        EXPECT_EQ(0, RunLogon(c.user, c.password)) << c.name;
        ASSERT_EQ(1u, boxes.Boxes().size()) << c.name;
        EXPECT_EQ(Text(IDS_VANTOR_NOTICE_CAPTION), boxes.Boxes()[0].caption);
        EXPECT_EQ(Text(c.textId, c.codeLine), boxes.Boxes()[0].text) << c.name;
        EXPECT_EQ(-1, logon_.GetUserId());
        // A refused logon must give back any slot it took, or failed tries would use up the file.
        for (const LogonSlotFile::Record& slot : StoredSlots()) EXPECT_EQ(0, slot.state) << c.name;
    }
}

// Typed for real: after the refusal of a wrong password, the right one typed replaces it.
TEST_F(LogonTest, APasswordTypedAfterARefusalReplacesTheWrongOne)
{
    MessageBoxDriver boxes(IDOK);
    // The keys go to the password field itself, as the dialog's loop takes them (Enter through
    // the dialog's own key handling), not through the display's shared input, which another
    // test's window may hold.
    const auto type = [](HWND dialog, const char* password) {
        const HWND field = GetDlgItem(dialog, IDC_VANTOR_PASSWORD);
        // Going through BYTE keeps a character above 0x7F from being sign-extended in wParam: 0x8D
        // would otherwise arrive as 0xFFFFFF8D. Posting keeps the characters in order, with Enter
        // behind them.
        for (const char* c = password; *c != '\0'; ++c)
            PostMessageA(field, WM_CHAR, static_cast<BYTE>(*c), 1);
        PostMessageA(field, WM_KEYDOWN, VK_RETURN, 1);
        return 0;
    };
    bool retyped = false;
    DialogDriver driver(
        IDC_VANTOR_PASSWORD,
        [&](HWND dialog) {
            SendMessageA(dialog, LogonInfo::UM_SELECTION_CHANGED, 0, kUser);
            return type(dialog, "user03");
        },
        [&](HWND dialog) {
            // A second box means the retyped password was refused too; cancelling then lets Logon
            // return and the test fail instead of waiting.
            if (boxes.Boxes().size() > 1) return IDCANCEL;
            // With no box yet, the wrong password is still on its way; once retyped, the right one
            // is. Typing again in either state would mix the two in the field.
            if (boxes.Boxes().empty() || retyped) return 0;
            retyped = true;
            return type(dialog, "user02");
        });
    EXPECT_EQ(1, logon_.Logon(owner_));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(Text(IDS_VANTOR_WRONG_PASSWORD), boxes.Boxes()[0].text);
    EXPECT_STREQ("user02", logon_.GetPassword());
    logon_.End();
}

TEST_F(LogonTest, UserWhoLostHisSectionIsRefused)
{
    MessageBoxDriver boxes(IDOK);
    // The user's primary section becomes that of deleted users while the dialog is open.
    EXPECT_EQ(0, RunLogon(kUser, "user02", [this](HWND) {
                  // Runs after the user was selected and before OK is pressed, so the choice
                  // itself was still valid and the check made on OK has to notice the change.
                  data_.SetRelationParent(data_.FindRelation(110, kUser, 1), ORG_DELETED_SECTION);
                  return IDOK;
              }));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(Text(IDS_VANTOR_DELETED_USER, "\nErrCode:Logon/24"), boxes.Boxes()[0].text);
    for (const LogonSlotFile::Record& slot : StoredSlots()) EXPECT_EQ(0, slot.state);
}

TEST_F(LogonTest, UnusableSlotFileEndsTheLogon)
{
    // prepare changes the slot file before the dialog is started, while before runs inside the
    // dialog, after the user and password are filled in.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<int(HWND)> before;
        UINT textId;
        const char* codeLine;
    } cases[] = {
        {"missing", [] { DeleteFileA("Data\\LOGON"); }, nullptr,
         IDS_VANTOR_ORGANISATION_INIT_FAILED, "\nErrCode:Logon/1"},
        {"empty", [] { WriteFileBytes("Data\\LOGON", ""); }, nullptr,
         IDS_VANTOR_ORGANISATION_INIT_FAILED, "\nErrCode:Logon/2"},
        {"not a slot file", [] { WriteFileBytes("Data\\LOGON", std::string(300000, 'x')); },
         nullptr, IDS_VANTOR_ORGANISATION_INIT_FAILED, "\nErrCode:Logon/3"},
        {"full",
         [] {
             // One record in state 1 with today's date makes a file without a free slot. The date
             // is packed as year, month and day: 5 March 2024 becomes 2024 * 10000 + 3 * 100 + 5 =
             // 20240305.
             std::string bytes;
             unsigned char record[20];
             SYSTEMTIME now;
             GetLocalTime(&now);
             LogonSlotFile::EncodeRecord(
                 {1, 1, now.wYear * 10000 + now.wMonth * 100 + now.wDay, 0, 5}, record);
             WriteFileBytes("Data\\LOGON", std::string(reinterpret_cast<char*>(record), 20));
         },
         nullptr, IDS_VANTOR_ORGANISATION_INIT_FAILED, "\nErrCode:Logon/5"},
        // Another program's administrator ended every session while the dialog was open.
        {"slot freed", [] {},
         [](HWND) {
             WriteFileBytes("Data\\LOGON", FreeSlots(4));
             return IDOK;
         },
         IDS_VANTOR_FORCED_BY_ADMINISTRATOR, ""},
    };
    for (const Case& c : cases) {
        // Earlier cases leave the file deleted, damaged or full, so a good one is restored before
        // prepare runs.
        WriteFileBytes("Data\\LOGON", FreeSlots(4));
        c.prepare();
        MessageBoxDriver boxes(IDOK);
        EXPECT_EQ(0, RunLogon(kUser, "user02", c.before)) << c.name;
        // Guards the access to the first box. The exact count is checked last, so that an
        // unexpected second box doesn't hide the text of the first.
        ASSERT_LE(1u, boxes.Boxes().size()) << c.name;
        EXPECT_EQ(Text(c.textId, c.codeLine), boxes.Boxes()[0].text) << c.name;
        EXPECT_EQ(1u, boxes.Boxes().size()) << c.name;
    }
}

TEST_F(LogonTest, SlotFileHeldOpenByAnotherProcessIsTriedThreeTimes)
{
    // Share mode 0 makes every further open fail, also from this process, so the test can play the
    // other program itself.
    const HANDLE held = CreateFileA("Data\\LOGON", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    MessageBoxDriver boxes(IDOK);
    const DWORD start = GetTickCount();
    EXPECT_EQ(0, RunLogon(kUser, "user02"));
    // Three tries have two pauses between them, which must add up to at least 1900 ms. The
    // unsigned difference stays right even if the tick counter wraps.
    EXPECT_GE(GetTickCount() - start, 1900u);
    // Released before the assertions, as a fatal one would leave the file locked for the tests
    // that follow.
    CloseHandle(held);
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(Text(IDS_VANTOR_ORGANISATION_INIT_FAILED, "\nErrCode:Logon/1"),
              boxes.Boxes()[0].text);
}

TEST_F(LogonTest, CrashedSessionOfThisPcIsReclaimed)
{
    std::string bytes = FreeSlots(2);
    unsigned char record[20];
    // Slot 2 is marked as taken by kUser; at 20 bytes a record it belongs at offset 20.
    LogonSlotFile::EncodeRecord({2, 1, 20000101, 0, kUser}, record);
    bytes.replace(20, 20, reinterpret_cast<char*>(record), 20);
    WriteFileBytes("Data\\LOGON", bytes);
    // The length is given because the literal holds zero bytes and would otherwise end after the
    // first. The four bytes are the number 2, low byte first, naming the slot the crashed session
    // held.
    WriteFileBytes("ABENDINF", std::string("\x02\0\0\0", 4));
    MessageBoxDriver boxes(IDOK);
    ASSERT_EQ(1, RunLogon(kUser, "user02"));
    EXPECT_EQ(1, logon_.GetSlot());  // the first free slot of an earlier day
    // The new logon took slot 1, so state 0 in slot 2 comes from the reclaim and not from the
    // logon's own writing.
    EXPECT_EQ(0, StoredSlots()[1].state);
    logon_.End();
}

TEST_F(LogonTest, NewPasswordWithAHyphenIsRefusedWithItsCode)
{
    MessageBoxDriver boxes(IDOK);
    // Two drivers are active at once; each one is tied to its dialog by a control that the dialog
    // contains.
    DialogDriver change(IDC_VANTOR_NEW_PASSWORD, [](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_VANTOR_NEW_PASSWORD, "ab-cd");
        SetDlgItemTextA(dialog, IDC_VANTOR_CONFIRM_PASSWORD, "ab-cd");
        return IDOK;
    });
    // The logon dialog opens the change dialog instead of pressing OK.
    EXPECT_EQ(0, RunLogon(kUser, "user02", [](HWND dialog) {
                  // Posted, because the change dialog is modal: a send would hold this callback
                  // until that dialog had closed.
                  PostMessageA(dialog, WM_COMMAND, IDC_VANTOR_CHANGE_PASSWORD, 0);
                  return 0;
              }));
    ASSERT_LE(1u, boxes.Boxes().size());
    EXPECT_EQ(Text(IDS_VANTOR_PASSWORD_CHARACTERS, "\nErrCode:Logon/9"), boxes.Boxes()[0].text);
}

}  // namespace
