// The mail loop between two PCs of the real Vantor.exe with the real Quelm.DLL, each user with
// mail on, beside the test mail servers: bob views a received mail with its attachment and
// forwards it from his message window to carol; the mail reaches the SMTP server with the
// attachment's bytes; carol's update button fetches it, she views it and answers it with
// a fixed answer and her signature, and the answer arrives at bob's PC as a received mail. A
// user with a send server only writes a new mail with three files dropped on it (by the
// messages fixture, as "Zprobe.DLL" in the program's own process) and one with a file of ten
// megabytes, sent in parts; a second PC reads the fetched mails' stored attachments. The mails
// at the server are read back by Python's email package, split ones joined first.
#include "Maildirs.h"
#include "QuelmPc.h"
#include "StoredMails.h"

#include "../model/FakeOrganisation.h"
#include "plugins/messages/model/AttachmentItems.h"
#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/model/MessageStore.h"
#include "plugins/messages/model/NameCache.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"
#include "plugins/messages/view/MessageWindowCommands.h"
#include "plugins/messages/window/QuelmResources.h"

#include <commctrl.h>

namespace {

const DWORD kCarol = 10003;

// The program's dialog of the caption, once it shows, or null.
HWND WaitForDialog(QuelmPc& pc, const char* caption)
{
    for (DWORD waited = 0; waited < kTimeoutMs; waited += 100) {
        HWND dialog = pc.program->FindWindowOfClass("#32770", true);
        char text[64] = {};
        if (dialog) GetWindowTextA(dialog, text, sizeof text);
        if (dialog && std::string(caption) == text) return dialog;
        Sleep(100);
    }
    ADD_FAILURE() << "no dialog " << caption;
    return nullptr;
}

// A command posted to the message window: the dialog it opens.
HWND OpenDialog(QuelmPc& pc, unsigned command, const char* caption)
{
    PostMessageA(pc.window, WM_COMMAND, command, 0);
    return WaitForDialog(pc, caption);
}

// Home selects the first row, on the message side where the selection starts (a click on
// it would open it once it is selected).
void SelectFirstRow(QuelmPc& pc)
{
    PostMessageA(pc.window, WM_KEYDOWN, VK_HOME, 1);
    PostMessageA(pc.window, WM_KEYUP, VK_HOME, 0xC0000001);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(pc.window, WM_NULL, 0, 0, SMTO_NORMAL, kTimeoutMs, &result);
}

bool Press(HWND dialog, int button)
{
    PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0);
    for (DWORD waited = 0; waited < kTimeoutMs; waited += 100) {
        if (!IsWindow(dialog)) return true;
        Sleep(100);
    }
    return false;
}

int ListCount(HWND dialog)
{
    return static_cast<int>(
        SendDlgItemMessageA(dialog, IDC_MAIL_ATTACHMENTS, LVM_GETITEMCOUNT, 0, 0));
}

// The user's mail password, a receiving every minute, and any further settings.
void SetMailPassword(QuelmPc& pc, const char* password, Entries settings = {})
{
    settings["Password"] = Bytes(InvertPassword(password));
    settings["Dispatch"] = Int32s({1});
    pc.Settings(&settings);
}

// How long a transfer of ten megabytes may take on either side.
const DWORD kTransferMs = 60000;

bool WaitForMail(const char* user)
{
    for (DWORD waited = 0; waited < kTimeoutMs; waited += 100) {
        if (MailsIn(user) > 0) return true;
        Sleep(100);
    }
    return false;
}

// Carol answers with her second fixed answer, typing no text: the dialog holds her signature,
// and the answer carries the fixed answer above it.
TEST(QuelmMailLoop, AForwardWithItsAttachmentReachesTheOtherPcAndItsAnswerComesBack)
{
    using namespace MessageWindowCommand;
    ASSERT_NE(nullptr, std::getenv("FW_MAILDIR")) << "run beside tools/mailservers";
    const char kSign[] = "第二営業部\r\n内線 123";
    QuelmPc bob("quelm_loop_bob", kUser, "user02", "", false);
    QuelmPc carol("quelm_loop_carol", kCarol, "user03", "", false);
    ASSERT_TRUE(bob.UseMailOrganisation());
    ASSERT_TRUE(carol.UseMailOrganisation());
    SetMailPassword(bob, "pw-bob");
    SetMailPassword(carol, "pw-carol",
                    {{"GoodText", Bytes("承知しました")},
                     {"BadText", Bytes("辞退します")},
                     {"Sign", Bytes(kSign)}});
    ASSERT_TRUE(Deliver("bob", "1765500000.M1P1.loop", kFiguresMail));
    bob.Start();
    carol.Start();
    ASSERT_TRUE(bob.window);
    ASSERT_TRUE(carol.window);
    ASSERT_TRUE(bob.RefreshNow());
    bob.Tick();
    SelectFirstRow(bob);

    // Bob reads the mail with its attachment, then forwards it with the attachment.
    HWND view = OpenDialog(bob, kViewMail, "見る");
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(1, ListCount(view));
    ASSERT_TRUE(Press(view, IDOK));
    HWND forward = OpenDialog(bob, kForwardMail, "メール");
    ASSERT_NE(nullptr, forward);
    EXPECT_EQ(1, ListCount(forward));
    SetDlgItemTextA(forward, IDC_MAIL_TO, "carol@example.jp");
    SetDlgItemTextA(forward, IDC_MAIL_SUBJECT, "見積の転送");
    SetDlgItemTextA(forward, IDC_MAIL_BODY, "ご確認ください。");
    ASSERT_TRUE(Press(forward, IDC_MAIL_SEND));
    ASSERT_TRUE(bob.RefreshNow());
    ASSERT_TRUE(WaitForMail("carol"));
    const ExpectedMail forwarded = {"bob@example.jp",
                                    {"carol@example.jp"},
                                    {},
                                    "見積の転送",
                                    {"ご確認ください。"},
                                    {{"figures.bin", std::string("\0\1\2\3\4\5\6\7\10\11", 10)}}};
    EXPECT_EQ("ok", CheckedMail("carol", forwarded));

    // Carol fetches it, reads it with its attachment and answers it.
    ASSERT_TRUE(carol.RefreshNow());
    EXPECT_EQ(0, MailsIn("carol"));
    {
        StoredMails stored(carol);
        MessageRecord* mail = stored.Received("見積の転送");
        ASSERT_NE(nullptr, mail);
        AttachmentItems items(stored.link, static_cast<int32_t>(kCarol));
        ASSERT_EQ(1, items.Read(mail, MessageStore::kMessagePart));
        const AttachedFile* file = mail->GetAttachment(0);
        EXPECT_STREQ("figures.bin", file->GetName());
        EXPECT_EQ(std::vector<uint8_t>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
                  std::vector<uint8_t>(file->GetData(), file->GetData() + file->GetSize()));
    }
    carol.Tick();
    SelectFirstRow(carol);
    view = OpenDialog(carol, kViewMail, "見る");
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(1, ListCount(view));
    ASSERT_TRUE(Press(view, IDOK));
    HWND answer = OpenDialog(carol, kReplyMail, "返答");
    ASSERT_NE(nullptr, answer);
    char body[64] = {};
    GetDlgItemTextA(answer, IDC_MAIL_BODY, body, sizeof body);
    EXPECT_STREQ(kSign, body);
    ASSERT_TRUE(Press(answer, IDC_MAIL_REPLY_BAD));
    ASSERT_TRUE(carol.RefreshNow());
    ASSERT_TRUE(WaitForMail("bob"));
    const ExpectedMail answered = {"carol@example.jp",
                                   {"bob@example.jp"},
                                   {},
                                   "RE:見積の転送",
                                   {"辞退します", "第二営業部", "内線 123"},
                                   {}};
    EXPECT_EQ("ok", CheckedMail("bob", answered));

    ASSERT_TRUE(bob.RefreshNow());
    {
        StoredMails stored(bob);
        const MessageRecord* mail = stored.Received("RE:見積の転送");
        ASSERT_NE(nullptr, mail);
        std::string text = mail->GetText() ? mail->GetText() : "";
        text.erase(text.find_last_not_of("\r\n") + 1);
        EXPECT_EQ(std::string("辞退します\r\n") + kSign, text);
    }
    bob.Close();
    carol.Close();
}

// Three files of bob's, one of them with a Japanese name, dropped on the attachment list of a
// new mail as the shell drops them.
using Files = std::vector<std::pair<std::string, std::string>>;

Files DroppedFiles()
{
    std::string figures;
    for (int i = 0; i < 1024; ++i) figures += static_cast<char>(i * 7 & 0xFF);
    return {{"見積書.txt", "お見積り金額：１２，０００円\r\n"},
            {"figures.bin", figures},
            {"notes.csv", "item,count\r\npen,3\r\n"}};
}

// Ten million bytes of a fixed pseudo-random sequence, every byte value among them.
std::string TenMegabytes()
{
    std::string bytes(10000000, '\0');
    uint32_t state = 2463534242u;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// What a second PC logs for a stored mail with the files: "<subject>: <name> <size> <hash>, ...".
std::string LoggedMail(const char* subject, const Files& files)
{
    std::string line = std::string(subject) + ":";
    int index = 0;
    for (const auto& file : files) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(file.second.data());
        line += std::string(index++ ? ", " : " ") + file.first + " " +
                std::to_string(file.second.size()) + " " +
                MessagesProbe::ContentHash(bytes, file.second.size());
    }
    return line;
}

// The mails of a second PC's log line "attachments <user>: <mail> | <mail> ...", sorted.
std::vector<std::string> LoggedMails(const std::string& line, DWORD user)
{
    const std::string prefix = "attachments " + std::to_string(user) + ": ";
    std::vector<std::string> mails;
    if (line.rfind(prefix, 0) != 0) return {line};
    for (size_t at = prefix.size(), end; at <= line.size(); at = end + 3) {
        end = line.find(" | ", at);
        if (end == std::string::npos) end = line.size();
        mails.push_back(line.substr(at, end - at));
    }
    std::sort(mails.begin(), mails.end());
    return mails;
}

// The files written into the PC's folder, named in its probe-drop.txt and dropped on a mail
// dialog's attachment list by the PC's probe.
void DropOn(QuelmPc& pc, HWND probe, HWND dialog, const Files& files)
{
    std::string dropList;
    for (const auto& file : files) {
        pc.folder.WriteFile(file.first, file.second);
        dropList += pc.folder.Path() + "\\" + file.first + "\r\n";
    }
    pc.folder.WriteFile("probe-drop.txt", dropList);
    const size_t before = pc.folder.FixtureLog().size();
    PostMessageA(probe, MessagesProbe::kDropFiles,
                 reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_MAIL_ATTACHMENTS)), 0);
    const std::string dropped = "messages_fixture dropped " + std::to_string(files.size());
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<std::string> log = pc.folder.FixtureLog();
        return std::find(log.begin() + static_cast<ptrdiff_t>((std::min)(before, log.size())),
                         log.end(), dropped) != log.end();
    }));
}

// Bob has a send server and no POP3 server. He writes a new mail to carol with a copy to
// alice, a Japanese subject and three dropped files; it arrives whole, read back by an email
// parser, and bob's PC never tries to receive. A second mail to carol carries a file of ten
// megabytes, which goes out in parts; joined, the parser reads it whole. Carol fetches both,
// and a second PC on carol's data folder reads their attachments through the data service,
// byte for byte.
TEST(QuelmMailLoop, AMailWithThreeDroppedFilesArrivesWholeFromASendOnlyUser)
{
    using namespace MessageWindowCommand;
    ASSERT_NE(nullptr, std::getenv("FW_MAILDIR")) << "run beside tools/mailservers";
    const char kSubject[] = "お見積りのご送付（三点）";
    const char kLargeSubject[] = "図面一式（大容量）";
    const Files large = {{"図面.bin", TenMegabytes()}};
    QuelmPc bob("quelm_loop_drop_bob", kUser, "user02", "", false);
    ASSERT_TRUE(bob.UseMailOrganisation(nullptr, ""));
    SetMailPassword(bob, "pw-bob");
    // The probe sorts after Quelm.DLL, which keeps the first pane.
    bob.folder.AddFixture("messages_fixture", "Zprobe.DLL");
    const int pop3Before = Pop3Connections();
    bob.Start();
    ASSERT_TRUE(bob.window);
    const HWND probe = FindChildOfClass(bob.mainWindow, MessagesProbe::kClassName);
    ASSERT_TRUE(probe);

    HWND mail = OpenDialog(bob, kNewMail, "メール");
    ASSERT_NE(nullptr, mail);
    SetDlgItemTextA(mail, IDC_MAIL_TO, "carol@example.jp");
    SetDlgItemTextA(mail, IDC_MAIL_CC, "alice@example.jp");
    SetDlgItemTextA(mail, IDC_MAIL_SUBJECT, kSubject);
    SetDlgItemTextA(mail, IDC_MAIL_BODY, "三点お送りします。\r\nご確認ください。");
    DropOn(bob, probe, mail, DroppedFiles());
    EXPECT_EQ(3, ListCount(mail));
    ASSERT_TRUE(Press(mail, IDC_MAIL_SEND));
    ASSERT_TRUE(bob.RefreshNow());
    ASSERT_TRUE(WaitForMail("carol"));
    ASSERT_TRUE(WaitForMail("alice"));
    const ExpectedMail expected = {"bob@example.jp",
                                   {"carol@example.jp"},
                                   {"alice@example.jp"},
                                   kSubject,
                                   {"三点お送りします。", "ご確認ください。"},
                                   DroppedFiles()};
    EXPECT_EQ("ok", CheckedMail("carol", expected));
    EXPECT_EQ("ok", CheckedMail("alice", expected));

    mail = OpenDialog(bob, kNewMail, "メール");
    ASSERT_NE(nullptr, mail);
    SetDlgItemTextA(mail, IDC_MAIL_TO, "carol@example.jp");
    SetDlgItemTextA(mail, IDC_MAIL_SUBJECT, kLargeSubject);
    SetDlgItemTextA(mail, IDC_MAIL_BODY, "図面をお送りします。");
    DropOn(bob, probe, mail, large);
    EXPECT_EQ(1, ListCount(mail));
    ASSERT_TRUE(Press(mail, IDC_MAIL_SEND));
    ASSERT_TRUE(bob.RefreshNow());
    const ExpectedMail expectedLarge = {"bob@example.jp", {"carol@example.jp"},     {},
                                        kLargeSubject,    {"図面をお送りします。"}, large};
    // The send goes on on the mail worker after the button has come back.
    std::string checked;
    WaitUntil(
        [&] {
            checked = CheckedMail("carol", expectedLarge);
            return checked == "ok";
        },
        kTransferMs);
    EXPECT_EQ("ok", checked);

    // Nothing was received, or tried, on bob's PC; nothing is left to ask at closing.
    bob.Tick();
    VantorProcess::Box box;
    EXPECT_FALSE(bob.program->AnswerBox(&box, 2000)) << box.text;
    EXPECT_EQ(pop3Before, Pop3Connections());
    bob.Close();

    QuelmPc carol("quelm_loop_drop_carol", kCarol, "user03", "", false);
    ASSERT_TRUE(carol.UseMailOrganisation());
    SetMailPassword(carol, "pw-carol");
    carol.Start();
    ASSERT_TRUE(carol.window);
    ASSERT_TRUE(carol.RefreshNow());
    EXPECT_TRUE(WaitUntil([] { return MailsIn("carol") == 0; }, kTransferMs));
    EXPECT_LT(pop3Before, Pop3Connections());

    MessagesPc second("quelm_loop_drop_second", carol.folder.Path() + "\\Data", 10001, "admin01");
    ASSERT_TRUE(second.probe);
    second.WaitForRows();
    std::vector<std::string> mails = {LoggedMail(kSubject, DroppedFiles()),
                                      LoggedMail(kLargeSubject, large)};
    std::sort(mails.begin(), mails.end());
    // The mails are stored when the session ends, a moment after the last one left the box,
    // each entry before its files: a mail may show before its files can be read.
    std::string read;
    for (const ULONGLONG end = GetTickCount64() + kTransferMs;; Sleep(500)) {
        read = second.Drive(MessagesProbe::kReadAttachments, kCarol, 0, "attachments");
        if (LoggedMails(read, kCarol) == mails || GetTickCount64() > end) break;
    }
    EXPECT_EQ(mails, LoggedMails(read, kCarol));
    carol.Close();
}

// A user who never set a password fetches nothing, also after Cancel in the mail settings;
// the password typed there fetches at once and is stored inverted.
TEST(QuelmMailLoop, ReceivingFollowsWhetherThePasswordIsSet)
{
    using namespace MessageWindowCommand;
    ASSERT_NE(nullptr, std::getenv("FW_MAILDIR")) << "run beside tools/mailservers";
    QuelmPc bob("quelm_loop_password", kUser, "user02", "", false);
    ASSERT_TRUE(bob.UseMailOrganisation());
    ASSERT_TRUE(Deliver("bob", "1765500000.M2P1.loop", kFiguresMail));
    bob.Start();
    ASSERT_TRUE(bob.window);
    {
        HWND settings = OpenDialog(bob, kMailSettings, "メール設定");
        ASSERT_NE(nullptr, settings);
        ASSERT_TRUE(Press(settings, IDCANCEL));
        ASSERT_TRUE(bob.RefreshNow());
        bob.Tick();
        VantorProcess::Box box;
        EXPECT_FALSE(bob.program->AnswerBox(&box, 2000)) << box.text;
        EXPECT_EQ(1, MailsIn("bob"));
    }
    HWND settings = OpenDialog(bob, kMailSettings, "メール設定");
    ASSERT_NE(nullptr, settings);
    SetDlgItemTextA(settings, IDC_QUELM_SETTINGS_PASSWORD, "pw-bob");
    ASSERT_TRUE(Press(settings, IDC_QUELM_SETTINGS_OK));
    ASSERT_TRUE(bob.RefreshNow());
    EXPECT_EQ(0, MailsIn("bob"));
    EXPECT_EQ(Bytes(InvertPassword("pw-bob")), bob.Settings()["Password"]);
    bob.Close();
}

// The host's complaint command: with mail on the complaint mail opens to the support
// address; with mail off a notice tells why it cannot.
TEST(QuelmMailLoop, TheComplaintCommandOpensTheComplaintMailOrTellsThatMailIsOff)
{
    const UINT kComplaintCommand = 140;
    QuelmPc on("quelm_loop_complaint_on", kUser, "user02", "", false);
    ASSERT_TRUE(on.UseMailOrganisation());
    on.Start();
    ASSERT_TRUE(on.window);
    PostMessageA(on.mainWindow, WM_SYSCOMMAND, kComplaintCommand, 0);
    HWND complaint = WaitForDialog(on, "クレーム送信");
    ASSERT_NE(nullptr, complaint);
    char to[64] = {};
    GetDlgItemTextA(complaint, IDC_QUELM_COMPLAINT_TO, to, sizeof to);
    EXPECT_STREQ("support@ferrowyn.example", to);
    ASSERT_TRUE(Press(complaint, IDCANCEL));
    on.Close();

    QuelmPc off("quelm_loop_complaint_off", kUser, "user02", "", false);
    off.Start();
    ASSERT_TRUE(off.window);
    PostMessageA(off.mainWindow, WM_SYSCOMMAND, kComplaintCommand, 0);
    VantorProcess::Box box;
    ASSERT_TRUE(off.program->AnswerBox(&box));
    EXPECT_NE(std::string::npos, box.text.find("クレームのメールを送ることができません"))
        << box.text;
    off.Close();
}

}  // namespace
