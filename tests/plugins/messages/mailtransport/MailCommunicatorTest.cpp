// The communicator under Wine against real mail servers on 127.0.0.1 (dovecot for POP3 and
// an SMTP server delivering into the same Maildirs) and against our fault server; started
// by tools/mailservers/with-mailservers.sh.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MailNetSupport.h"
#include "foundation/MessageBoxSeam.h"
#include "plugins/messages/mailtransport/CommunicatorThread.h"
#include "plugins/messages/mailtransport/MailCommunicator.h"
#include "plugins/messages/mailtransport/Pop3Session.h"
#include "plugins/messages/mailtransport/ProgressWindow.h"
#include "support/UnixProgram.h"

namespace {

std::atomic<int> g_notices{0};
std::string g_noticeText;
DWORD g_noticeThread = 0;

int CountNotice(void*, const char* text, const char*, unsigned)
{
    ++g_notices;
    g_noticeText = text;
    g_noticeThread = GetCurrentThreadId();
    return IDOK;
}

// Gives the notices the worker posted to this thread their turn, as the plug-in's message
// loop would.
void PumpNotices(DWORD milliseconds = 300)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < milliseconds; Sleep(10)) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    }
}

unsigned short Port(const char* name)
{
    const char* value = std::getenv(name);
    return value ? static_cast<unsigned short>(std::atoi(value)) : 0;
}

// A folder of the Linux side as Wine sees it.
std::string WinePath(const std::string& unixPath)
{
    std::string path = "Z:" + unixPath;
    for (char& c : path) c = c == '/' ? '\\' : c;
    return path;
}

std::vector<std::string> ReadFolder(const std::string& folder)
{
    std::vector<std::string> texts;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return texts;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        std::ifstream in(folder + "\\" + found.cFileName, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return texts;
}

// Mails waiting in a user's Maildir on the POP3 server.
std::vector<std::string> Maildir(const std::string& user)
{
    std::string root = WinePath(std::getenv("FW_MAILDIR")) + "\\" + user;
    std::vector<std::string> texts = ReadFolder(root + "\\new");
    std::vector<std::string> seen = ReadFolder(root + "\\cur");
    texts.insert(texts.end(), seen.begin(), seen.end());
    return texts;
}

std::string FaultDir()
{
    return WinePath(std::getenv("FW_FAULT_DIR"));
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// What "reg query" prints for the spool index of a user and direction.
std::string RegQuery(const std::string& customKey, int user, const char* direction)
{
    char command[512];
    std::snprintf(
        command, sizeof command,
        "reg query \"HKCU\\Software\\Marrowick\\FERROWYN\\1.11\\%s\\Sarnic\\%08d\\%s\" 2>&1",
        customKey.c_str(), user, direction);
    std::string output;
    FILE* pipe = _popen(command, "r");
    if (!pipe) return output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    _pclose(pipe);
    return output;
}

class MailCommunicatorTest : public ::testing::Test {
protected:
    static constexpr DWORD kReplyTimeoutMs = 1500;

    void SetUp() override
    {
        ASSERT_NE(Port("FW_POP3_PORT"), 0) << "run through tools/mailservers/with-mailservers.sh";
        // Wine reuses process ids: the clock keeps runs apart too.
        customKey_ = std::string("mailnet-") + std::to_string(GetCurrentProcessId()) + "-" +
                     std::to_string(GetTickCount64()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name();
        WriteFile("CustomKey.txt", customKey_ + "\r\n");
        g_notices = 0;
        g_noticeText.clear();
        g_noticeThread = 0;
        previous_ = SetMessageBoxHandler(CountNotice);
    }
    void TearDown() override
    {
        SetMessageBoxHandler(previous_);
        RegDeleteTreeA(HKEY_CURRENT_USER,
                       ("Software\\Marrowick\\FERROWYN\\1.11\\" + customKey_).c_str());
    }

    // A PC of the office: the communicator of one user against the servers on the ports.
    std::unique_ptr<MailCommunicator> Pc(int user, const std::string& address,
                                         unsigned short smtpPort, unsigned short pop3Port,
                                         const char* pop3User = nullptr,
                                         const char* password = nullptr,
                                         DWORD replyTimeoutMs = kReplyTimeoutMs)
    {
        std::unique_ptr<MailCommunicator> pc(new MailCommunicator(GetModuleHandleA(nullptr)));
        pc->SetServerPorts(smtpPort, pop3Port);
        pc->SetReplyTimeout(replyTimeoutMs);
        pc->Configure(user, address.c_str(), smtpPort ? "127.0.0.1" : "",
                      pop3Port ? "127.0.0.1" : "", pop3User ? pop3User : "", password,
                      "FERROWYN送信", "送信中･･･", "FERROWYN受信", "受信中･･･");
        pc->SetIntervals(1, pop3User ? 1 : 0);
        return pc;
    }

    void Queue(MailCommunicator* pc, const OutgoingMail& mail)
    {
        MessageRecord record;
        mail.Fill(&record);
        pc->QueueMail(&record);
    }

    // A PC that sends through the fault server in the scenario, with one mail to `to` queued.
    std::unique_ptr<MailCommunicator> FaultSender(int user, const char* scenario,
                                                  const char* to = "dave@example.jp",
                                                  DWORD replyTimeoutMs = kReplyTimeoutMs,
                                                  const char* subject = "test")
    {
        SetScenario(scenario);
        std::unique_ptr<MailCommunicator> pc = Pc(user, "alice@example.jp", Port("FW_FAULT_PORT"),
                                                  0, nullptr, nullptr, replyTimeoutMs);
        OutgoingMail mail;
        mail.to = {to};
        mail.subject = subject;
        Queue(pc.get(), mail);
        return pc;
    }

    void SetScenario(const std::string& name) { WriteFile(FaultDir() + "\\scenario", name); }

    std::string customKey_;
    MessageBoxHandler previous_ = nullptr;
};

std::string Binary(size_t size)
{
    std::string data;
    for (size_t i = 0; i < size; ++i) data += char((i * 7 + i / 256) & 0xFF);
    return data;
}

TEST_F(MailCommunicatorTest, AJapaneseMailWithAttachmentsGoesOutBySmtpAndComesBackByPop3)
{
    struct Case {
        const char* name;
        size_t attachmentBytes;
        size_t parts;
    };
    const Case cases[] = {{"whole", 3000, 1}, {"split into three parts", 100000, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutgoingMail mail;
        mail.to = {"bob@example.jp"};
        mail.bcc = {"carol@example.jp"};
        mail.subject = "会議の資料について（第２回）";
        mail.body =
            "山田様\r\n\r\n明日の会議の資料を送ります。\r\n.\r\n以上、よろしくお願いします。";
        mail.attachments = {{"議事録.txt", "第１回の議事録\r\n"},
                            {"data.bin", Binary(c.attachmentBytes)}};

        std::unique_ptr<MailCommunicator> pcA = Pc(11, "alice@example.jp", Port("FW_SMTP_PORT"), 0);
        Queue(pcA.get(), mail);
        EXPECT_EQ(pcA->GetSendQueueCount(), int(c.parts));
        pcA->SendNow(209, nullptr);
        EXPECT_EQ(pcA->GetSendQueueCount(), 0);
        EXPECT_EQ(pcA->GetFailureCode(), 0);

        // Every part reached both recipients as a mail of its own, and none names the Bcc.
        std::vector<std::string> bobs = Maildir("bob");
        ASSERT_EQ(bobs.size(), c.parts);
        EXPECT_EQ(Maildir("carol").size(), c.parts);
        for (const std::string& text : bobs) {
            EXPECT_EQ(text.find("Bcc"), std::string::npos);
            EXPECT_EQ(text.find("carol"), std::string::npos);
        }

        std::unique_ptr<MailCommunicator> pcB =
            Pc(12, "bob@example.jp", 0, Port("FW_POP3_PORT"), "bob", "pw-bob");
        pcB->ReceiveNow(0, nullptr);
        EXPECT_EQ(pcB->GetFailureCode(), 0);
        EXPECT_EQ(Maildir("bob").size(), 0u);
        ASSERT_EQ(pcB->GetReceivedCount(), 1);
        MessageRecord received;
        SpoolEntry* entry = pcB->FetchReceivedMail(&received);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(received.GetSenderName(), "alice@example.jp");
        EXPECT_STREQ(received.GetSubject(), mail.subject.c_str());
        EXPECT_STREQ(received.GetText(), mail.body.c_str());
        ASSERT_EQ(received.GetToCount(), 1);
        EXPECT_STREQ(received.GetTo(0)->address, "bob@example.jp");
        EXPECT_EQ(received.GetBccCount(), 0);
        ASSERT_EQ(received.GetAttachmentCount(), 2);
        for (int i = 0; i < 2; ++i) {
            const AttachedFile* file = received.GetAttachment(i);
            EXPECT_STREQ(file->GetName(), mail.attachments[size_t(i)].first.c_str());
            EXPECT_TRUE(std::string(reinterpret_cast<const char*>(file->GetData()),
                                    size_t(file->GetSize())) == mail.attachments[size_t(i)].second);
        }
        pcB->ReleaseReceivedMail(entry);
        EXPECT_EQ(pcB->GetReceivedCount(), 0);

        // The Bcc recipient fetches the same mail.
        std::unique_ptr<MailCommunicator> pcC =
            Pc(13, "carol@example.jp", 0, Port("FW_POP3_PORT"), "carol", "pw-carol");
        pcC->ReceiveNow(0, nullptr);
        ASSERT_EQ(pcC->GetReceivedCount(), 1);
        MessageRecord copy;
        pcC->ReleaseReceivedMail(pcC->FetchReceivedMail(&copy));
        EXPECT_STREQ(copy.GetText(), mail.body.c_str());
    }
}

// Python's email package writes a mail in UTF-8 into the user's Maildir (FW_UTF8_MAIL_WRITER).
// The writer is a Linux program: Wine starts it but gives no handle to wait on, so the mail
// itself is awaited.
bool WriteUtf8Mail(const std::string& user)
{
    const std::string command = "Z:\\usr\\bin\\python3 \"" FW_UTF8_MAIL_WRITER "\" \"" +
                                std::string(std::getenv("FW_MAILDIR")) + "/" + user + "\"";
    if (!StartUnixProgram(command)) return false;
    for (DWORD waited = 0; waited < 30000; waited += 100) {
        if (!Maildir(user).empty()) return true;
        Sleep(100);
    }
    return false;
}

// The subject and the sender's name as UTF-8 encoded words, an 8-bit UTF-8 body and an
// attachment named in UTF-8 by RFC 2231 read as code page 932, with the geta mark for the
// letter it lacks.
TEST_F(MailCommunicatorTest, AMailInUtf8ReadsInCodePage932)
{
    ASSERT_TRUE(WriteUtf8Mail("bob"));
    std::unique_ptr<MailCommunicator> pc =
        Pc(12, "bob@example.jp", 0, Port("FW_POP3_PORT"), "bob", "pw-bob");
    pc->ReceiveNow(0, nullptr);
    EXPECT_EQ(pc->GetFailureCode(), 0);
    ASSERT_EQ(pc->GetReceivedCount(), 1);
    MessageRecord received;
    SpoolEntry* entry = pc->FetchReceivedMail(&received);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(received.GetSenderName(), "鈴木 一郎 <suzuki@example.jp>");
    EXPECT_STREQ(received.GetSubject(), "来週の会議について");
    EXPECT_STREQ(received.GetText(),
                 "山田様\r\n\r\n来週の会議の資料です。\r\n①〜③をご覧ください。Caf〓");
    ASSERT_EQ(received.GetAttachmentCount(), 1);
    const AttachedFile* file = received.GetAttachment(0);
    EXPECT_STREQ(file->GetName(), "議事録.pdf");
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += char(i);
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(file->GetData()),
                            size_t(file->GetSize())) == bytes);
    pc->ReleaseReceivedMail(entry);
}

// Sample mails of other mailers, put into the user's Maildir as the server keeps them: their
// wire form without its terminating line (none of them has a line that begins with a dot).
void PutSamples(const std::string& user, std::initializer_list<const char*> names)
{
    const std::string box = WinePath(std::getenv("FW_MAILDIR")) + "\\" + user;
    for (const char* name : names) {
        std::ifstream in(std::string(FW_MAIL_SAMPLES) + "\\" + name + ".eml", std::ios::binary);
        std::ostringstream wire;
        wire << in.rdbuf();
        const std::string text = wire.str();
        ASSERT_GT(text.size(), 3u) << name;
        WriteFile(box + "\\tmp\\" + name, text.substr(0, text.size() - 3));
        ASSERT_TRUE(MoveFileA((box + "\\tmp\\" + name).c_str(), (box + "\\new\\" + name).c_str()));
    }
}

// Fetched by POP3, a carrier's bounce whose EUC-JP notice is labelled ISO-2022-JP under a raw
// EUC-JP subject, a mail in GB2312 and a raw UTF-8 file name cut inside its last character
// read in code page 932.
TEST_F(MailCommunicatorTest, MailsOfOtherMailersReadInCodePage932)
{
    PutSamples("bob", {"euc_jp_bounce", "gb2312", "utf8_cut_name"});
    std::unique_ptr<MailCommunicator> pc =
        Pc(14, "bob@example.jp", 0, Port("FW_POP3_PORT"), "bob", "pw-bob");
    pc->ReceiveNow(0, nullptr);
    EXPECT_EQ(pc->GetFailureCode(), 0);
    ASSERT_EQ(pc->GetReceivedCount(), 3);
    int checked = 0;
    for (int i = 0; i < 3; ++i) {
        MessageRecord received;
        SpoolEntry* entry = pc->FetchReceivedMail(&received);
        ASSERT_NE(entry, nullptr);
        const std::string subject = received.GetSubject();
        if (subject == "テスト") {
            EXPECT_STREQ(received.GetText(),
                         "次のあて先へのメッセージはエラーのため送信できませんでした。\r\n"
                         "あて先: user@carrier.example.ne.jp\r\n件名: テスト");
            ++checked;
        } else if (subject == "哈哈") {
            EXPECT_STREQ(received.GetSenderName(), "王 <sender@example.org>");
            EXPECT_STREQ(received.GetText(), "哈哈");
            ++checked;
        } else if (subject == "card") {
            ASSERT_EQ(received.GetAttachmentCount(), 1);
            EXPECT_STREQ(received.GetAttachment(0)->GetName(), "Карточка клиент〓");
            ++checked;
        }
        pc->ReleaseReceivedMail(entry);
    }
    EXPECT_EQ(checked, 3);
}

TEST_F(MailCommunicatorTest, ARestartBetweenQueueingAndSendingLosesNothingAndSendsOnce)
{
    OutgoingMail mail;
    mail.to = {"dave@example.jp"};
    {
        std::unique_ptr<MailCommunicator> before =
            Pc(21, "alice@example.jp", Port("FW_SMTP_PORT"), 0);
        before->StopSendTimer();
        for (const char* subject : {"first", "second"}) {
            mail.subject = subject;
            Queue(before.get(), mail);
        }
        EXPECT_EQ(before->GetSendQueueCount(), 2);
    }
    std::string index = RegQuery(customKey_, 21, "SEND");
    EXPECT_NE(index.find("Count    REG_DWORD    0x2"), std::string::npos) << index;
    EXPECT_NE(index.find("Path00000001    REG_SZ"), std::string::npos) << index;
    EXPECT_EQ(Maildir("dave").size(), 0u);

    std::unique_ptr<MailCommunicator> after = Pc(21, "alice@example.jp", Port("FW_SMTP_PORT"), 0);
    EXPECT_EQ(after->GetSendQueueCount(), 2);
    after->SendNow(0, nullptr);
    after->SendNow(0, nullptr);
    EXPECT_EQ(after->GetSendQueueCount(), 0);
    std::vector<std::string> delivered = Maildir("dave");
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_NE((delivered[0] + delivered[1]).find("Subject: first"), std::string::npos);
    EXPECT_NE((delivered[0] + delivered[1]).find("Subject: second"), std::string::npos);
    index = RegQuery(customKey_, 21, "SEND");
    EXPECT_NE(index.find("Count    REG_DWORD    0x0"), std::string::npos) << index;
}

std::string PlainMail(const std::string& subject)
{
    return "From: <sender@example.jp>\r\nTo: <dave@example.jp>\r\nSubject: " + subject +
           "\r\n\r\nhello\r\n";
}

void FillMaildrop(const std::vector<std::string>& subjects)
{
    CreateDirectoryA((FaultDir() + "\\maildrop").c_str(), nullptr);
    int n = 0;
    for (const std::string& subject : subjects)
        WriteFile(FaultDir() + "\\maildrop\\" + std::to_string(++n) + ".eml", PlainMail(subject));
}

std::vector<std::string> TakeAll(MailCommunicator* pc)
{
    std::vector<std::string> subjects;
    for (;;) {
        MessageRecord record;
        SpoolEntry* entry = pc->FetchReceivedMail(&record);
        if (!entry) return subjects;
        subjects.push_back(record.GetSubject() ? record.GetSubject() : "");
        pc->ReleaseReceivedMail(entry);
    }
}

// Waits, within a bound, until the session of the direction has ended. The program's own
// wait for a session ends at the session's deadline and a margin, even when the worker has
// not had the processor meanwhile (on a busy machine): the session's outcome comes later.
bool SessionEnded(MailCommunicator* pc, bool receive)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < 30000; Sleep(20)) {
        const uint32_t status = receive ? pc->GetReceiveStatus() : pc->GetSendStatus();
        if (status & Mailbox::kEnded) return true;
    }
    return false;
}

TEST_F(MailCommunicatorTest, ARestartBetweenRetrAndDeleFetchesNothingTwice)
{
    FillMaildrop({"one", "two"});
    SetScenario("pop3-drop-after-dele");
    {
        std::unique_ptr<MailCommunicator> before =
            Pc(31, "dave@example.jp", 0, Port("FW_FAULT_PORT"), "dave", "pw");
        before->ReceiveNow(0, nullptr);
        ASSERT_TRUE(SessionEnded(before.get(), true));
        EXPECT_EQ(before->GetFailureCode(), 2);
        EXPECT_EQ(TakeAll(before.get()), std::vector<std::string>{"one"});
    }
    SetScenario("pop3-normal");
    std::unique_ptr<MailCommunicator> after =
        Pc(31, "dave@example.jp", 0, Port("FW_FAULT_PORT"), "dave", "pw");
    after->ReceiveNow(0, nullptr);
    ASSERT_TRUE(SessionEnded(after.get(), true));
    EXPECT_EQ(after->GetFailureCode(), 0);
    EXPECT_EQ(TakeAll(after.get()), std::vector<std::string>{"two"});
    EXPECT_EQ(ReadFolder(FaultDir() + "\\maildrop").size(), 0u);
}

TEST_F(MailCommunicatorTest, EveryFaultServerCaseEndsWithItsFailureCodeInBoundedTime)
{
    // left: mails still queued (SMTP) or still on the server (POP3); taken: mails fetched;
    // commands: those the session sends, the connection's greeting counted as one.
    struct Case {
        const char* scenario;
        bool receive;
        int mails;
        int failure;
        int left;
        int taken;
        int notices;
        int commands;
    };
    const Case cases[] = {
        {"smtp-greeting-lines", false, 1, 0, 0, 0, 0, 7},
        {"smtp-drip", false, 1, 0, 0, 0, 0, 7},
        {"smtp-rcpt-451", false, 1, 1, 1, 0, 0, 4},
        // A part that reaches nobody is set aside, reported and told of; the other goes.
        {"smtp-rcpt-550", false, 2, 1, 0, 0, 1, 10},
        {"smtp-mail-550", false, 2, 1, 0, 0, 1, 9},
        {"smtp-data-554", false, 2, 1, 0, 0, 1, 11},
        {"smtp-text-451", false, 1, 1, 1, 0, 0, 6},
        {"smtp-text-554", false, 2, 1, 0, 0, 1, 12},
        {"smtp-no-read", false, 1, 1, 1, 0, 0, 6},
        // Never silent for the reply time-out, and still ended at the greeting's deadline.
        {"smtp-trickle", false, 1, 3, 1, 0, 0, 1},
        {"stall", false, 1, 3, 1, 0, 0, 1},
        {"stall", true, 1, 4, 1, 0, 0, 1},
        {"pop3-drip", true, 1, 0, 0, 1, 0, 8},
        {"pop3-trickle", true, 1, 4, 1, 0, 0, 1},
        // A status line that does not end within 64 KiB is a refusal.
        {"pop3-long-greeting", true, 1, 4, 1, 0, 0, 1},
        {"pop3-long-retr", true, 1, 2, 1, 0, 0, 7},
        // The first mail was deleted, but without QUIT the server keeps it; the spool knows
        // it, so the next session deletes it without storing it again.
        {"pop3-close-mid-retr", true, 2, 2, 2, 1, 0, 9},
        {"pop3-stat-huge", true, 1, 2, 1, 0, 0, 5},
    };
    int user = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + (c.receive ? " (POP3)" : " (SMTP)"));
        g_notices = 0;
        SetScenario(c.scenario);
        ++user;
        std::unique_ptr<MailCommunicator> pc;
        if (c.receive) {
            std::vector<std::string> subjects;
            for (int i = 0; i < c.mails; ++i) subjects.push_back("mail " + std::to_string(i));
            FillMaildrop(subjects);
            pc = Pc(user, "dave@example.jp", 0, Port("FW_FAULT_PORT"), "dave", "pw");
        } else {
            pc = Pc(user, "alice@example.jp", Port("FW_FAULT_PORT"), 0);
            OutgoingMail mail;
            mail.to = {"dave@example.jp"};
            for (int i = 0; i < c.mails; ++i) Queue(pc.get(), mail);
        }
        DWORD start = GetTickCount();
        if (c.receive)
            pc->ReceiveNow(0, nullptr);
        else
            pc->SendNow(0, nullptr);
        // The call's own bound: the worker's take-up of the request, each command's deadline
        // (the wait follows it from command to command) and the margin after the last. The
        // exchanges themselves take part of it: seconds for a few of them on two busy
        // processors.
        const DWORD bound = CommunicatorThread::kTakeUpWaitMs + c.commands * kReplyTimeoutMs +
                            CommunicatorThread::kWaitMarginMs;
        EXPECT_LT(GetTickCount() - start, bound);
        ASSERT_TRUE(SessionEnded(pc.get(), c.receive));
        EXPECT_EQ(pc->GetFailureCode(), c.failure);
        PumpNotices();
        if (c.receive) {
            EXPECT_EQ(int(TakeAll(pc.get()).size()), c.taken);
            EXPECT_EQ(int(ReadFolder(FaultDir() + "\\maildrop").size()), c.left);
            for (int i = 1; i <= c.mails; ++i)
                DeleteFileA((FaultDir() + "\\maildrop\\" + std::to_string(i) + ".eml").c_str());
        } else {
            EXPECT_EQ(pc->GetSendQueueCount(), c.left);
        }
        EXPECT_EQ(g_notices, c.notices);
    }
}

std::string SubjectOf(const std::string& text)
{
    size_t at = text.find("Subject: ");
    if (at == std::string::npos) return "";
    size_t end = text.find("\r\n", at);
    return text.substr(at + 9, end == std::string::npos ? std::string::npos : end - at - 9);
}

TEST_F(MailCommunicatorTest, OverSeveralSessionsEveryMailIsSpooledOnceOrStillOnTheServer)
{
    struct Case {
        const char* scenario;
        int mails;
        int failure;  // of every session
        int taken;    // over all sessions
        int notices;  // over all sessions
    };
    const Case cases[] = {
        // Every deletion refused: each mail is spooled once and stays on the server.
        {"pop3-dele-refused", 3, 2, 3, 0},
        // The first mail too large: never downloaded, told of once, the other one fetched.
        {"pop3-oversize", 2, 0, 1, 1},
        {"pop3-close-mid-retr", 3, 2, 1, 0},
        {"pop3-drop-after-dele", 3, 2, 1, 0},
        {"pop3-long-retr", 2, 2, 0, 0},
        {"pop3-trickle", 2, 4, 0, 0},
        // The same faults with several commands in flight.
        {"pop3-dele-refused pipelining", 3, 2, 3, 0},
        {"pop3-oversize pipelining", 2, 0, 1, 1},
        {"pop3-close-mid-retr pipelining", 3, 2, 1, 0},
        // Every RETR was answered before the server read the first DELE and dropped.
        {"pop3-drop-after-dele pipelining", 3, 2, 3, 0},
        {"pop3-long-retr pipelining", 2, 2, 0, 0},
    };
    int user = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        g_notices = 0;
        SetScenario(c.scenario);
        std::vector<std::string> subjects;
        for (int i = 0; i < c.mails; ++i) subjects.push_back("mail " + std::to_string(i));
        FillMaildrop(subjects);
        std::vector<std::string> taken;
        ++user;
        for (int session = 0; session < 3; ++session) {
            std::unique_ptr<MailCommunicator> pc =
                Pc(user, "dave@example.jp", 0, Port("FW_FAULT_PORT"), "dave", "pw");
            pc->ReceiveNow(0, nullptr);
            ASSERT_TRUE(SessionEnded(pc.get(), true)) << "session " << session;
            EXPECT_EQ(pc->GetFailureCode(), c.failure) << "session " << session;
            PumpNotices();
            std::vector<std::string> now = TakeAll(pc.get());
            taken.insert(taken.end(), now.begin(), now.end());
        }
        std::vector<std::string> left;
        for (const std::string& text : ReadFolder(FaultDir() + "\\maildrop"))
            left.push_back(SubjectOf(text));
        for (const std::string& subject : subjects) {
            int times = int(std::count(taken.begin(), taken.end(), subject));
            bool onServer = std::count(left.begin(), left.end(), subject) > 0;
            EXPECT_LE(times, 1) << subject;
            EXPECT_TRUE(times == 1 || onServer) << subject;
        }
        EXPECT_EQ(int(taken.size()), c.taken);
        EXPECT_EQ(g_notices, c.notices);
        for (int i = 1; i <= c.mails; ++i)
            DeleteFileA((FaultDir() + "\\maildrop\\" + std::to_string(i) + ".eml").c_str());
    }
}

// Lines of the fault server's command log equal to line (the log holds earlier tests' too).
int Logged(const std::string& line)
{
    std::ifstream log(FaultDir() + "\\commands.log", std::ios::binary);
    int count = 0;
    for (std::string got; std::getline(log, got);) count += got == line;
    return count;
}

// A server that gives no size before RETR (LIST n refused), with a mail over the cap first:
// the first session pulls it once, drops it, tells the user once and fetches the mail behind
// it; the next session passes it over without RETR and fetches what came since, telling
// nothing more. The large mail stays on the server.
TEST_F(MailCommunicatorTest, AMailTooLargeOnAServerWithoutSizesIsPulledOnceAndToldOnce)
{
    SetScenario("pop3-no-list");
    FillMaildrop({"huge", "small"});
    std::string huge = PlainMail("huge");
    const std::string line(1022, 'x');
    while (huge.size() <= Pop3Session::kMaxMailBytes + (1u << 20)) huge += line + "\r\n";
    WriteFile(FaultDir() + "\\maildrop\\1.eml", huge);
    const int retrieved = Logged("RETR 1");
    std::unique_ptr<MailCommunicator> pc =
        Pc(60, "dave@example.jp", 0, Port("FW_FAULT_PORT"), "dave", "pw", 30000);
    pc->ReceiveNow(0, nullptr);
    PumpNotices();
    EXPECT_EQ(Logged("RETR 1"), retrieved + 1);
    EXPECT_EQ(TakeAll(pc.get()), std::vector<std::string>({"small"}));
    EXPECT_EQ(g_notices, 1);

    WriteFile(FaultDir() + "\\maildrop\\3.eml", PlainMail("later"));
    pc->ReceiveNow(0, nullptr);
    PumpNotices();
    EXPECT_EQ(Logged("RETR 1"), retrieved + 1) << "the large mail is not pulled again";
    EXPECT_EQ(TakeAll(pc.get()), std::vector<std::string>({"later"}));
    EXPECT_EQ(g_notices, 1);
    EXPECT_EQ(ReadFolder(FaultDir() + "\\maildrop").size(), 1u);
    pc.reset();
    DeleteFileA((FaultDir() + "\\maildrop\\1.eml").c_str());
}

// The mails of this subject the fault server took (earlier tests' sessions may still end).
int ReceivedCount(const std::string& subject)
{
    int count = 0;
    for (const std::string& text : ReadFolder(FaultDir() + "\\received"))
        count += text.find("Subject: " + subject + "\r\n") != std::string::npos ? 1 : 0;
    return count;
}

// Waits, within timeoutMs, until the send box's status has every bit of bits; with ticks,
// the plug-in's timer ticks meanwhile (a tick before the worker has its window is lost).
bool WaitForStatus(MailCommunicator* pc, uint32_t bits, DWORD timeoutMs, bool ticks = false)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(20)) {
        if ((pc->GetSendStatus() & bits) == bits) return true;
        if (ticks) pc->SetIntervals(0, 0);
    }
    return false;
}

TEST_F(MailCommunicatorTest, TheAccountChangesWhileAPartIsBeingSentAndItGoesOutOnce)
{
    // The reply's bound well past the server's 1.5 s, which a loaded machine's replies overran
    // at a bound of the same length: the mail, then sent again, arrived twice.
    std::unique_ptr<MailCommunicator> pc =
        FaultSender(83, "smtp-slow-text", "dave@example.jp", 4 * kReplyTimeoutMs, "account change");
    // The fifth tick starts a session; the server takes 1.5 s over the text.
    ASSERT_TRUE(WaitForStatus(pc.get(), Mailbox::kData, 5000, true));
    DWORD start = GetTickCount();
    pc->Configure(83, "alice.new@example.jp", "127.0.0.1", "", "", nullptr, "FERROWYN送信",
                  "送信中･･･", "", "");
    pc->SetIntervals(1, 0);
    // The same user: nothing is loaded again and nothing waits.
    EXPECT_LT(GetTickCount() - start, 200u);
    EXPECT_EQ(pc->GetSendQueueCount(), 1);
    ASSERT_TRUE(WaitForStatus(pc.get(), Mailbox::kEnded, 5000));
    EXPECT_EQ(pc->GetSendQueueCount(), 0);
    EXPECT_EQ(pc->GetFailureCode(), 0);
    pc->SendNow(0, nullptr);
    EXPECT_EQ(ReceivedCount("account change"), 1);

    // Another user while a part is on its way: the worker ends first, within its bound.
    OutgoingMail mail;
    mail.to = {"dave@example.jp"};
    Queue(pc.get(), mail);
    ASSERT_TRUE(WaitForStatus(pc.get(), Mailbox::kData, 5000, true));
    start = GetTickCount();
    pc->Configure(84, "bob@example.jp", "127.0.0.1", "", "", nullptr, "", "", "", "");
    EXPECT_LT(GetTickCount() - start, CommunicatorThread::kStopWaitMs);
    EXPECT_EQ(pc->GetSendQueueCount(), 0);
}

// The plug-in's thread while a notice is up: its timer still asks for a send.
MailCommunicator* g_noticePc = nullptr;
int g_queuedAfterNoticeSend = -1;

int SendFromNotice(void* owner, const char* text, const char* caption, unsigned flags)
{
    CountNotice(owner, text, caption, flags);
    if (g_noticePc && g_queuedAfterNoticeSend < 0) {
        g_noticePc->SendNow(0, nullptr);
        g_queuedAfterNoticeSend = g_noticePc->GetSendQueueCount();
    }
    return IDOK;
}

TEST_F(MailCommunicatorTest, ANoticeShowsOnThePluginsThreadAndRequestsWhileItIsUpAreServed)
{
    std::unique_ptr<MailCommunicator> pc = FaultSender(85, "smtp-rcpt-partial", "bad@example.jp");
    SetMessageBoxHandler(SendFromNotice);
    g_noticePc = pc.get();
    g_queuedAfterNoticeSend = -1;
    pc->SendNow(0, nullptr);
    // The part was set aside; its notice waits for this thread's messages.
    EXPECT_EQ(pc->GetFailureCode(), 1);
    EXPECT_EQ(pc->GetSetAsideCount(), 1);
    EXPECT_EQ(g_notices, 0);
    OutgoingMail mail;
    mail.to = {"dave@example.jp"};
    mail.subject = "sent from a notice";
    Queue(pc.get(), mail);
    PumpNotices();
    g_noticePc = nullptr;
    EXPECT_EQ(g_notices, 1);
    EXPECT_EQ(g_noticeThread, GetCurrentThreadId());
    EXPECT_NE(g_noticeText.find("宛先不明"), std::string::npos) << g_noticeText;
    // The send asked for while the notice was up went out at once.
    EXPECT_EQ(g_queuedAfterNoticeSend, 0);
    EXPECT_EQ(ReceivedCount("sent from a notice"), 1);
}

TEST_F(MailCommunicatorTest, EndingTheCommunicatorWaitsForNoServer)
{
    // A reply time-out far longer than the end may take.
    std::unique_ptr<MailCommunicator> pc = FaultSender(86, "stall", "dave@example.jp", 30000);
    for (int i = 0; i < 20; ++i, Sleep(20)) pc->SetIntervals(0, 0);
    Sleep(300);
    DWORD start = GetTickCount();
    pc.reset();
    EXPECT_LT(GetTickCount() - start, CommunicatorThread::kStopGraceMs + 1000);
}

TEST_F(MailCommunicatorTest, AnUnknownRecipientDoesNotKeepTheMailFromTheOthers)
{
    OutgoingMail mail;
    mail.to = {"bob@example.jp", "nobody@example.jp"};
    mail.cc = {"carol@example.jp"};
    size_t bobBefore = Maildir("bob").size();
    size_t carolBefore = Maildir("carol").size();
    std::unique_ptr<MailCommunicator> pc = Pc(87, "alice@example.jp", Port("FW_SMTP_PORT"), 0);
    Queue(pc.get(), mail);
    pc->SendNow(0, nullptr);
    EXPECT_EQ(pc->GetSendQueueCount(), 0);
    EXPECT_EQ(pc->GetSetAsideCount(), 0);
    EXPECT_EQ(pc->GetFailureCode(), 0);
    EXPECT_EQ(Maildir("bob").size(), bobBefore + 1);
    EXPECT_EQ(Maildir("carol").size(), carolBefore + 1);
    PumpNotices();
    EXPECT_EQ(g_notices, 1);
    EXPECT_NE(g_noticeText.find("nobody@example.jp"), std::string::npos) << g_noticeText;
}

TEST_F(MailCommunicatorTest, AConnectionThatHangsHoldsUpNoTickAndEndsInBoundedTime)
{
    std::ifstream portFile(FaultDir() + "\\full-port");
    int port = 0;
    portFile >> port;
    ASSERT_NE(port, 0);
    std::unique_ptr<MailCommunicator> pc =
        Pc(52, "alice@example.jp", static_cast<unsigned short>(port), 0);
    OutgoingMail mail;
    mail.to = {"dave@example.jp"};
    Queue(pc.get(), mail);
    // The fifth tick starts the session, whose connection is never answered; the ticks
    // after it take the worker's lock as quickly as before.
    DWORD start = GetTickCount();
    for (int i = 0; i < 20; ++i) {
        pc->SetIntervals(0, 0);
        Sleep(5);
    }
    EXPECT_LT(GetTickCount() - start, 20 * 5 + 300u);
    start = GetTickCount();
    pc->SendNow(0, nullptr);
    EXPECT_LT(GetTickCount() - start, kReplyTimeoutMs + 3000);
    EXPECT_EQ(pc->GetFailureCode(), 3);
    EXPECT_EQ(pc->GetSendQueueCount(), 1);
}

TEST_F(MailCommunicatorTest, TheUserInterfaceThreadNeverWaitsOnTheNetworkWithoutBound)
{
    std::unique_ptr<MailCommunicator> pc = FaultSender(51, "stall");
    // Ticks while a session waits for a silent server come back at once.
    DWORD start = GetTickCount();
    for (int i = 0; i < 10; ++i) pc->SetIntervals(0, 0);
    EXPECT_LT(GetTickCount() - start, 200u);
    // A direction without a session is not waited for: this PC has no POP3 account.
    start = GetTickCount();
    pc->ReceiveNow(209, nullptr);
    EXPECT_LT(GetTickCount() - start, 200u);
    start = GetTickCount();
    pc->SendAndReceiveNow(0, nullptr);
    EXPECT_LT(GetTickCount() - start, 2 * (kReplyTimeoutMs + 3000));
    EXPECT_EQ(pc->GetFailureCode(), 3);
    EXPECT_EQ(pc->GetSendQueueCount(), 1);
}

// Looks for the progress window from a thread of its own while the plug-in's thread waits.
struct ProgressWatch {
    std::atomic<bool> done{false};
    std::string caption;
    bool answered = false;
    bool reached = false;

    static DWORD WINAPI Run(void* argument)
    {
        auto* watch = static_cast<ProgressWatch*>(argument);
        while (!watch->done) {
            HWND window = FindWindowA("Sarnic_Progress_Class", nullptr);
            if (window) {
                char text[128] = {};
                GetWindowTextA(window, text, sizeof text);
                watch->caption = text;
                DWORD_PTR result = 0;
                // Its thread takes its messages while the session waits for the server.
                watch->answered =
                    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &result) != 0;
                // A message posted to it reaches it, not the worker's hidden window.
                PostMessageA(window, ProgressDialog::UM_PROGRESS_STEP, 0, 7);
                HWND label = FindWindowExA(window, nullptr, "STATIC", nullptr);
                while (!watch->done && IsWindow(window) && !watch->reached) {
                    char shown[128] = {};
                    GetWindowTextA(label, shown, sizeof shown);
                    watch->reached = std::string(shown).find("7/1") != std::string::npos;
                    Sleep(2);
                }
                return 0;
            }
            Sleep(2);
        }
        return 0;
    }
};

TEST_F(MailCommunicatorTest, TheSendProgressWindowHasTheSendCaptionAndAnswersWhileTheWorkerWaits)
{
    // A PC that only sends: its progress window still gets the send captions.
    std::unique_ptr<MailCommunicator> pc = FaultSender(61, "smtp-drip");
    ProgressWatch watch;
    HANDLE watcher = CreateThread(nullptr, 0, ProgressWatch::Run, &watch, 0, nullptr);
    pc->SendNow(209, nullptr);
    watch.done = true;
    WaitForSingleObject(watcher, 5000);
    CloseHandle(watcher);
    EXPECT_EQ(pc->GetFailureCode(), 0);
    EXPECT_EQ(watch.caption, "FERROWYN送信");
    EXPECT_TRUE(watch.answered);
    EXPECT_TRUE(watch.reached);
}

TEST_F(MailCommunicatorTest, AccountTextsLongerThanTheirFieldsAreCut)
{
    std::string user(600, 'u');
    std::string server(600, 's');
    MailCommunicator pc(GetModuleHandleA(nullptr));
    pc.Configure(71, "alice@example.jp", "", server.c_str(), user.c_str(), "pw", "", "", "", "");
    EXPECT_EQ(std::string(pc.GetPop3User()), user.substr(0, 256));
    EXPECT_EQ(std::string(pc.GetPop3ServerName()), server.substr(0, 256));
}

}  // namespace
