// Quelm.DLL in the real Vantor.exe with the user's mail on, beside the test mail servers on
// the program's own ports: a mail in the user's Maildir becomes a row with its attachment on
// the update button, the Maildir is empty afterwards, a refused password gives its notice
// once however often the host ticks, and mail left unsent is offered at closing.
#include "Maildirs.h"
#include "QuelmPc.h"
#include "StoredMails.h"

#include "../model/FakeOrganisation.h"
#include "host/shell/MainWindowCommands.h"
#include "../mailtransport/MailNetSupport.h"
#include "plugins/messages/mailtransport/CommunicatorThread.h"
#include "plugins/messages/mailtransport/MailCommunicator.h"
#include "plugins/messages/model/AttachmentItems.h"
#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/model/MessageStore.h"
#include "plugins/messages/model/NameCache.h"
#include "plugins/messages/maildialogs/MailDialogResources.h"

#include <winsock2.h>
#include <commctrl.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// The bound of the window's answer while a mail session runs: its wait on the mail worker
// (MailCommunicator::kWindowWaitMs) and its own share.
const double kAnswerBoundMs = 2000;

// The fault server's folder (tools/mailservers, FW_FAULT_DIR) as this program reaches it.
std::string FaultFolder()
{
    const char* root = std::getenv("FW_FAULT_DIR");
    std::string folder = std::string("Z:") + (root ? root : "/nonexistent");
    for (char& c : folder)
        if (c == '/') c = '\\';
    return folder;
}

// Lines of the fault server's command log that begin with verb.
int CommandsLogged(const char* verb)
{
    const std::string log = ReadWholeFile(FaultFolder() + "\\commands.log");
    int count = 0;
    for (size_t at = 0; (at = log.find(verb, at)) != std::string::npos; at += 1)
        count += at == 0 || log[at - 1] == '\n';
    return count;
}

int FilesIn(const std::string& folder)
{
    int count = 0;
    WIN32_FIND_DATAA found = {};
    const HANDLE find = FindFirstFileA((folder + "\\*.eml").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do ++count;
    while (FindNextFileA(find, &found));
    FindClose(find);
    return count;
}

// A mail to alice queued as at the plug-in's last run: the spool's index under the program
// folder's settings key ("CustomKey.txt" there), its files in the temporary folder. The
// number of mails waiting to be sent.
int QueueAsLastRun(const QuelmPc& pc)
{
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof previous, previous);
    if (!SetCurrentDirectoryA(pc.folder.Path().c_str())) return 0;
    int waiting = 0;
    {
        MailCommunicator communicator(GetModuleHandleA(nullptr));
        communicator.Configure(kUser, "bob@example.jp", "127.0.0.1", "127.0.0.1", "bob", "pw-bob",
                               "", "", "", "");
        OutgoingMail mail;
        mail.to = {"alice@example.jp"};
        mail.subject = "unsent";
        MessageRecord record;
        mail.Fill(&record);
        communicator.QueueMail(&record);
        waiting = communicator.GetSendQueueCount();
    }
    SetCurrentDirectoryA(previous);
    return waiting;
}

// A listener of the test's own on an address of the loopback net and a port of the program's:
// silent, it takes connections and never answers; else it relays each connection to
// 127.0.0.1:upstream, both ways, until either side closes.
class Relay {
public:
    Relay(const char* address, unsigned short port, unsigned short upstream = 0)
        : upstream_(upstream)
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in at = {};
        at.sin_family = AF_INET;
        at.sin_port = htons(port);
        at.sin_addr.s_addr = inet_addr(address);
        listening_ = bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
                     listen(listener_, 4) == 0;
        if (listening_) accepting_ = std::thread([this] { Accept(); });
    }
    ~Relay()
    {
        closesocket(listener_);
        if (accepting_.joinable()) accepting_.join();
        for (std::thread& t : relays_) t.join();
        for (SOCKET held : held_) closesocket(held);
        WSACleanup();
    }
    bool Listening() const { return listening_; }
    int Connections() const { return connections_; }

private:
    void Accept()
    {
        for (;;) {
            const SOCKET client = accept(listener_, nullptr, nullptr);
            if (client == INVALID_SOCKET) return;
            ++connections_;
            if (upstream_ == 0) {
                held_.push_back(client);
                continue;
            }
            relays_.emplace_back([this, client] { Forward(client); });
        }
    }
    void Forward(SOCKET client) const
    {
        const SOCKET server = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in at = {};
        at.sin_family = AF_INET;
        at.sin_port = htons(upstream_);
        at.sin_addr.s_addr = inet_addr("127.0.0.1");
        if (connect(server, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) {
            char buffer[4096];
            for (bool open = true; open;) {
                fd_set readable;
                FD_ZERO(&readable);
                FD_SET(client, &readable);
                FD_SET(server, &readable);
                timeval wait = {30, 0};
                if (select(0, &readable, nullptr, nullptr, &wait) <= 0) break;
                for (SOCKET from : {client, server}) {
                    if (!FD_ISSET(from, &readable)) continue;
                    const int got = recv(from, buffer, sizeof buffer, 0);
                    if (got <= 0 || send(from == client ? server : client, buffer, got, 0) != got)
                        open = false;
                }
            }
        }
        closesocket(server);
        closesocket(client);
    }

    unsigned short upstream_;
    SOCKET listener_ = INVALID_SOCKET;
    bool listening_ = false;
    std::atomic<int> connections_{0};
    std::thread accepting_;
    std::vector<std::thread> relays_;
    std::vector<SOCKET> held_;
};

// The update button from a thread of its own; how long the window took to answer it.
struct UpdateButton {
    explicit UpdateButton(QuelmPc& pc)
        : pressing([this, &pc] {
              const DWORD start = GetTickCount();
              answered = pc.RefreshNow(180000);
              milliseconds = GetTickCount() - start;
              done = true;
          })
    {
    }
    ~UpdateButton() { pressing.join(); }
    std::atomic<bool> done{false};
    bool answered = false;
    DWORD milliseconds = 0;
    std::thread pressing;
};

TEST(QuelmMail, AMailInTheMailboxBecomesARowWithItsAttachment)
{
    ASSERT_NE(nullptr, std::getenv("FW_MAILDIR")) << "run beside tools/mailservers";
    QuelmPc a("quelm_mail_row", false);
    ASSERT_TRUE(a.UseMailOrganisation());
    const Entries settings = {{"Password", Bytes(InvertPassword("pw-bob"))},
                              {"Dispatch", Int32s({1})}};
    a.Settings(&settings);
    ASSERT_TRUE(Deliver("bob", "1765500000.M1P1.quelm", kFiguresMail));
    a.Start();
    ASSERT_TRUE(a.window);
    ASSERT_TRUE(a.RefreshNow());

    // What the data folder holds for the user now.
    StoredMails stored(a);
    ASSERT_EQ(1, stored.store.GetCount());
    MessageRecord* mail = stored.store.GetRecord(stored.store.GetOrdered(0));
    ASSERT_NE(nullptr, mail);
    EXPECT_EQ(3, mail->GetKind());
    EXPECT_STREQ("quarterly", mail->GetSubject());
    ASSERT_EQ(1, mail->GetStoredAttachmentCount());
    AttachmentItems items(stored.link, kUser);
    ASSERT_EQ(1, items.Read(mail, MessageStore::kMessagePart));
    const AttachedFile* file = mail->GetAttachment(0);
    EXPECT_STREQ("figures.bin", file->GetName());
    EXPECT_EQ(std::vector<uint8_t>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
              std::vector<uint8_t>(file->GetData(), file->GetData() + file->GetSize()));
    EXPECT_EQ(0, MailsIn("bob"));

    // Nothing more arrives on later ticks: the mail is stored once.
    a.Tick();
    a.Tick();
    stored.service.FetchUpdates();
    stored.store.Load();
    EXPECT_EQ(1, stored.store.GetCount());
    a.Close();
}

// A mail from alice, who gives her name in UTF-8, with a file of each of three types.
std::string MailFromAliceByName(const std::string& subject)
{
    std::string mail =
        "From: =?UTF-8?B?5L2Q6Jek6Iqx5a2Q?= <alice@example.jp>\r\n"
        "To: bob@example.jp\r\n"
        "Subject: " +
        subject +
        "\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"part\"\r\n\r\n"
        "--part\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\nthree files\r\n";
    for (const char* name : {"minutes.pdf", "notes.txt", "figures.zq9"}) {
        mail += "--part\r\nContent-Type: application/octet-stream; name=\"" + std::string(name) +
                "\"\r\nContent-Transfer-Encoding: base64\r\n\r\nAAECAwQFBgcICQ==\r\n";
    }
    return mail + "--part--\r\n";
}

// Bob's program started with his mail on and one mail in his box, fetched into the list.
void StartWithOneMail(QuelmPc& a, const char* file, const std::string& mail)
{
    const Entries settings = {{"Password", Bytes(InvertPassword("pw-bob"))},
                              {"Dispatch", Int32s({1})}};
    a.Settings(&settings);
    ASSERT_TRUE(Deliver("bob", file, mail));
    a.Start();
    ASSERT_TRUE(a.window);
    ASSERT_TRUE(a.RefreshNow());
    ASSERT_TRUE(WaitUntil([&] { return a.Bar().nMax == 1; })) << a.Shown();
}

// The view of the list's first mail, opened by a click on its row and found by a control it
// shows; null when none opened. *rowHeight: the height of the list's rows.
HWND OpenFirstMail(QuelmPc& a, int control, int* rowHeight)
{
    a.Raise();
    Key(VK_HOME);
    a.Settle();
    *rowHeight = FocusOf(a).rowHeight;
    EXPECT_GT(*rowHeight, 20);
    HWND view = nullptr;
    ClickUntil(a.mainWindow, a.window, CellOf(a, 0, 0, *rowHeight), false, [&] {
        view = a.program->FindDialogWith(control);
        return view != nullptr;
    });
    return view;
}

// A click on a mail's row opens it; closed, it leaves the host's own ticks fetching mail: the
// next mail in the box becomes a row with no prompt of the test. The sender shows in the list
// by the name his mail gives him, and an answer goes to his address.
TEST(QuelmMail, AMailOpenedByAClickLeavesTheMailComing)
{
    QuelmPc a("quelm_mail_click", false);
    ASSERT_TRUE(a.UseMailOrganisation());
    const DWORD interval = 10;  // seconds, the host's shortest update interval
    ASSERT_TRUE(a.folder.WriteBinary("TimerValue", &interval, sizeof interval));
    StartWithOneMail(a, "1765500000.M1P1.click", MailFromAliceByName("first"));
    ASSERT_FALSE(HasFatalFailure());
    int rowHeight = 0;
    HWND view = OpenFirstMail(a, IDC_MAIL_ATTACHMENTS, &rowHeight);
    ASSERT_TRUE(view) << "the mail's view";
    EXPECT_EQ("first", ItemText(view, IDC_MAIL_SUBJECT));
    EXPECT_EQ(3, SendDlgItemMessageA(view, IDC_MAIL_ATTACHMENTS, LVM_GETITEMCOUNT, 0, 0));
    RECT ok = {};
    GetWindowRect(GetDlgItem(view, IDOK), &ok);
    ClickAt({(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(view); })) << "OK closes it";

    ASSERT_TRUE(Deliver("bob", "1765500000.M2P1.click", MailFromAliceByName("second")));
    EXPECT_TRUE(WaitUntil([&] { return a.Bar().nMax == 2; }, 4 * interval * 1000))
        << "the second mail fetched by the host's own ticks: " << a.Shown();

    // The answer side of the first mail (now below the second) answers it, to alice's address.
    a.Raise();
    HWND answer = nullptr;
    for (int row = 0; row < 2 && answer == nullptr; ++row) {
        ASSERT_TRUE(ClickUntil(a.mainWindow, a.window, CellOf(a, row, 1, rowHeight), false, [&] {
            answer = a.program->FindDialogWith(IDC_MAIL_REPLY_GOOD);
            return answer != nullptr || FocusOf(a).row == row;
        }));
        if (answer == nullptr) {
            ClickAt(CellOf(a, row, 1, rowHeight));
            answer = WaitForDialogWith(*a.program, IDC_MAIL_REPLY_GOOD, 3000);
        }
    }
    ASSERT_TRUE(answer) << "the answer dialog";
    EXPECT_EQ("alice@example.jp", ItemText(answer, IDC_MAIL_TO));
    PostMessageA(answer, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(answer); }));

    // What the list shows the sender by: the name the mail gave her.
    StoredMails stored(a);
    ASSERT_EQ(2, stored.store.GetCount());
    EXPECT_STREQ("佐藤花子 <alice@example.jp>",
                 stored.store.GetRecord(stored.store.GetOrdered(0))->GetSenderName());
    a.Close();
}

// A mail handed on as mailbox files keep it, behind a separator line "From " with an address
// and a date, opens with its subject and text, and the list shows its sender.
TEST(QuelmMail, AMailBehindAMailboxSeparatorLineOpensWithItsHeader)
{
    QuelmPc a("quelm_mail_separator", false);
    ASSERT_TRUE(a.UseMailOrganisation());
    StartWithOneMail(a, "1765500000.M1P1.separator",
                     "From alice@example.jp Tue Dec 15 09:30:00 2026\r\n"
                     "From: =?UTF-8?B?5L2Q6Jek6Iqx5a2Q?= <alice@example.jp>\r\n"
                     "To: bob@example.jp\r\n"
                     "Subject: =?ISO-2022-JP?B?GyRCOiNGfCROTT1EahsoQg==?=\r\n"
                     "MIME-Version: 1.0\r\n"
                     "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\n"
                     "\x1b$B8a8e$N2q5D$O;0;~$+$i$G$9!#\x1b(B\r\n");
    ASSERT_FALSE(HasFatalFailure());
    // A mail without attachments is shown without the attachment list.
    int rowHeight = 0;
    HWND view = OpenFirstMail(a, IDC_MAIL_BODY, &rowHeight);
    ASSERT_TRUE(view) << "the mail's view";
    EXPECT_EQ("今日の予定", ItemText(view, IDC_MAIL_SUBJECT));
    EXPECT_EQ("午後の会議は三時からです。", ItemText(view, IDC_MAIL_BODY));
    EXPECT_EQ("<bob@example.jp>", ItemText(view, IDC_MAIL_TO));
    PostMessageA(view, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(view); }));

    StoredMails stored(a);
    ASSERT_EQ(1, stored.store.GetCount());
    EXPECT_STREQ("佐藤花子 <alice@example.jp>",
                 stored.store.GetRecord(stored.store.GetOrdered(0))->GetSenderName());
    a.Close();
}

TEST(QuelmMail, ARefusedPasswordIsToldOnce)
{
    QuelmPc a("quelm_mail_password", false);
    ASSERT_TRUE(a.UseMailOrganisation());
    const Entries settings = {{"Password", Bytes(InvertPassword("not-bobs"))},
                              {"Dispatch", Int32s({1})}};
    a.Settings(&settings);
    a.Start();
    ASSERT_TRUE(a.window);
    ASSERT_TRUE(a.RefreshNow());
    // The server takes its time over a refusal: the session may end after the button, and
    // the notice then comes with a later tick.
    VantorProcess::Box box;
    bool told = false;
    for (int tick = 0; tick < 10 && !told; ++tick) {
        a.Tick();
        told = a.program->AnswerBox(&box, 1000);
    }
    ASSERT_TRUE(told);
    EXPECT_NE(std::string::npos, box.text.find("POP3パスワードが不正")) << box.text;
    for (int tick = 0; tick < 3; ++tick) {
        a.RefreshNow();
        a.Tick();
    }
    EXPECT_FALSE(a.program->AnswerBox(&box, 3000)) << box.text;
    a.Close();
}

// A server that refuses the connection (nothing listens on 127.0.0.2) is told once, as the
// SMTP or the POP3 server's address.
TEST(QuelmMail, AServerThatRefusesIsToldOnce)
{
    const struct {
        const char* smtp;
        const char* pop3;
        const char* notice;
    } cases[] = {
        {"127.0.0.2", nullptr, "SMTPサーバーアドレスが不正です。"},
        {nullptr, "127.0.0.2", "POP3サーバーアドレスが不正です。"},
    };
    for (const auto& c : cases) {
        QuelmPc a(std::string("quelm_mail_refused_") + (c.smtp ? "smtp" : "pop3"), false);
        ASSERT_TRUE(a.UseMailOrganisation(c.smtp, c.pop3));
        const Entries settings = {{"Password", Bytes(InvertPassword("pw-bob"))},
                                  {"Dispatch", Int32s({1})}};
        a.Settings(&settings);
        // Without mail to send, no SMTP session begins.
        if (c.smtp) {
            ASSERT_EQ(1, QueueAsLastRun(a));
        }
        a.Start();
        ASSERT_TRUE(a.window);
        ASSERT_TRUE(a.RefreshNow());
        a.Tick();
        VantorProcess::Box box;
        ASSERT_TRUE(a.program->AnswerBox(&box)) << c.notice;
        EXPECT_NE(std::string::npos, box.text.find(c.notice)) << box.text;
        for (int tick = 0; tick < 2; ++tick) {
            a.RefreshNow();
            a.Tick();
        }
        EXPECT_FALSE(a.program->AnswerBox(&box, 3000)) << box.text;
        if (c.smtp) {
            // The mail is still unsent: No keeps it for the next start.
            PostMessageA(a.mainWindow, WM_CLOSE, 0, 0);
            EXPECT_TRUE(a.program->AnswerBoxWith(&box, IDNO));
            EXPECT_EQ(0, a.program->WaitForExit());
        } else {
            a.Close();
        }
    }
}

// A mail queued at the plug-in's last run waits in the send box: closing asks once, and Yes
// sends it before the program ends.
TEST(QuelmMail, MailLeftUnsentIsOfferedAtClosingAndYesSendsIt)
{
    QuelmPc a("quelm_mail_unsent", false);
    ASSERT_TRUE(a.UseMailOrganisation());
    const Entries settings = {{"Password", Bytes(InvertPassword("pw-bob"))}};
    a.Settings(&settings);
    ASSERT_EQ(1, QueueAsLastRun(a));
    a.Start();
    ASSERT_TRUE(a.window);
    PostMessageA(a.mainWindow, WM_CLOSE, 0, 0);
    VantorProcess::Box box;
    ASSERT_TRUE(a.program->AnswerBoxWith(&box, IDYES));
    EXPECT_NE(std::string::npos, box.text.find("まだ送信されていないメールがあります")) << box.text;
    EXPECT_EQ(0, a.program->WaitForExit());
    EXPECT_FALSE(a.program->AnswerBox(&box, 1000)) << box.text;
    int arrived = 0;
    for (int wait = 0; wait < 50 && arrived == 0; ++wait) {
        arrived = MailsIn("alice");
        if (!arrived) Sleep(100);
    }
    EXPECT_EQ(1, arrived);
}

// A POP3 server that takes the connection and never says a word: the update button comes back
// within its bound (kAnswerBoundMs), the session going on on the mail worker
// until the reply time-out (60 s), and the window answers and paints all the while.
TEST(QuelmMail, ASilentPop3ServerNeverFreezesTheWindow)
{
    Relay silent("127.0.0.3", 110);
    ASSERT_TRUE(silent.Listening());
    QuelmPc a("quelm_mail_silent", false);
    ASSERT_TRUE(a.UseMailOrganisation(nullptr, "127.0.0.3"));
    const Entries settings = {{"Password", Bytes(InvertPassword("pw-bob"))}};
    a.Settings(&settings);
    a.Start();
    ASSERT_TRUE(a.window);
    a.Settle();
    const DWORD start = GetTickCount();
    UpdateButton button(a);
    int answers = 0;
    while (!button.done) {
        DWORD_PTR result = 0;
        RedrawWindow(a.window, nullptr, nullptr, RDW_INVALIDATE);
        if (SendMessageTimeoutA(a.window, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result))
            ++answers;
        else
            ADD_FAILURE() << "the window did not answer within 2 s, " << GetTickCount() - start
                          << " ms after the press";
        Sleep(1000);
    }
    EXPECT_TRUE(button.answered);
    EXPECT_GE(silent.Connections(), 1);
    EXPECT_LE(button.milliseconds / kAnswerBoundMs, 1.0) << button.milliseconds << " ms";
    EXPECT_GT(answers, 0) << "the window answered while the server was silent";
    VantorProcess::Box box;
    a.Tick();
    a.program->AnswerBox(&box, 3000);  // a notice of the failed receipt, if any
    a.Close();
}

// The mails the fault server received so far.
int FaultServerMails()
{
    return FilesIn(FaultFolder() + "\\received");
}

// A PC whose one mail, queued at its last run, goes to the fault server (tools/mailservers)
// through a relay at smtpAddress, port 25, that the test holds: with the scenario
// "smtp-slow-text" the server takes each mail's text 1.5 s late.
struct SlowSmtpPc {
    SlowSmtpPc(const std::string& name, const char* smtpAddress)
        : address(smtpAddress),
          relay(smtpAddress, 25, static_cast<unsigned short>(std::atoi(PortOrZero()))),
          pc(name, false),
          received(FaultServerMails())
    {
    }
    static const char* PortOrZero()
    {
        const char* port = std::getenv("FW_FAULT_PORT");
        return port ? port : "0";
    }
    void Start()
    {
        ASSERT_TRUE(std::getenv("FW_FAULT_PORT")) << "run beside tools/mailservers";
        ASSERT_TRUE(relay.Listening());
        ASSERT_TRUE(WriteWholeFile(FaultFolder() + "\\scenario", "smtp-slow-text"));
        ASSERT_TRUE(pc.UseMailOrganisation(address));
        const Entries settings = {{"Password", Bytes(InvertPassword("pw-bob"))}};
        pc.Settings(&settings);
        ASSERT_EQ(1, QueueAsLastRun(pc));
        pc.Start();
        ASSERT_TRUE(pc.window);
    }

    const char* address;
    Relay relay;
    QuelmPc pc;
    // The server's mails before this PC's.
    int received;
};

// A re-logon while a mail is on its way to a slow SMTP server (the fault server's, reached
// through the program's port 25 of another address): the running session is not cut, and
// the mail arrives exactly once.
TEST(QuelmMail, AReLogonDuringASendLeavesTheMailToArriveOnce)
{
    SlowSmtpPc slow("quelm_mail_relogon", "127.0.0.4");
    ASSERT_NO_FATAL_FAILURE(slow.Start());
    QuelmPc& a = slow.pc;
    {
        UpdateButton button(a);
        for (int waited = 0; slow.relay.Connections() == 0 && waited < 10000; waited += 20)
            Sleep(20);
        ASSERT_GE(slow.relay.Connections(), 1) << "the send began";
        DWORD_PTR result = 0;
        EXPECT_TRUE(SendMessageTimeoutA(a.window, PluginMessage::UM_RELOGON, 0, 0, SMTO_NORMAL,
                                        kTimeoutMs, &result));
    }
    // The mail arrives once the slow send has ended, however long a loaded machine takes for
    // it; the rounds after it send nothing again.
    EXPECT_TRUE(WaitUntil(
        [&] {
            a.RefreshNow();
            a.Tick();
            Sleep(500);
            return FaultServerMails() > slow.received;
        },
        60000));
    for (int round = 0; round < 3; ++round) {
        a.RefreshNow();
        a.Tick();
        Sleep(1000);
    }
    EXPECT_EQ(slow.received + 1, FaultServerMails());
    // Nothing is left to send: closing asks nothing.
    PostMessageA(a.mainWindow, WM_CLOSE, 0, 0);
    VantorProcess::Box box;
    EXPECT_FALSE(a.program->AnswerBox(&box, 3000)) << box.text;
    EXPECT_EQ(0, a.program->WaitForExit());
}

// Closing while a session sends the mail to a slow SMTP server (the fault server's, through
// the program's port 25 of another address): the mail is on its way, not left unsent, so
// closing asks nothing, and the mail arrives.
TEST(QuelmMail, ClosingWhileTheMailIsOnItsWayAsksNothing)
{
    SlowSmtpPc slow("quelm_mail_closing", "127.0.0.5");
    ASSERT_NO_FATAL_FAILURE(slow.Start());
    QuelmPc& a = slow.pc;
    // The host's ticks start the send (the first ones after the start may not reach it).
    ASSERT_TRUE(WaitUntil(
        [&] {
            a.Tick();
            return WaitUntil([&] { return slow.relay.Connections() > 0; }, 500);
        },
        20000))
        << "the send began";
    PostMessageA(a.mainWindow, WM_CLOSE, 0, 0);
    VantorProcess::Box box;
    EXPECT_FALSE(a.program->AnswerBox(&box, 3000)) << box.text;
    EXPECT_EQ(0, a.program->WaitForExit());
    EXPECT_TRUE(WaitUntil([&] { return FaultServerMails() == slow.received + 1; }))
        << "the mail arrived";
}

// How long the window took to take a posted command (the launcher's button-size toggle) and
// show its effect: the time it holds every click and timer. 0 when it never did within limitMs.
DWORD PostedCommandAnswer(const QuelmPc& pc, DWORD limitMs)
{
    namespace Msg = MainWindowMessage;
    const HWND sizeButton = FindLauncherButton(pc.mainWindow, Msg::kCommandButtonSize);
    RECT before = {};
    GetWindowRect(sizeButton, &before);
    const DWORD start = GetTickCount();
    PostMessageA(pc.mainWindow, WM_COMMAND, Msg::kCommandButtonSize,
                 reinterpret_cast<LPARAM>(sizeButton));
    for (;;) {
        RECT now = {};
        GetWindowRect(sizeButton, &now);
        const DWORD waited = GetTickCount() - start;
        if (now.right - now.left != before.right - before.left) return waited ? waited : 1;
        if (waited > limitMs) return 0;
        Sleep(10);
    }
}

// The update button with a POP3 server that answers every command 1.5 s late (a session of
// three mails takes about 20 s): the window takes posted commands within its bound (2 s,
// kAnswerBoundMs) all the while, and the mails arrive when the session ends,
// with no tick. Closing in the middle of a second session ends within its bound (5 s,
// CommunicatorThread::kStopWaitMs), and a later session brings every mail once.
TEST(QuelmMail, ASlowPop3ServerNeverHoldsTheWindowAndClosingEndsItsSession)
{
    const char* faultPort = std::getenv("FW_FAULT_PORT");
    ASSERT_TRUE(faultPort) << "run beside tools/mailservers";
    const std::string fault = FaultFolder();
    ASSERT_TRUE(WriteWholeFile(fault + "\\scenario", "pop3-slow"));
    const std::string maildrop = fault + "\\maildrop";
    CreateDirectoryA(maildrop.c_str(), nullptr);
    auto drop = [&](int first) {
        for (int n = first; n < first + 3; ++n) {
            const std::string id = std::to_string(n);
            const std::string mail =
                "From: alice@example.jp\r\nTo: bob@example.jp\r\n"
                "Date: Mon, 14 Dec 2026 10:00:0" +
                id +
                " +0900\r\n"
                "Message-ID: <slow-" +
                id +
                "@example.jp>\r\n"
                "Subject: slow-" +
                id + "\r\n\r\nslowly\r\n";
            ASSERT_TRUE(WriteWholeFile(maildrop + "\\" + std::to_string(n) + ".eml", mail));
        }
    };
    drop(1);
    Relay slow("127.0.0.6", 110, static_cast<unsigned short>(std::atoi(faultPort)));
    ASSERT_TRUE(slow.Listening());
    QuelmPc a("quelm_mail_slow", false);
    ASSERT_TRUE(a.UseMailOrganisation(nullptr, "127.0.0.6"));
    const Entries settings = {{"Password", Bytes(InvertPassword("pw-bob"))}};
    a.Settings(&settings);
    a.Start();
    ASSERT_TRUE(a.window);
    const double windowBoundMs = kAnswerBoundMs;
    auto clickUpdate = [&] {
        const HWND button =
            FindLauncherButton(a.mainWindow, MainWindowMessage::kCommandFetchUpdates);
        ASSERT_TRUE(button);
        ASSERT_TRUE(a.Raise());
        RECT rect = {};
        GetWindowRect(button, &rect);
        ClickAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    };

    // The list's rows (its scroll bar's range) before.
    const int rows = a.Bar().nMax;
    // The command log holds the commands of earlier tests too.
    const int users = CommandsLogged("USER");
    const int quits = CommandsLogged("QUIT");
    clickUpdate();
    ASSERT_TRUE(WaitUntil([&] { return CommandsLogged("USER") > users; }, 10000))
        << "the session began";
    DWORD slowest = 0;
    int probes = 0;
    while (CommandsLogged("QUIT") == quits && probes < 60) {
        const DWORD answer = PostedCommandAnswer(a, 30000);
        ASSERT_NE(0u, answer) << "the window took no command for 30 s";
        slowest = (std::max)(slowest, answer);
        ++probes;
        Sleep(300);
    }
    EXPECT_GE(probes, 5) << "probed while the session ran";
    EXPECT_LE(slowest / windowBoundMs, 1.0) << "slowest answer " << slowest << " ms";
    std::printf("slowest of %d answers: %lu ms, %.2f of the bound\n", probes, slowest,
                slowest / windowBoundMs);
    EXPECT_TRUE(WaitUntil([&] { return a.Bar().nMax == rows + 3; }, 10000))
        << "the session's mails are rows when it ends";
    EXPECT_EQ(0, FilesIn(maildrop));

    // Closed in the middle of the next session, after its first mail was retrieved.
    drop(4);
    const int retrieved = CommandsLogged("RETR");
    clickUpdate();
    ASSERT_TRUE(WaitUntil([&] { return CommandsLogged("RETR") > retrieved + 1; }, 30000));
    const DWORD closing = GetTickCount();
    PostMessageA(a.mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, a.program->WaitForExit(30000));
    const double stopBoundMs = CommunicatorThread::kStopWaitMs;
    std::printf("closing: %lu ms, %.2f of the bound\n", GetTickCount() - closing,
                (GetTickCount() - closing) / stopBoundMs);
    EXPECT_LE((GetTickCount() - closing) / stopBoundMs, 1.0)
        << "closing took " << GetTickCount() - closing << " ms";

    // Each mail is in the spool or still on the server: a plain server now brings them all
    // (six rows, the maildrop empty), none twice.
    ASSERT_TRUE(WriteWholeFile(fault + "\\scenario", "pop3-normal"));
    a.Start();
    ASSERT_TRUE(a.window);
    ASSERT_TRUE(a.RefreshNow());
    EXPECT_TRUE(WaitUntil([&] { return a.Bar().nMax == rows + 6; }, 10000));
    EXPECT_EQ(0, FilesIn(maildrop));
    a.Close();
}

// The name service of the test's namespace (127.0.0.53) taking queries and never answering:
// each name not in the hosts file takes the resolver's whole time-out (seconds).
class SilentNameService {
public:
    SilentNameService()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        socket_ = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        sockaddr_in at = {};
        at.sin_family = AF_INET;
        at.sin_port = htons(53);
        at.sin_addr.s_addr = inet_addr("127.0.0.53");
        listening_ = bind(socket_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    }
    ~SilentNameService()
    {
        closesocket(socket_);
        WSACleanup();
    }
    bool Listening() const { return listening_; }

private:
    SOCKET socket_ = INVALID_SOCKET;
    bool listening_ = false;
};

// A POP3 server named by a name the name service is slow to answer: the mail worker resolves
// it, so the window that takes the user's mail settings (at a re-logon) answers within its
// bound (kAnswerBoundMs) while the name is still being looked up.
TEST(QuelmMail, ASlowNameServiceNeverHoldsTheWindow)
{
    SilentNameService names;
    ASSERT_TRUE(names.Listening());
    QuelmPc a("quelm_mail_slow_name", false);
    ASSERT_TRUE(a.UseMailOrganisation(nullptr, "pop3.slow-name.example"));
    const Entries settings = {{"Password", Bytes(InvertPassword("pw-bob"))}};
    a.Settings(&settings);
    a.Start();
    ASSERT_TRUE(a.window);
    a.Settle();
    const DWORD start = GetTickCount();
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutA(a.window, PluginMessage::UM_RELOGON, 0, 0, SMTO_NORMAL, 60000,
                                    &result));
    const DWORD took = GetTickCount() - start;
    EXPECT_LE(took / kAnswerBoundMs, 1.0) << "took " << took << " ms";
    std::printf("re-logon: %lu ms, %.2f of the bound\n", took, took / kAnswerBoundMs);
    a.Close();
}

}  // namespace
