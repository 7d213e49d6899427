// Quelm.DLL in the real Vantor.exe on three PCs over one data folder: A (10002) writes a
// message to B (10003) and C (10004) and a secret one to B alone; B answers on A's screen, A
// changes the message for both receivers and deletes it on both PCs, B may not delete it, and C,
// with A and B picked in its organisation pane, never lists the secret one. The dialogs are
// driven by messages to their controls, the notices answered as boxes. One more run on two PCs
// is worked by the display's pointer and keys, as the users would (QuelmTwoPcsByHand).
#include "QuelmPc.h"

#include "foundation/protocol/OrgLibraryMessages.h"
#include "plugins/messages/model/FakeOrganisation.h"
#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/MessageStore.h"
#include "plugins/messages/model/NameCache.h"
#include "plugins/messages/model/TimeValue.h"
#include "plugins/messages/dialogs/DialogResources.h"
#include "plugins/messages/view/MessageWindowCommands.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <string>
#include <vector>

namespace {

const char kMeeting[] = "会議は三時からです";
const char kMoved[] = "会議は四時に変更します";
const char kSecret[] = "人事の件は内密に";
const char kAgreed[] = "承知しました";

// Words written into the memory of another process, for a message whose lParam points at a
// block (a selector's UM_SELECT_ENTRIES); freed with the object.
class RemoteBlock {
public:
    RemoteBlock(HWND window, const std::vector<int32_t>& words)
    {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
        const SIZE_T size = words.size() * sizeof(int32_t);
        if (process_ != nullptr)
            address_ =
                VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (address_ != nullptr &&
            !WriteProcessMemory(process_, address_, words.data(), size, nullptr)) {
            VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
            address_ = nullptr;
        }
    }
    ~RemoteBlock()
    {
        if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        if (process_ != nullptr) CloseHandle(process_);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;

    LPARAM Address() const { return reinterpret_cast<LPARAM>(address_); }

private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
};

// Returns once the window's thread has handled what was posted to it before.
void Sync(HWND window)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kTimeoutMs, &result);
}

std::string TextOf(HWND control)
{
    char text[1024] = {};
    SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_NORMAL, kTimeoutMs, nullptr);
    return text;
}

std::string Joined(const std::vector<std::string>& rows)
{
    std::string joined;
    for (const std::string& row : rows) joined += "[" + row + "]";
    return joined;
}

bool Has(const std::vector<std::string>& rows, const char* text)
{
    return std::find(rows.begin(), rows.end(), text) != rows.end();
}

// One PC's message window driven as its menu commands and keys would drive it.
struct Desk {
    QuelmPc& pc;

    // Sent, not posted: the window's thread takes messages sent from another thread before
    // its posted ones, so only a sent message keeps the test's steps in order. Sent without a
    // wait, since a sent message that times out before a busy window takes it is dropped; the
    // test then waits until the command is done or has opened a modal dialog or a box, whose
    // loop takes what is sent next.
    void Command(unsigned id)
    {
        SendNotifyMessageA(pc.window, WM_COMMAND, id, 0);
        Sync(pc.window);
    }
    // Pressed and released: the window skips its next tick while a key is down.
    void Key(WPARAM key)
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(pc.window, WM_KEYDOWN, key, 0, SMTO_NORMAL, kTimeoutMs, &result);
        SendMessageTimeoutA(pc.window, WM_KEYUP, key, 0xC0000001, SMTO_NORMAL, kTimeoutMs, &result);
    }

    // A new message to the picked entries, through dialog 4010 and its recipient selector.
    bool Write(const std::vector<int32_t>& picks, const char* text, bool urgent, bool secret)
    {
        // Right after the program's start the window may not take commands yet.
        HWND dialog = nullptr;
        for (int press = 0; press < 10 && dialog == nullptr; ++press) {
            Command(MessageWindowCommand::kNewMessage);
            dialog = WaitForDialogWith(*pc.program, IDC_QUELM_SELECTOR, 3000);
        }
        if (dialog == nullptr) {
            ADD_FAILURE() << "no dialog 4010; shown: "
                          << TextOf(pc.program->FindWindowOfClass("#32770", true));
            return false;
        }
        std::vector<int32_t> block = {2, static_cast<int32_t>(picks.size())};
        block.insert(block.end(), picks.begin(), picks.end());
        RemoteBlock remote(dialog, block);
        DWORD_PTR result = 0;
        SendMessageTimeoutA(GetDlgItem(dialog, IDC_QUELM_SELECTOR),
                            OrgLibraryMessage::UM_SELECT_ENTRIES, 0, remote.Address(), SMTO_NORMAL,
                            kTimeoutMs, &result);
        SendMessageTimeoutA(dialog, SelectorAnchorMessage::UM_SELECTION_CHANGED, 0, 0, SMTO_NORMAL,
                            kTimeoutMs, &result);
        const HWND box = GetDlgItem(dialog, IDC_QUELM_RECIPIENTS);
        EXPECT_TRUE(WaitUntil([&] {
            return SendMessageA(box, CB_GETCOUNT, 0, 0) == static_cast<LRESULT>(picks.size());
        })) << text;
        SendDlgItemMessageA(dialog, IDC_QUELM_TEXT, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        SendDlgItemMessageA(dialog, IDC_QUELM_URGENT, BM_SETCHECK, urgent, 0);
        SendDlgItemMessageA(dialog, IDC_QUELM_SECRET, BM_SETCHECK, secret, 0);
        // Right after the program's start the host holds its answers back for a moment, and
        // "送信" keeps the dialog open: pressed again, as a user would.
        bool closed = false;
        for (int press = 0; press < 10 && !closed; ++press) {
            PostMessageA(dialog, WM_COMMAND, IDC_QUELM_SEND, 0);
            closed = WaitUntil([&] { return !IsWindow(dialog); }, 2000);
        }
        Sync(pc.window);
        return closed;
    }

    // Ticks until a notice comes, answered with button; its text, or "" when none came.
    std::string Notice(int button)
    {
        for (int tick = 0; tick < 10; ++tick) {
            pc.Tick();
            VantorProcess::Box box;
            if (pc.program->AnswerBoxWith(&box, button, 2000)) return box.text;
        }
        return "";
    }

    // Ticks once and says No to the urgent notices it brings.
    void Settle()
    {
        pc.Tick();
        VantorProcess::Box box;
        while (pc.program->AnswerBoxWith(&box, IDNO, 2000)) {
        }
    }

    // The text of the selected row, opened as "メッセージ変更" opens it (the change dialog for
    // the own messages, the message's popup for the others'); an own message whose text is
    // from is changed to change. Whether a row was open (not the empty row below the last).
    bool Open(std::string* text, const char* from = nullptr, const char* change = nullptr)
    {
        Command(MessageWindowCommand::kChangeMessage);
        HWND popup = nullptr;
        HWND dialog = nullptr;
        WaitUntil(
            [&] {
                popup = pc.program->FindWindowOfClass("Pelmo_INST_RICH", true);
                dialog = pc.program->FindWindowOfClass("#32770", true);
                return popup != nullptr || dialog != nullptr;
            },
            1500);
        if (popup != nullptr) {
            *text = TextOf(FindChildOfClass(popup, "RICHEDIT"));
            PostMessageA(popup, WM_CLOSE, 0, 0);
            EXPECT_TRUE(WaitUntil([&] { return !IsWindow(popup); }));
            return true;
        }
        if (dialog == nullptr || GetDlgItem(dialog, IDC_QUELM_TEXT) == nullptr) return false;
        *text = TextOf(GetDlgItem(dialog, IDC_QUELM_TEXT));
        if (from != nullptr && *text == from) {
            SendDlgItemMessageA(dialog, IDC_QUELM_TEXT, WM_SETTEXT, 0,
                                reinterpret_cast<LPARAM>(change));
            PostMessageA(dialog, WM_COMMAND, IDC_QUELM_SEND, 0);
        } else {
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
        Sync(pc.window);
        return true;
    }

    // The text of every row, from the first down, each opened as Open does. With change, the
    // row whose text is from is changed to that text instead.
    std::vector<std::string> Rows(const char* from = nullptr, const char* change = nullptr)
    {
        std::vector<std::string> rows;
        Key(VK_HOME);
        std::string text;
        for (int row = 0; row < 10; ++row) {
            if (!Open(&text, from, change)) break;
            rows.push_back(text);
            Key(VK_DOWN);
        }
        return rows;
    }

    // Selects the row with the text and deletes its message as "メッセージ削除" does; the box
    // that comes, answered with button.
    std::string Delete(const char* text, int button)
    {
        const std::vector<std::string> rows = Rows();
        const auto at = std::find(rows.begin(), rows.end(), text);
        if (at == rows.end()) return "no row " + std::string(text);
        Key(VK_HOME);
        for (auto row = rows.begin(); row != at; ++row) Key(VK_DOWN);
        Command(MessageWindowCommand::kDeleteMessage);
        VantorProcess::Box box;
        if (!pc.program->AnswerBoxWith(&box, button, kTimeoutMs)) return "no box";
        Sync(pc.window);
        return box.text;
    }
};

// A user's writes from a PC of his own beside the tested ones: entries stored into the data
// folder through the real data service, as his program stores them.
class OtherPc {
public:
    OtherPc(int32_t user, const std::string& dataFolder)
        : user_(user),
          service_(user, 18, dataFolder),
          link_(service_),
          organisation_(FakeOrganisation::Demo()),
          queries_(organisation_),
          names_(queries_),
          store_(link_, names_, user, 0, kVersion, nullptr)
    {
    }

    // A message to the receiver, answered by him at replyTime unless that is 0; the entry as
    // stored (with its key) in stored. Whether both parts were written.
    bool Write(int32_t receiver, const std::string& text, int32_t replyTime, MessageRecord* stored)
    {
        stored->SetSenderId(user_);
        stored->SetReceiverId(receiver);
        stored->SetKind(MessageRecord::kKindMessage);
        stored->SetSentTime(TimeValue(static_cast<int32_t>(std::time(nullptr))));
        stored->SetSendTick(++sendings_);
        stored->SetWriteTime(TimeValue(static_cast<int32_t>(std::time(nullptr))));
        stored->SetText(text.c_str());
        stored->SetSubject("");
        int32_t key[3] = {};
        if (store_.Write(*stored, MessageStore::kMessagePart, 0, key) != 0) return false;
        stored->SetMessageKey1(key[0]);
        stored->SetMessageKey2(key[1]);
        stored->SetMessageKey3(key[2]);
        if (replyTime == 0) return true;
        stored->SetAnswer(1);
        stored->SetAnsweredBy(receiver);
        stored->SetReplyTime(TimeValue(replyTime));
        stored->SetReplyText("了解");
        stored->SetReplySubject("");
        return store_.Write(*stored, MessageStore::kAnswerPart, 0) == 0;
    }

    // The entry's message deleted; the data service's answer (0 deleted).
    int Delete(const MessageRecord& entry)
    {
        return store_.Write(entry, MessageStore::kMessagePart, 2);
    }

private:
    int32_t user_;
    ServiceDataSender service_;
    DataServiceLink link_;
    FakeOrganisation organisation_;
    HostQueries queries_;
    NameCache names_;
    MessageStore store_;
    int32_t sendings_ = 0;
};

// Ticks until the list holds that many rows; whether it did.
bool TickUntilRows(QuelmPc& pc, int rows)
{
    for (int tick = 0; tick < 20; ++tick) {
        pc.Tick();
        pc.Settle();
        if (pc.Bar().nMax == rows) return true;
    }
    return false;
}

TEST(QuelmTwoPcs, MessagesGoBetweenPcsAndASecretOneStaysBetweenItsTwoUsers)
{
    QuelmPc a("quelm_two_pc_a");
    ASSERT_TRUE(a.window);
    const std::string data = a.folder.Path() + "\\Data";
    WaitForNextSecond();
    QuelmPc b("quelm_two_pc_b", 10003, "user03", data);
    ASSERT_TRUE(b.window);
    WaitForNextSecond();
    QuelmPc c("quelm_two_pc_c", 10004, "user04", data, false);
    const Entries picks = {{"Organization", Int32s({10002, 10003})}};
    c.Settings(&picks);
    c.Start();
    ASSERT_TRUE(c.window);
    Desk deskA{a}, deskB{b}, deskC{c};

    ASSERT_TRUE(deskA.Write({10003, 10004}, kMeeting, true, false));
    ASSERT_TRUE(deskA.Write({10003}, kSecret, false, true));

    // B's urgent notice; its Yes opens the answer dialog over the message's popup.
    const std::string urgent = deskB.Notice(IDYES);
    EXPECT_NE(std::string::npos, urgent.find(kMeeting)) << urgent;
    const HWND answer = WaitForDialogWith(*b.program, IDC_QUELM_REPLY_TEXT);
    ASSERT_TRUE(answer) << "dialog 4007";
    SendDlgItemMessageA(answer, IDC_QUELM_REPLY_TEXT, WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>(kAgreed));
    SendDlgItemMessageA(answer, IDC_QUELM_URGENT, BM_SETCHECK, BST_CHECKED, 0);
    PostMessageA(answer, WM_COMMAND, IDC_QUELM_ANSWER_YES, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(answer); }));

    // The urgent answer's notice on A names the answerer and quotes him.
    const std::string arrived = deskA.Notice(IDOK);
    EXPECT_NE(std::string::npos, arrived.find("高橋大輔")) << arrived;
    EXPECT_NE(std::string::npos, arrived.find(kAgreed)) << arrived;

    deskB.Settle();
    deskC.Settle();
    const std::vector<std::string> rowsB = deskB.Rows();
    EXPECT_TRUE(Has(rowsB, kMeeting) && Has(rowsB, kSecret)) << Joined(rowsB);
    const std::vector<std::string> rowsC = deskC.Rows();
    EXPECT_TRUE(Has(rowsC, kMeeting)) << Joined(rowsC);
    EXPECT_FALSE(Has(rowsC, kSecret)) << "C picks both users, yet never lists their secret";

    // B may not delete A's message.
    EXPECT_NE(std::string::npos,
              deskB.Delete(kMeeting, IDOK).find("自分以外のメッセージの削除はできません。"));

    // A's change reaches both receivers.
    const std::vector<std::string> rowsA = deskA.Rows();
    EXPECT_EQ(2, std::count(rowsA.begin(), rowsA.end(), std::string(kMeeting)))
        << "one entry a receiver " << Joined(rowsA);
    deskA.Rows(kMeeting, kMoved);
    const std::vector<std::string> changedA = deskA.Rows();
    EXPECT_EQ(2, std::count(changedA.begin(), changedA.end(), std::string(kMoved)));
    for (Desk* desk : {&deskB, &deskC}) {
        desk->Settle();
        const std::vector<std::string> rows = desk->Rows();
        EXPECT_TRUE(Has(rows, kMoved)) << desk->pc.user << Joined(rows);
        EXPECT_FALSE(Has(rows, kMeeting)) << desk->pc.user << Joined(rows);
        EXPECT_FALSE(desk->pc.user == 10004 && Has(rows, kSecret));
    }

    // A deletes it: every entry of the sending goes, on every PC.
    EXPECT_NE(std::string::npos, deskA.Delete(kMoved, IDOK).find(kMoved));
    EXPECT_EQ(std::vector<std::string>{kSecret}, deskA.Rows());
    deskB.Settle();
    EXPECT_EQ(std::vector<std::string>{kSecret}, deskB.Rows());
    deskC.Settle();
    EXPECT_TRUE(deskC.Rows().empty());

    c.Close();
    b.Close();
    a.Close();
}

// Answers given on another PC 3 and 20 days ago: the period chosen in dialog 4003 shows the
// messages answered within it and every one not answered yet.
TEST(QuelmTwoPcs, TheDisplayPeriodShowsTheMessagesAnsweredWithinIt)
{
    QuelmPc a("quelm_period_a");
    ASSERT_TRUE(a.window);
    const int32_t now = static_cast<int32_t>(std::time(nullptr));
    const int32_t kDay = 24 * 60 * 60;
    OtherPc other(10003, a.dataFolder);
    MessageRecord waiting, recent, old;
    ASSERT_TRUE(other.Write(kUser, "返答待ち", 0, &waiting));
    ASSERT_TRUE(other.Write(kUser, "三日前に返答", now - 3 * kDay, &recent));
    ASSERT_TRUE(other.Write(kUser, "二十日前に返答", now - 20 * kDay, &old));
    EXPECT_TRUE(TickUntilRows(a, 2)) << "a week and a day at first: " << a.Bar().nMax;

    Desk desk{a};
    const struct {
        int choice;  // the period's line in the dialog
        std::vector<std::string> shown;
    } periods[] = {
        {9, {"返答待ち", "三日前に返答", "二十日前に返答"}},  // three weeks
        {1, {"返答待ち"}},                                    // a day
    };
    for (const auto& period : periods) {
        desk.Command(MessageWindowCommand::kReplyDeadline);
        const HWND dialog = WaitForDialogWith(*a.program, IDC_QUELM_PERIOD);
        ASSERT_TRUE(dialog) << "dialog 4003";
        SendDlgItemMessageA(dialog, IDC_QUELM_PERIOD, CB_SETCURSEL, period.choice, 0);
        PostMessageA(dialog, WM_COMMAND, IDC_QUELM_SEND, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
        Sync(a.window);
        std::vector<std::string> rows = desk.Rows();
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> shown = period.shown;
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, rows) << period.choice << Joined(rows);
    }
    a.Close();
}

// A change of a sending that A's user deleted meanwhile on another PC: notice 274, and the
// list starts again at its top, scrolled up with its first row selected.
TEST(QuelmTwoPcs, AChangeOfASendingDeletedMeanwhileStartsTheListAtItsTop)
{
    QuelmPc a("quelm_gone_a");
    ASSERT_TRUE(a.window);
    OtherPc other(kUser, a.dataFolder);
    const int kRows = 30;
    std::vector<MessageRecord> sent(kRows);
    for (int i = 0; i < kRows; ++i)
        ASSERT_TRUE(other.Write(10003, "連絡" + std::to_string(i), 0, &sent[i]));
    ASSERT_TRUE(TickUntilRows(a, kRows)) << a.Bar().nMax;
    Desk desk{a};
    desk.Key(VK_HOME);
    std::string first;
    ASSERT_TRUE(desk.Open(&first));

    // The last row, with the view on the last page.
    desk.Key(VK_END);
    desk.Key(VK_UP);
    Sync(a.window);
    ASSERT_GT(a.Bar().nPos, 0) << "the rows do not fit";
    desk.Command(MessageWindowCommand::kChangeMessage);
    const HWND dialog = WaitForDialogWith(*a.program, IDC_QUELM_TEXT);
    ASSERT_TRUE(dialog) << "dialog 4011";
    const std::string text = TextOf(GetDlgItem(dialog, IDC_QUELM_TEXT));
    const auto gone = std::find_if(sent.begin(), sent.end(), [&](const MessageRecord& entry) {
        return text == entry.GetText();
    });
    ASSERT_NE(sent.end(), gone) << text;
    ASSERT_EQ(0, other.Delete(*gone));
    SendDlgItemMessageA(dialog, IDC_QUELM_TEXT, WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>("変更した連絡"));
    PostMessageA(dialog, WM_COMMAND, IDC_QUELM_SEND, 0);
    VantorProcess::Box box;
    ASSERT_TRUE(a.program->AnswerBox(&box, kTimeoutMs));
    EXPECT_EQ("すでにメッセージが削除されています。", box.text);
    Sync(a.window);

    EXPECT_EQ(kRows - 1, a.Bar().nMax);
    EXPECT_EQ(0, a.Bar().nPos) << "scrolled to the top";
    std::string selected;
    ASSERT_TRUE(desk.Open(&selected));
    EXPECT_EQ(first, selected) << "the first row selected";
    a.Close();
}

// A message from a user taken out of the organisation chart since (his user entry kept, his
// place in a section gone) still lists on its receiver's PC, but cannot be answered.
TEST(QuelmTwoPcs, AMessageOfARemovedSenderCannotBeAnswered)
{
    const char kFarewell[] = "本日で退職します";
    QuelmPc leaver("quelm_removed_sender", 10009, "user09", "");
    ASSERT_TRUE(leaver.window);
    Desk desk{leaver};
    ASSERT_TRUE(desk.Write({kUser}, kFarewell, false, false));
    leaver.Close();
    const std::string relations = leaver.folder.ReadFile("Data\\RELATION10");
    const std::string place = "310,10009,0\r\n";
    const size_t at = relations.find(place);
    ASSERT_NE(std::string::npos, at);
    leaver.folder.WriteFile("Data\\RELATION10",
                            relations.substr(0, at) + relations.substr(at + place.size()));

    WaitForNextSecond();
    QuelmPc a("quelm_removed_sender_a", kUser, "user02", leaver.dataFolder);
    ASSERT_TRUE(a.window);
    Desk deskA{a};
    EXPECT_EQ(std::vector<std::string>{kFarewell}, deskA.Rows());
    deskA.Key(VK_HOME);
    deskA.Command(MessageWindowCommand::kReply);
    VantorProcess::Box box;
    ASSERT_TRUE(a.program->AnswerBox(&box, kTimeoutMs))
        << (a.program->FindDialogWith(IDC_QUELM_REPLY_TEXT) ? "the answer dialog came instead"
                                                            : "no answer dialog either");
    EXPECT_EQ("組織図から削除されたユーザーのメッセージなので、返答できません。", box.text);
    EXPECT_FALSE(WaitForDialogWith(*a.program, IDC_QUELM_REPLY_TEXT, 1000)) << "no answer dialog";
    a.Close();
}

void ClickOn(HWND window)
{
    ClickAt(CentreOf(window));
    Pump(150);
}

bool HasFocus(HWND control)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(control, nullptr), &info) &&
           info.hwndFocus == control;
}

// Clicked until it has the keyboard's focus.
bool ClickIntoField(HWND control)
{
    for (int click = 0; click < 3; ++click) {
        ClickOn(control);
        if (HasFocus(control)) return true;
    }
    return false;
}

// Lower-case letters, digits and spaces typed on the keyboard.
void Type(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        Key(*c == ' ' ? VK_SPACE : static_cast<WORD>(std::toupper(static_cast<unsigned char>(*c))));
        Pump(50);
    }
    Pump(200);
}

// The visible windows of a class among a window's descendants, top first.
std::vector<HWND> VisibleOfClass(HWND parent, const char* className)
{
    struct Found {
        const char* className;
        std::vector<HWND> windows;
    } found = {className, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM lParam) -> BOOL {
            Found& f = *reinterpret_cast<Found*>(lParam);
            char name[64] = {};
            GetClassNameA(child, name, sizeof name);
            if (IsWindowVisible(child) && std::string(name) == f.className)
                f.windows.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    std::sort(found.windows.begin(), found.windows.end(),
              [](HWND x, HWND y) { return CentreOf(x).y < CentreOf(y).y; });
    return found.windows;
}

// The arrow button on a row of a selector pane, or null.
HWND ArrowOf(HWND pane, HWND row)
{
    RECT place = {};
    GetWindowRect(row, &place);
    for (HWND arrow : VisibleOfClass(pane, "ArrowButton")) {
        const POINT centre = CentreOf(arrow);
        if (centre.y >= place.top && centre.y < place.bottom) return arrow;
    }
    return nullptr;
}

// A box of the program (a notice or a question), once it shows; or null.
HWND WaitForBox(const VantorProcess& program, DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            const HWND box = program.FindWindowOfClass("#32770", true);
            if (box != nullptr && GetDlgItem(box, 0xFFFF) != nullptr) found = box;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// Ticks until a box comes; null when none came.
HWND TickUntilBox(QuelmPc& pc)
{
    for (int tick = 0; tick < 10; ++tick) {
        pc.Tick();
        if (const HWND box = WaitForBox(*pc.program, 2000)) return box;
    }
    return nullptr;
}

// The pixels of a colour in the list, the PC's window brought to the front first.
int ListPixels(QuelmPc& pc, COLORREF colour)
{
    pc.Raise();
    RECT list = {};
    GetClientRect(pc.window, &list);
    list.top = 24;
    return CountColour(pc.window, list, colour);
}

// Ticks until the list shows the colour or not; whether it did.
bool TickUntilPixels(QuelmPc& pc, COLORREF colour, bool shown)
{
    for (int tick = 0; tick < 10; ++tick) {
        if ((ListPixels(pc, colour) > 0) == shown) return true;
        pc.Tick();
    }
    return false;
}

const COLORREF kAnsweredGreen = RGB(0, 128, 0);
const COLORREF kStampYes = RGB(0xDC, 0x28, 0x28);

// A writes with the right button, the keys and the recipient selector's rows: to B's user and to
// a section of two users. B's urgent notice opens the popup and the answer dialog, where B
// answers; the answer reaches A with its notice and stamp. B then deletes his answer, and A's
// row loses its stamp.
TEST(QuelmTwoPcsByHand, AMessageWrittenAndAnsweredByHandReachesBothPcs)
{
    const char kText[] = "meeting at three";
    const char kAnswer[] = "ok";
    QuelmPc a("quelm_hand_a");
    ASSERT_TRUE(a.window);
    WaitForNextSecond();
    QuelmPc b("quelm_hand_b", 10003, "user03", a.folder.Path() + "\\Data");
    ASSERT_TRUE(b.window);
    // The start's picture closing would take the focus from what the test works on.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return !a.program->FindWindowOfClass("FWDesktop", true) &&
                   !b.program->FindWindowOfClass("FWDesktop", true);
        },
        30000));

    // The right button below A's rows, "メッセージ作成" with the keys. Right after the start
    // the window may not take commands yet.
    ASSERT_TRUE(a.Raise());
    RECT client = {};
    GetClientRect(a.window, &client);
    POINT below = {client.right / 2, client.bottom - 12};
    ClientToScreen(a.window, &below);
    HWND dialog = nullptr;
    for (int tries = 0; tries < 10 && dialog == nullptr; ++tries) {
        ClickAt(below, true);
        if (!WaitUntil([&] { return a.program->FindWindowOfClass("#32768", true) != nullptr; },
                       3000))
            continue;
        Key(VK_DOWN);
        Key(VK_RETURN);
        dialog = WaitForDialogWith(*a.program, IDC_QUELM_SELECTOR, 3000);
    }
    ASSERT_TRUE(dialog) << "dialog 4010";
    ASSERT_TRUE(TakeForeground(dialog));

    // The text and "緊急" first: two picks drop the recipient list, which the next click
    // only closes.
    const HWND text = GetDlgItem(dialog, IDC_QUELM_TEXT);
    ASSERT_TRUE(ClickIntoField(text));
    Type(kText);
    EXPECT_EQ(kText, TextOf(text));
    ClickOn(GetDlgItem(dialog, IDC_QUELM_URGENT));
    EXPECT_EQ(BST_CHECKED, SendDlgItemMessageA(dialog, IDC_QUELM_URGENT, BM_GETCHECK, 0, 0));

    // The root's sections 総務部, 営業部 and 開発部; 営業部 opened by its arrow lists its user
    // 高橋大輔, then 東京営業課 and 大阪営業課 (two users).
    const HWND selector = GetDlgItem(dialog, IDC_QUELM_SELECTOR);
    const HWND path = FindWindowExA(selector, nullptr, "Lunnet_AddressSectionWnd", nullptr);
    const HWND list = FindWindowExA(selector, nullptr, "Lunnet_AddressUserWnd", nullptr);
    ASSERT_TRUE(path && list);
    std::vector<HWND> rows = VisibleOfClass(list, "WndButton");
    ASSERT_EQ(3u, rows.size());
    const HWND arrow = ArrowOf(list, rows[1]);
    ASSERT_TRUE(arrow) << "営業部's arrow";
    ClickOn(arrow);
    ASSERT_TRUE(WaitUntil([&] { return VisibleOfClass(path, "WndButton").size() == 2; }))
        << "営業部 opened below the root";
    rows = VisibleOfClass(list, "WndButton");
    ASSERT_EQ(3u, rows.size());
    ClickOn(rows[0]);
    ClickOn(rows[2]);
    const HWND recipients = GetDlgItem(dialog, IDC_QUELM_RECIPIENTS);
    EXPECT_TRUE(WaitUntil([&] { return SendMessageA(recipients, CB_GETCOUNT, 0, 0) == 2; }))
        << "the user and the section in the recipient box";

    // Right after the start the host holds its answers back for a moment, and "送信" keeps
    // the dialog open: clicked again, as a user would.
    bool sent = false;
    for (int press = 0; press < 10 && !sent && IsWindow(dialog); ++press) {
        ClickOn(GetDlgItem(dialog, IDC_QUELM_SEND));
        sent = WaitUntil([&] { return !IsWindow(dialog); }, 2000);
    }
    ASSERT_TRUE(sent) << "送信 closes the dialog";
    EXPECT_TRUE(WaitUntil([&] { return a.Bar().nMax == 3; }))
        << a.Bar().nMax << ": one entry for B's user and one for each user of the section";

    // B's next tick lists it once and brings its urgent notice; Yes opens the popup and the
    // answer dialog.
    ASSERT_TRUE(b.Raise());
    const HWND notice = TickUntilBox(b);
    ASSERT_TRUE(notice) << "the urgent notice";
    EXPECT_NE(std::string::npos, TextOf(GetDlgItem(notice, 0xFFFF)).find(kText));
    EXPECT_TRUE(TakeForeground(notice));
    ClickOn(GetDlgItem(notice, IDYES));
    const HWND answer = WaitForDialogWith(*b.program, IDC_QUELM_REPLY_TEXT);
    ASSERT_TRUE(answer) << "dialog 4007";
    EXPECT_TRUE(b.program->FindWindowOfClass("Pelmo_INST_RICH", true)) << "the message's popup";
    ASSERT_TRUE(TakeForeground(answer));
    ASSERT_TRUE(ClickIntoField(GetDlgItem(answer, IDC_QUELM_REPLY_TEXT)));
    Key(VK_END);
    Type(kAnswer);
    ClickOn(GetDlgItem(answer, IDC_QUELM_URGENT));
    ClickOn(GetDlgItem(answer, IDC_QUELM_ANSWER_YES));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(answer); })) << "○ closes the dialog";
    EXPECT_TRUE(WaitUntil([&] { return b.Bar().nMax == 1; }))
        << b.Bar().nMax << ": B lists it once";
    EXPECT_TRUE(WaitUntil([&] { return ListPixels(b, kAnsweredGreen) > 0; }))
        << "answered: B's row turns green";

    // A's next tick: the urgent answer's notice names B's user and quotes him, closed with
    // the Enter key, and the row shows the answer's stamp.
    ASSERT_TRUE(a.Raise());
    const HWND arrived = TickUntilBox(a);
    ASSERT_TRUE(arrived) << "the answer's notice";
    const std::string said = TextOf(GetDlgItem(arrived, 0xFFFF));
    EXPECT_NE(std::string::npos, said.find("高橋大輔")) << said;
    EXPECT_NE(std::string::npos, said.find(kAnswer)) << said;
    EXPECT_TRUE(TakeForeground(arrived));
    Key(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(arrived); })) << "Enter closes the notice";
    EXPECT_TRUE(TickUntilPixels(a, kStampYes, true)) << "the answer's stamp on A";

    // B deletes his answer by the right button's "返答削除" on the answer half of his row,
    // and confirms it: his row is red again, and A's loses its stamp on its next tick.
    ASSERT_TRUE(b.Raise());
    RECT header = {};
    GetClientRect(FindWindowExA(b.window, nullptr, "Quelm_HeaderControl", nullptr), &header);
    GetClientRect(b.window, &client);
    POINT answerHalf = {client.right - 60, header.bottom + 10};
    ClientToScreen(b.window, &answerHalf);
    ClickAt(answerHalf, true);
    ASSERT_TRUE(WaitUntil([&] { return b.program->FindWindowOfClass("#32768", true) != nullptr; }))
        << "the right-button menu";
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    const HWND ask = WaitForBox(*b.program, kTimeoutMs);
    ASSERT_TRUE(ask) << "the deletion's question";
    EXPECT_NE(std::string::npos, TextOf(GetDlgItem(ask, 0xFFFF)).find(kAnswer));
    EXPECT_TRUE(TakeForeground(ask));
    ClickOn(GetDlgItem(ask, IDOK));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(ask); }));
    EXPECT_TRUE(WaitUntil([&] { return ListPixels(b, kRed) > 0; }, 5000)) << "B's row red again";
    EXPECT_EQ(0, ListPixels(b, kAnsweredGreen));
    EXPECT_TRUE(TickUntilPixels(a, kStampYes, false)) << "A's row without the stamp";
    EXPECT_EQ(3, a.Bar().nMax);

    b.Close();
    a.Close();
}

}  // namespace
