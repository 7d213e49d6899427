// Quelm.DLL in the real Vantor.exe on three PCs over one data folder: A (10002) writes a
// message to B (10003) and C (10004) and a secret one to B alone; B answers on A's screen, A
// changes the message for both receivers and deletes it on both PCs, B may not delete it, and C,
// with A and B picked in its organisation pane, never lists the secret one. The dialogs are
// driven by messages to their controls, the notices answered as boxes.
#include "QuelmPc.h"

#include "foundation/protocol/OrgLibraryMessages.h"
#include "plugins/messages/dialogs/DialogResources.h"
#include "plugins/messages/view/MessageWindowCommands.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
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
    // its posted ones, so only a sent message keeps the test's steps in order. A command that
    // opens a modal dialog or a box is left running after a moment.
    void Command(unsigned id)
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(pc.window, WM_COMMAND, id, 0, SMTO_NORMAL, 500, &result);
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

    // The text of every row, from the first down: each row opened as "メッセージ変更" opens it
    // (the change dialog for the own messages, the message's popup for the others'). With
    // change, the row whose text is from is changed to that text instead.
    std::vector<std::string> Rows(const char* from = nullptr, const char* change = nullptr)
    {
        std::vector<std::string> rows;
        Key(VK_HOME);
        for (int row = 0; row < 10; ++row) {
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
                rows.push_back(TextOf(FindChildOfClass(popup, "RICHEDIT")));
                PostMessageA(popup, WM_CLOSE, 0, 0);
                EXPECT_TRUE(WaitUntil([&] { return !IsWindow(popup); }));
            } else if (dialog != nullptr && GetDlgItem(dialog, IDC_QUELM_TEXT) != nullptr) {
                rows.push_back(TextOf(GetDlgItem(dialog, IDC_QUELM_TEXT)));
                if (from != nullptr && rows.back() == from) {
                    SendDlgItemMessageA(dialog, IDC_QUELM_TEXT, WM_SETTEXT, 0,
                                        reinterpret_cast<LPARAM>(change));
                    PostMessageA(dialog, WM_COMMAND, IDC_QUELM_SEND, 0);
                } else {
                    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                }
                EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
                Sync(pc.window);
            } else {
                break;  // the empty row below the last
            }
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
    ASSERT_TRUE(a.program->AnswerBox(&box, kTimeoutMs));
    EXPECT_EQ("組織図から削除されたユーザーのメッセージなので、返答できません。", box.text);
    EXPECT_FALSE(WaitForDialogWith(*a.program, IDC_QUELM_REPLY_TEXT, 1000)) << "no answer dialog";
    a.Close();
}

}  // namespace
