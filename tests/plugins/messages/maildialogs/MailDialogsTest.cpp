// The mail dialogs in-process, driven through their controls: a new mail filled into its
// record with addresses, subject, body and dropped files; address errors keeping the dialog
// with the caret at the fault (CR and LF among them), an empty subject and an empty body asked
// about first (No keeps the dialog at the field); a forward cut to the edit's limit with its
// notice; an address picked from the address book; the answer's text from its
// fixed answer and signature; Japanese typed into the bodies stored as typed; attachments
// removed in the view and returned with OK, listed in the mail's order and scrolled by the
// list's arrow; and the host's timers held while each dialog is up.
#include "plugins/messages/maildialogs/MailDialogContext.h"
#include "plugins/messages/maildialogs/MailViewContext.h"
#include "plugins/messages/maildialogs/ReplyMailDialogContext.h"

#include "foundation/MessageBoxSeam.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/messages/model/AddressEntry.h"
#include "plugins/messages/model/AttachedFile.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/maildialogs/MailDialogMessages.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"
#include "ShellDrop.h"
#include "support/BoxRecorder.h"
#include "support/DcPixels.h"
#include "support/DialogDriver.h"
#include "support/PointerInput.h"
#include "support/TestWindow.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

const int32_t kUser = 10002;
std::vector<LPARAM> g_timers;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == MainWindowMessage::UM_TIMERS_ENABLE) {
        g_timers.push_back(lParam);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

std::string Text(HWND dialog, int id)
{
    char text[40000] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

DWORD Caret(HWND dialog, int id)
{
    DWORD start = 0;
    SendDlgItemMessageA(dialog, id, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return start;
}

std::string FileBytes(const AttachedFile* file)
{
    return std::string(reinterpret_cast<const char*>(file->GetData()),
                       static_cast<size_t>(file->GetSize()));
}

// Drops the files on the body edit as the shell does, and lets the dialog take the drop.
void DropOnBody(HWND dialog, const std::vector<std::string>& paths)
{
    SendDlgItemMessageA(dialog, IDC_MAIL_BODY, WM_DROPFILES,
                        reinterpret_cast<WPARAM>(ShellDrop(paths)), 0);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

void Attach(MessageRecord& record, bool answer, const char* name, const std::string& bytes)
{
    auto* file = new AttachedFile(name, static_cast<int32_t>(bytes.size()),
                                  reinterpret_cast<const uint8_t*>(bytes.data()));
    if (answer) {
        record.AddReplyAttachment(file);
    } else {
        record.AddAttachment(file);
    }
}

class MailDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OleInitialize(nullptr);
        RegisterTestClass("MailDialogsHost", HostProc);
        host_ = CreateWindowExA(0, "MailDialogsHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                0, 300, 200, nullptr, nullptr, Instance(), nullptr);
        g_timers.clear();
        SetMessageBoxHandler(RecordBox);
        RecordedBoxes().clear();
    }
    void TearDown() override
    {
        SetMessageBoxHandler(nullptr);
        DestroyWindow(host_);
    }
    static HINSTANCE Instance() { return GetModuleHandleA(nullptr); }
    std::string File(const std::string& name, const std::string& bytes)
    {
        std::ofstream(name, std::ios::binary) << bytes;
        char full[MAX_PATH] = {};
        GetFullPathNameA(name.c_str(), sizeof full, full, nullptr);
        return full;
    }

    enum Dialog { kReading, kForwarding, kAnswering };

    // Each mail dialog shown with an attachment list of the named files of a byte each: the
    // read and forwarded mails carry them, the answer (which starts without) gets them dropped
    // onto its list. look(dialog, shown) reads the dialog before it closes.
    void ShowEachWithFiles(const std::vector<std::string>& names,
                           const std::function<void(Dialog, HWND)>& look)
    {
        std::vector<std::string> paths;
        for (const std::string& name : names) paths.push_back(File(name, "x"));
        for (Dialog shown : {kReading, kForwarding, kAnswering}) {
            SCOPED_TRACE(shown);
            MessageRecord record;
            record.SetSenderAddress("sender@example.jp");
            record.SetSubject("添付");
            if (shown != kAnswering)
                for (const std::string& name : names) Attach(record, false, name.c_str(), "x");
            DialogDriver driver(IDC_MAIL_SUBJECT, [&](HWND dialog) {
                if (shown == kAnswering) {
                    SendDlgItemMessageA(dialog, IDC_MAIL_ATTACHMENTS, WM_DROPFILES,
                                        reinterpret_cast<WPARAM>(ShellDrop(paths)), 0);
                    MSG msg;
                    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
                }
                look(shown, dialog);
                return shown == kReading ? IDOK : IDCANCEL;
            });
            if (shown == kReading) {
                MailViewContext context(Instance(), host_, nullptr, record,
                                        MailViewContext::kMessagePart);
                EXPECT_EQ(1, context.Run());
            } else if (shown == kForwarding) {
                MailDialogContext context(Instance(), host_, nullptr, kUser, 24, record, "",
                                          MailDialogContext::kForwardMessage);
                EXPECT_EQ(2, context.Run());
            } else {
                ReplyMailDialogContext context(Instance(), host_, nullptr, record, "了解", "不可",
                                               "");
                EXPECT_EQ(2, context.Run());
            }
        }
    }

    HWND host_ = nullptr;
};

TEST_F(MailDialogsTest, ANewMailFillsItsRecordWithAddressesTextsAndDroppedFiles)
{
    MessageRecord record;
    const std::string first = File("one.txt", "first file");
    const std::string second = File("two.bin", std::string("\0\xFF\x01", 3));
    std::string shownBody;
    DialogDriver driver(IDC_MAIL_SEND, [&](HWND dialog) {
        shownBody = Text(dialog, IDC_MAIL_BODY);
        SetDlgItemTextA(dialog, IDC_MAIL_TO, "alice@example.jp;bob@example.jp");
        SetDlgItemTextA(dialog, IDC_MAIL_CC, "carol@example.jp");
        SetDlgItemTextA(dialog, IDC_MAIL_SUBJECT, "会議の件");
        SetDlgItemTextA(dialog, IDC_MAIL_BODY, "本文です。\r\n--\r\n署名");
        DropOnBody(dialog, {first, second});
        return IDC_MAIL_SEND;
    });
    {
        MailDialogContext context(Instance(), host_, nullptr, kUser, 24, record, "--\r\n署名",
                                  MailDialogContext::kNewMail);
        ASSERT_EQ(1, context.Run());
        ASSERT_EQ(3u, context.Addresses().size());
        EXPECT_EQ("carol@example.jp", context.Addresses()[2].address);
        EXPECT_EQ(ListedAddress::kCc, context.Addresses()[2].kind);
        EXPECT_EQ(24, context.BookView());
    }
    EXPECT_EQ((std::vector<LPARAM>{0, 1}), g_timers);
    EXPECT_EQ("--\r\n署名", shownBody);
    EXPECT_EQ(1, record.GetKind());
    ASSERT_EQ(2, record.GetToCount());
    EXPECT_STREQ("bob@example.jp", record.GetTo(1)->address);
    ASSERT_EQ(1, record.GetCcCount());
    EXPECT_STREQ("会議の件", record.GetSubject());
    EXPECT_STREQ("本文です。\r\n--\r\n署名", record.GetText());
    EXPECT_NE(0, record.GetSentTime().GetValue());
    ASSERT_EQ(2, record.GetAttachmentCount());
    EXPECT_STREQ("one.txt", record.GetAttachment(0)->GetName());
    EXPECT_EQ("first file", FileBytes(record.GetAttachment(0)));
    EXPECT_EQ(std::string("\0\xFF\x01", 3), FileBytes(record.GetAttachment(1)));
}

TEST_F(MailDialogsTest, AddressErrorsKeepTheDialogWithTheCaretAtTheFault)
{
    struct Case {
        const char* to;
        const char* cc;
        int field;
        DWORD caret;
    };
    const Case cases[] = {
        {"a@b;  c@d", "", IDC_MAIL_TO, 4},  // the blank after the separator
        {"@a", "", IDC_MAIL_TO, 0},        {"a@", "", IDC_MAIL_TO, 1},
        {"a@@b", "", IDC_MAIL_TO, 2},      {"a@;b", "", IDC_MAIL_TO, 1},
        {"a@b\tc", "", IDC_MAIL_TO, 3},    {"a<x@b", "", IDC_MAIL_TO, 1},
        {"a@b\rc", "", IDC_MAIL_TO, 3},    {"ok@b", "a\n@b", IDC_MAIL_CC, 1},
        {"ok@b", "c@d;x", IDC_MAIL_CC, 5}, {"", "", IDC_MAIL_TO, 0},
    };
    MessageRecord record;
    std::vector<std::string> faults;
    DialogDriver driver(IDC_MAIL_SEND, [&](HWND dialog) {
        for (const Case& c : cases) {
            SetDlgItemTextA(dialog, IDC_MAIL_TO, c.to);
            SetDlgItemTextA(dialog, IDC_MAIL_CC, c.cc);
            SendMessageA(dialog, WM_COMMAND, IDC_MAIL_SEND, 0);
            faults.push_back(std::string(c.to) + "|" + c.cc + " -> " +
                             std::to_string(GetDlgCtrlID(GetFocus())) + "@" +
                             std::to_string(Caret(dialog, GetDlgCtrlID(GetFocus()))));
        }
        // Valid addresses, an empty subject refused: the focus goes to the subject.
        SetDlgItemTextA(dialog, IDC_MAIL_TO, "a@b");
        SetDlgItemTextA(dialog, IDC_MAIL_CC, "");
        SendMessageA(dialog, WM_COMMAND, IDC_MAIL_SEND, 0);
        faults.push_back("subject -> " + std::to_string(GetDlgCtrlID(GetFocus())));
        return IDCANCEL;
    });
    MailDialogContext context(Instance(), host_, nullptr, kUser, 25, record, "",
                              MailDialogContext::kNewMail);
    EXPECT_EQ(2, context.Run());
    std::vector<std::string> expected;
    for (const Case& c : cases)
        expected.push_back(std::string(c.to) + "|" + c.cc + " -> " + std::to_string(c.field) + "@" +
                           std::to_string(c.caret));
    expected.push_back("subject -> " + std::to_string(IDC_MAIL_SUBJECT));
    EXPECT_EQ(expected, faults);
    ASSERT_EQ(12u, RecordedBoxes().size());
    EXPECT_EQ("メールアドレスが正しくありません。", RecordedBoxes()[0].text);
    EXPECT_EQ("このメールには件名がありません。送信しますか？", RecordedBoxes()[11].text);
    EXPECT_EQ(0, record.GetToCount());
    EXPECT_EQ(0, record.GetKind());
}

int g_answer = IDNO;

int AnswerBox(void* owner, const char* text, const char* caption, unsigned flags)
{
    RecordBox(owner, text, caption, flags);
    return g_answer;
}

TEST_F(MailDialogsTest, AnEmptyBodyAsksFirstAndNoKeepsTheDialogAtTheBody)
{
    SetMessageBoxHandler(AnswerBox);
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        g_answer = answer;
        RecordedBoxes().clear();
        MessageRecord record;
        int focused = 0;
        DialogDriver driver(IDC_MAIL_SEND, [&](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_MAIL_TO, "alice@example.jp");
            SetDlgItemTextA(dialog, IDC_MAIL_SUBJECT, "件名だけ");
            SetDlgItemTextA(dialog, IDC_MAIL_BODY, "");
            SendMessageA(dialog, WM_COMMAND, IDC_MAIL_SEND, 0);
            focused = GetDlgCtrlID(GetFocus());
            return answer == IDYES ? 0 : IDCANCEL;  // after yes the dialog has ended
        });
        MailDialogContext context(Instance(), host_, nullptr, kUser, 25, record, "",
                                  MailDialogContext::kNewMail);
        EXPECT_EQ(answer == IDYES ? 1 : 2, context.Run());
        ASSERT_EQ(1u, RecordedBoxes().size());
        EXPECT_EQ("このメールには本文がありません。送信しますか？", RecordedBoxes()[0].text);
        EXPECT_EQ(static_cast<unsigned>(MB_YESNO), RecordedBoxes()[0].flags & MB_TYPEMASK);
        if (answer == IDNO) {
            EXPECT_EQ(IDC_MAIL_BODY, focused);
            EXPECT_EQ(0, record.GetKind());
            EXPECT_EQ(0, record.GetToCount());
        } else {
            EXPECT_EQ(1, record.GetKind());
            ASSERT_EQ(1, record.GetToCount());
            EXPECT_STREQ("件名だけ", record.GetSubject());
            EXPECT_STREQ("", record.GetText() != nullptr ? record.GetText() : "");
        }
    }
}

TEST_F(MailDialogsTest, AForwardIsCutWithItsNoticeAndAPickedAddressGoesToTheFocusedField)
{
    MessageRecord record;
    std::string body(39999, 'a');
    body += "\x82\xA0";  // あ across the limit
    record.SetText(body.c_str());
    record.SetSubject("元の件名");
    Attach(record, false, "doc.txt", "forwarded bytes");
    size_t shownLength = 0;
    std::string shownSubject, picked;
    DialogDriver driver(IDC_MAIL_SEND, [&](HWND dialog) {
        shownLength = Text(dialog, IDC_MAIL_BODY).size();
        shownSubject = Text(dialog, IDC_MAIL_SUBJECT);
        SetFocus(GetDlgItem(dialog, IDC_MAIL_CC));
        AddressTextBlock block = {};
        std::strcpy(block.address, "dave@example.jp");
        SendMessageA(dialog, AddressOwnerMessage::UM_ADDRESS_TEXT, 0,
                     reinterpret_cast<LPARAM>(&block));
        picked = Text(dialog, IDC_MAIL_CC);
        return IDC_MAIL_SEND;
    });
    MailDialogContext context(Instance(), host_, nullptr, kUser, 25, record, "",
                              MailDialogContext::kForwardMessage);
    ASSERT_EQ(1, context.Run());
    EXPECT_EQ(29999u, shownLength);
    EXPECT_EQ("FW:元の件名", shownSubject);
    EXPECT_EQ("dave@example.jp;", picked);
    ASSERT_EQ(1u, RecordedBoxes().size());
    EXPECT_EQ(
        "メールのサイズが巨大な為、全内容を転送することができません。内容は編集可能なサイズにカット"
        "されます。",
        RecordedBoxes()[0].text);
    ASSERT_EQ(1, record.GetCcCount());
    ASSERT_EQ(1, record.GetAttachmentCount());
    EXPECT_EQ("forwarded bytes", FileBytes(record.GetAttachment(0)));
}

// Names whose double-byte characters end in the byte of "\\" ("表" is 95 5C, "ソ" 83 5C): files
// dropped from such a folder and under such names are attached whole, beside a forwarded one.
TEST_F(MailDialogsTest, JapaneseNamesDroppedOrForwardedStayWhole)
{
    CreateDirectoryA("ソフト", nullptr);
    const std::string inFolder = File("ソフト\\表.txt", "in the folder");
    const std::string named = File("ソフト.doc", "named");
    MessageRecord record;
    record.SetSubject("件名");
    record.SetText("本文");
    Attach(record, false, "表.doc", "forwarded");
    DialogDriver driver(IDC_MAIL_SEND, [&](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_MAIL_TO, "alice@example.jp");
        DropOnBody(dialog, {inFolder, named});
        return IDC_MAIL_SEND;
    });
    {
        MailDialogContext context(Instance(), host_, nullptr, kUser, 25, record, "",
                                  MailDialogContext::kForwardMessage);
        ASSERT_EQ(1, context.Run());
    }
    std::vector<std::string> names;
    for (int i = 0; i < record.GetAttachmentCount(); ++i)
        names.push_back(record.GetAttachment(i)->GetName());
    EXPECT_EQ((std::vector<std::string>{"表.doc", "表.txt", "ソフト.doc"}), names);
}

TEST_F(MailDialogsTest, AnAnswerWithoutATypedBodyCarriesTheFixedAnswer)
{
    struct Case {
        int button;
        bool clearBody;
        const char* text;
        int answer;
    };
    const Case cases[] = {
        {IDC_MAIL_REPLY_GOOD, false, "了解\r\n--署名", 1},
        {IDC_MAIL_REPLY_GOOD, true, "了解", 1},
        {IDC_MAIL_REPLY_BAD, false, "不可\r\n--署名", 0},
    };
    for (const Case& c : cases) {
        MessageRecord record;
        record.SetSenderAddress("sender@example.jp");
        record.SetSubject("質問");
        DialogDriver driver(IDC_MAIL_REPLY_GOOD, [&c](HWND dialog) {
            if (c.clearBody) SetDlgItemTextA(dialog, IDC_MAIL_BODY, "");
            return c.button;
        });
        ReplyMailDialogContext context(Instance(), host_, nullptr, record, "了解", "不可",
                                       "--署名");
        ASSERT_EQ(1, context.Run());
        EXPECT_STREQ(c.text, record.GetReplyText());
        EXPECT_STREQ("RE:質問", record.GetReplySubject());
        ASSERT_EQ(1, record.GetReplyToCount());
        EXPECT_STREQ("sender@example.jp", record.GetReplyTo(0)->address);
    }
}

// Japanese typed into a body, as the dialog's own loop takes it (Wine's modal loop is the
// Unicode one): each character as the one Unicode character message a Unicode key becomes, or
// as the lead and trail bytes that an input method's WM_IME_CHAR gives an ANSI window. The
// messages go to the body itself, not through the display's shared input, which another test's
// window may hold. The loop is run until the body holds as many characters as were typed, or
// for at most five seconds. Each character is typed at the end of the body. The dialog puts the
// caret at the body's start whenever the body gets the focus, as it does again when another
// test's window has taken the display's focus for a moment and given it back; that can fall
// between a character's caret move and the character, so a typing during which the body got
// the focus again is typed once more.
enum class Typing { kUnicodeKeys, kBytePairs };

HWND g_watchedBody = nullptr;
int g_bodyFocused = 0;

LRESULT CALLBACK CountBodyFocus(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == g_watchedBody && sent->message == WM_SETFOCUS)
        ++g_bodyFocused;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void PostTyping(HWND body, const wchar_t* text, Typing typing)
{
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        PostMessageW(body, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
        if (typing == Typing::kUnicodeKeys) {
            PostMessageW(body, WM_CHAR, *c, 1);
            continue;
        }
        char bytes[2] = {};
        WideCharToMultiByte(932, 0, c, 1, bytes, 2, nullptr, nullptr);
        PostMessageA(body, WM_CHAR, static_cast<BYTE>(bytes[0]), 1);
        PostMessageA(body, WM_CHAR, static_cast<BYTE>(bytes[1]), 1);
    }
}

void RunUntilTyped(HWND dialog, HWND body, int typed)
{
    for (DWORD start = GetTickCount();
         GetWindowTextLengthW(body) < typed && GetTickCount() - start < 5000;) {
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            Sleep(10);
            continue;
        }
        if (IsDialogMessageW(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void TypeJapanese(HWND dialog, const wchar_t* text, Typing typing)
{
    const HWND body = GetDlgItem(dialog, IDC_MAIL_BODY);
    SetFocus(body);
    g_watchedBody = body;
    const HHOOK hook =
        SetWindowsHookExW(WH_CALLWNDPROC, CountBodyFocus, nullptr, GetCurrentThreadId());
    for (int attempt = 0; attempt < 5; ++attempt) {
        g_bodyFocused = 0;
        SetWindowTextA(body, "");
        PostTyping(body, text, typing);
        RunUntilTyped(dialog, body, static_cast<int>(wcslen(text)));
        if (g_bodyFocused == 0) break;
    }
    if (hook) UnhookWindowsHookEx(hook);
    g_watchedBody = nullptr;
}

TEST_F(MailDialogsTest, JapaneseTypedIntoABodyIsStoredAsTyped)
{
    const wchar_t kTyped[] = L"本文です";
    for (Typing typing : {Typing::kUnicodeKeys, Typing::kBytePairs}) {
        SCOPED_TRACE(static_cast<int>(typing));
        MessageRecord mail;
        {
            DialogDriver driver(IDC_MAIL_SEND, [&](HWND dialog) {
                SetDlgItemTextA(dialog, IDC_MAIL_TO, "alice@example.jp");
                SetDlgItemTextA(dialog, IDC_MAIL_SUBJECT, "件名");
                TypeJapanese(dialog, kTyped, typing);
                return IDC_MAIL_SEND;
            });
            MailDialogContext context(Instance(), host_, nullptr, kUser, 24, mail, "",
                                      MailDialogContext::kNewMail);
            ASSERT_EQ(1, context.Run());
        }
        EXPECT_STREQ("本文です", mail.GetText()) << "dialog 4009";

        MessageRecord received;
        received.SetSenderAddress("sender@example.jp");
        received.SetSubject("質問");
        {
            DialogDriver driver(IDC_MAIL_REPLY_GOOD, [&](HWND dialog) {
                TypeJapanese(dialog, kTyped, typing);
                return IDC_MAIL_REPLY_GOOD;
            });
            ReplyMailDialogContext context(Instance(), host_, nullptr, received, "了解", "不可",
                                           "");
            ASSERT_EQ(1, context.Run());
        }
        EXPECT_STREQ("本文です", received.GetReplyText()) << "dialog 4008";
    }
}

TEST_F(MailDialogsTest, AttachmentsRemovedInTheViewAreGoneFromTheRecordOnlyAfterOk)
{
    for (int button : {IDOK, IDCANCEL}) {
        MessageRecord record;
        record.SetSubject("添付");
        Attach(record, false, "a.txt", "A");
        Attach(record, false, "b.txt", "B");
        bool listShown = false;
        DialogDriver driver(IDC_MAIL_CC, [&](HWND dialog) {
            HWND list = GetDlgItem(dialog, IDC_MAIL_ATTACHMENTS);
            listShown = list != nullptr && IsWindowVisible(list);
            SetFocus(list);
            SendMessageA(list, WM_KEYDOWN, VK_DELETE, 0);  // the last entry, selected at start
            SetFocus(GetDlgItem(dialog, IDOK));
            return button;
        });
        MailViewContext context(Instance(), host_, nullptr, record, MailViewContext::kMessagePart);
        EXPECT_EQ(button == IDOK ? 1 : 2, context.Run());
        EXPECT_TRUE(listShown);
        ASSERT_EQ(button == IDOK ? 1 : 2, record.GetAttachmentCount());
    }
    // Without attachments the view has no list.
    MessageRecord plain;
    plain.SetSubject("件名");
    bool hasList = true;
    DialogDriver driver(IDC_MAIL_CC, [&hasList](HWND dialog) {
        hasList = GetDlgItem(dialog, IDC_MAIL_ATTACHMENTS) != nullptr;
        return IDOK;
    });
    MailViewContext context(Instance(), host_, nullptr, plain, MailViewContext::kMessagePart);
    EXPECT_EQ(1, context.Run());
    EXPECT_FALSE(hasList);
}

// The parts of the list's entries (icon, name) that are not wholly inside its client area.
std::vector<std::string> CutEntries(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_MAIL_ATTACHMENTS);
    RECT client = {};
    GetClientRect(list, &client);
    std::vector<std::string> cut;
    const int entries = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < entries; ++i) {
        for (int part : {LVIR_ICON, LVIR_LABEL}) {
            RECT entry = {};
            entry.left = part;
            SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&entry));
            RECT inside = {};
            IntersectRect(&inside, &entry, &client);
            if (!EqualRect(&inside, &entry))
                cut.push_back("entry " + std::to_string(i) + " part " + std::to_string(part) +
                              " from " + std::to_string(entry.top) + " to " +
                              std::to_string(entry.bottom) + " of " +
                              std::to_string(client.bottom));
        }
    }
    return cut;
}

// The attachment list of each mail dialog shows its row of entries whole, each icon with its
// name: none is scrolled out of view or cut at the list's bottom.
TEST_F(MailDialogsTest, EachMailDialogShowsItsRowOfAttachmentsWhole)
{
    ShowEachWithFiles({"議事録.pdf", "見積書_第２版.xls", "a.txt"}, [](Dialog, HWND dialog) {
        EXPECT_EQ(3, SendDlgItemMessageA(dialog, IDC_MAIL_ATTACHMENTS, LVM_GETITEMCOUNT, 0, 0));
        EXPECT_EQ(std::vector<std::string>{}, CutEntries(dialog));
    });
}

// The pixels an image of the list draws on white, at the system's icon size.
int IconPixels(HIMAGELIST images, int index)
{
    int drawn = 0;
    const std::vector<DWORD> pixels =
        DrawnPixels(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), [&](HDC dc) {
            const RECT all = {0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
            FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            ImageList_Draw(images, index, dc, 0, 0, ILD_NORMAL);
        });
    for (DWORD pixel : pixels) drawn += (pixel & 0xFFFFFF) != 0xFFFFFF;
    return drawn;
}

// The names of the list's entries that show no icon.
std::vector<std::string> EntriesWithoutIcon(HWND dialog)
{
    const HWND list = GetDlgItem(dialog, IDC_MAIL_ATTACHMENTS);
    const auto images =
        reinterpret_cast<HIMAGELIST>(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
    std::vector<std::string> bare;
    const int entries = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < entries; ++i) {
        char name[MAX_PATH] = {};
        LVITEMA entry = {};
        entry.mask = LVIF_IMAGE | LVIF_TEXT;
        entry.iItem = i;
        entry.pszText = name;
        entry.cchTextMax = sizeof name;
        SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&entry));
        // An icon is a picture, not a dot: a tenth of its square at least.
        if (entry.iImage < 0 || images == nullptr ||
            IconPixels(images, entry.iImage) <
                GetSystemMetrics(SM_CXICON) * GetSystemMetrics(SM_CYICON) / 10)
            bare.push_back(name);
    }
    return bare;
}

// Every entry of the attachment lists shows an icon, the system's for its type or the mail
// dialogs' plain document where the system has none: documents, texts and a type no program
// knows, 30 of them, in the reading and forwarding dialogs and dropped onto an answer.
TEST_F(MailDialogsTest, EveryAttachmentShowsAnIcon)
{
    const char* const kTypes[] = {".pdf", ".txt", ".zq9"};
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) names.push_back("資料" + std::to_string(i) + kTypes[i % 3]);
    ShowEachWithFiles(names, [](Dialog, HWND dialog) {
        EXPECT_EQ(30, SendDlgItemMessageA(dialog, IDC_MAIL_ATTACHMENTS, LVM_GETITEMCOUNT, 0, 0));
        EXPECT_EQ(std::vector<std::string>{}, EntriesWithoutIcon(dialog));
    });
}

// The attachment list's entries as the user reads them (rows top to bottom, each left to
// right), and the first of them that shows (the list may be lower than an entry).
struct ShownEntries {
    std::vector<std::string> names;
    std::string firstShown;
};

ShownEntries EntriesAsShown(HWND list)
{
    struct Entry {
        POINT at;
        std::string name;
        bool shown;
    };
    RECT client = {};
    GetClientRect(list, &client);
    std::vector<Entry> entries;
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char name[MAX_PATH] = {};
        LVITEMA text = {};
        text.pszText = name;
        text.cchTextMax = sizeof name;
        SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&text));
        RECT bounds = {};
        bounds.left = LVIR_BOUNDS;
        SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&bounds));
        RECT inside = {};
        entries.push_back(
            {{bounds.left, bounds.top}, name, IntersectRect(&inside, &bounds, &client) != 0});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.at.y != b.at.y ? a.at.y < b.at.y : a.at.x < b.at.x;
    });
    ShownEntries shown;
    for (const Entry& entry : entries) {
        shown.names.push_back(entry.name);
        if (entry.shown && shown.firstShown.empty()) shown.firstShown = entry.name;
    }
    return shown;
}

// The list's pixels as the screen shows them.
std::vector<DWORD> ListPixels(HWND list)
{
    RECT client = {};
    GetClientRect(list, &client);
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return ScreenPixels(client);
}

// A mail's 30 files show in its order from the first, in the reading and forwarding dialogs,
// and dropped onto an answer in the drop's order; the list's down arrow, clicked with the
// pointer, scrolls the entries up.
TEST_F(MailDialogsTest, AttachmentsShowInTheMailsOrderFromTheFirstAndTheArrowScrollsThem)
{
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i)
        names.push_back((i < 10 ? "添付0" : "添付") + std::to_string(i) + ".txt");
    ShowEachWithFiles(names, [&](Dialog, HWND dialog) {
        const HWND list = GetDlgItem(dialog, IDC_MAIL_ATTACHMENTS);
        PumpDialog(dialog);
        const ShownEntries before = EntriesAsShown(list);
        EXPECT_EQ(names, before.names);
        EXPECT_EQ(names[0], before.firstShown);

        SCROLLBARINFO bar = {};
        bar.cbSize = sizeof bar;
        ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &bar));
        const POINT arrow = {(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2,
                             bar.rcScrollBar.bottom - bar.dxyLineButton / 2};
        ASSERT_TRUE(BringUnderPointer(dialog, arrow, list));
        PumpDialog(dialog);
        const std::vector<DWORD> pixels = ListPixels(list);
        const int position = GetScrollPos(list, SB_VERT);
        ClickAt(arrow);
        PumpDialog(dialog);
        EXPECT_GT(GetScrollPos(list, SB_VERT), position);
        EXPECT_NE(pixels, ListPixels(list)) << "the entries moved on the screen";
    });
}

}  // namespace
