/*
 * Runs SmtpSession and Pop3Session against a ScriptedServer and checks the lines it received, the
 * mails left in the boxes, the status words and the notices. Both mailboxes keep their data in one
 * MemoryOwner, so closing and reopening a box stands for a restart of the program. A test fills
 * the send box or the server's maildrop, replaces chosen replies, calls Start and then Run, and
 * reads the outcome; time is taken from server.now, not from the real clock. Two further tests
 * check the failure codes and the reply scanners without a server.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "MailNetSupport.h"
#include "foundation/MessageBoxSeam.h"
#include "plugins/messages/mailtransport/MailFailure.h"
#include "plugins/messages/mailtransport/Pop3Reply.h"
#include "plugins/messages/mailtransport/Pop3Session.h"
#include "plugins/messages/mailtransport/SmtpReply.h"
#include "plugins/messages/mailtransport/SmtpSession.h"
#include "plugins/messages/mailtransport/SpoolEntry.h"

namespace {

// The handler is a plain function, so it leaves its count and the last text in globals. SetUp
// clears them; a test that checks notices over a table of cases sets the count back for each case.
int g_notices = 0;
std::string g_noticeText;

int CountNotice(void*, const char* text, const char*, unsigned)
{
    ++g_notices;
    g_noticeText = text;
    return 1;
}

// Puts CountNotice in the place of the message box for the length of each test and restores the
// former handler afterwards. The members give a test one store with a send box and a receive box
// on top of it.
class MailSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_notices = 0;
        g_noticeText.clear();
        previous_ = SetMessageBoxHandler(CountNotice);
    }
    void TearDown() override { SetMessageBoxHandler(previous_); }

    // Queues one mail per subject, each to the given recipients.
    void QueueMails(const std::vector<std::string>& subjects,
                    const std::vector<std::string>& to = {"to@example.jp"})
    {
        // Opening the box again keeps what an earlier call queued, so calls add up. The last
        // argument is 1 for the send box and 0 for the receive box throughout these tests.
        sendBox.Open(&owner, 7, "me@example.jp", 1);
        for (const std::string& subject : subjects) {
            OutgoingMail mail;
            mail.to = to;
            mail.subject = subject;
            mail.QueueInto(&sendBox);
        }
    }

    // Copies the texts, because a part that was sent is removed from the box; call it before the
    // session runs.
    std::vector<std::string> QueuedTexts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < sendBox.GetCount(); ++i)
            texts.push_back(Str(sendBox.GetAt(i)->GetText()));
        return texts;
    }

    // Closes the receive box before emptying the store beneath it. The store serves both boxes, so
    // what the send box had written goes too. The box also loses its memory of the mails it has
    // already had.
    void ForgetReceived()
    {
        receiveBox.Close();
        owner.store.files.clear();
        owner.store.dwords.clear();
        owner.store.strings.clear();
    }

    // The same for the send box: without it the mails that a case leaves behind, such as the two
    // after a refused greeting, would still be queued in the next case.
    void ForgetSpool()
    {
        sendBox.Close();
        owner.store.files.clear();
        owner.store.dwords.clear();
        owner.store.strings.clear();
    }

    // Each of the two helpers passes the other direction as not run, so the other box's status has
    // no part in the code.
    int SendFailure() { return MailFailureCode(false, 0, true, sendBox.GetStatus()); }
    int ReceiveFailure() { return MailFailureCode(true, receiveBox.GetStatus(), false, 0); }

    // Declared before the boxes, which are opened with its address, so that it is destroyed after
    // them.
    MemoryOwner owner;
    Mailbox sendBox;
    Mailbox receiveBox;
    MessageBoxHandler previous_ = nullptr;
};

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The second QueueMails opens the box again over the first mail, giving 1 + 2 mails; one is
// removed, so two parts remain. Each is sent under its own MAIL, RCPT and DATA commands, while
// HELO and QUIT are sent once for the session.
TEST_F(MailSessionTest, SmtpSendsEveryPartWithOneHeloAndOneRcptPerRecipient)
{
    QueueMails({"one"}, {"a@example.jp", "b@example.jp", "c@example.jp"});
    QueueMails({"one", "two"}, {"a@example.jp", "b@example.jp", "c@example.jp"});
    sendBox.Remove(sendBox.GetAt(0));
    std::vector<std::string> queued = QueuedTexts();
    ScriptedServer server(ScriptedServer::kSmtp);
    SmtpSession session(&sendBox, &server);
    // Read after the queueing, so that the difference below counts the session alone.
    const long opens = owner.store.keyOpens;
    ASSERT_EQ(session.Start("127.0.0.1", 25, true, server.now), 1);
    server.Run(&session);

    EXPECT_FALSE(session.IsBusy());
    // The send index's key was opened once for the session, not once a part sent.
    EXPECT_EQ(owner.store.keyOpens - opens, 1);
    EXPECT_TRUE(owner.store.openDepths.empty());
    const std::vector<std::string> perMail = {"MAIL FROM:<me@example.jp>", "RCPT TO:<a@example.jp>",
                                              "RCPT TO:<b@example.jp>", "RCPT TO:<c@example.jp>",
                                              "DATA"};
    std::vector<std::string> expected = {"HELO example.jp"};
    expected.insert(expected.end(), perMail.begin(), perMail.end());
    expected.insert(expected.end(), perMail.begin(), perMail.end());
    expected.push_back("QUIT");
    EXPECT_EQ(server.lines, expected);
    EXPECT_TRUE(server.texts == queued);
    EXPECT_EQ(sendBox.GetCount(), 0);
    EXPECT_EQ(sendBox.GetStatus(), Mailbox::kEnded | Mailbox::kQuit | 0x3Fu);
    EXPECT_EQ(server.events, (std::vector<std::string>{"connect", "progress 2", "step 1", "step 2",
                                                       "progress closed", "disconnect"}));
    EXPECT_EQ(SendFailure(), 0);
}

TEST_F(MailSessionTest, SmtpRepliesAtEveryStepEndWithTheRightOutcome)
{
    // The map replies goes from a command to the server's answer: "" is the greeting, "." the end
    // of the text, a bare verb every use of it, and "RCPT#1" the first use alone. drip is the
    // number of bytes handed out per read, leftInBox the mails still queued, delivered the texts
    // the server accepted, and reset tells whether RSET must have been sent.
    struct Case {
        const char* name;
        std::map<std::string, std::string> replies;
        size_t drip;
        int failure;
        int leftInBox;
        int delivered;
        bool reset;
        int notices;
    };
    // SMTP codes beginning with 4 are temporary, those with 5 permanent. A temporary refusal ends
    // the session and keeps both mails: 450 to RCPT leaves 2 and delivers 0. A permanent one to
    // MAIL, RCPT, DATA or the text costs the part concerned, so with the first refused the second
    // is delivered and none stays queued. Failure 3 means that the greeting was refused, 1 that
    // something went wrong later; even a QUIT that is not accepted gives 1, after both mails went
    // out.
    const Case cases[] = {
        {"greeting of three lines, one byte per read",
         {{"", "220-a\r\n220-b\r\n220 c\r\n"}},
         1,
         0,
         0,
         2,
         false,
         0},
        {"HELO answered in several lines", {{"HELO", "250-x\r\n250 y\r\n"}}, 3, 0, 0, 2, false, 0},
        {"greeting refused", {{"", "554 no\r\n"}}, 100, 3, 2, 0, false, 0},
        {"recipient refused for now", {{"RCPT", "450 later\r\n"}}, 100, 1, 2, 0, false, 0},
        // A part that reaches nobody, or whose sender, DATA or text is refused for good, is
        // set aside with a notice and reported; the part behind it goes out.
        {"recipient refused for good", {{"RCPT#1", "550 unknown\r\n"}}, 100, 1, 0, 1, true, 1},
        {"text refused for good", {{".#1", "554 spam\r\n"}}, 100, 1, 0, 1, true, 1},
        {"text refused for now", {{".#1", "451 later\r\n"}}, 100, 1, 2, 0, false, 0},
        {"sender refused for good", {{"MAIL#1", "553 no\r\n"}}, 100, 1, 0, 1, true, 1},
        {"every sender refused for good", {{"MAIL", "550 no\r\n"}}, 100, 1, 0, 0, true, 1},
        {"sender refused for now", {{"MAIL", "451 later\r\n"}}, 100, 1, 2, 0, false, 0},
        {"DATA refused for good", {{"DATA#1", "554 no\r\n"}}, 100, 1, 0, 1, true, 1},
        {"DATA refused for now", {{"DATA", "451 busy\r\n"}}, 100, 1, 2, 0, false, 0},
        {"QUIT not accepted", {{"QUIT", "500 eh\r\n"}}, 100, 1, 0, 2, false, 0},
        {"connection dropped after the greeting", {{"HELO", "<close>"}}, 100, 1, 2, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_notices = 0;
        QueueMails({"one", "two"});
        ScriptedServer server(ScriptedServer::kSmtp);
        for (const auto& reply : c.replies) server.replies[reply.first] = reply.second;
        server.dripSize = c.drip;
        SmtpSession session(&sendBox, &server);
        ASSERT_EQ(session.Start("127.0.0.1", 25, false, server.now), 1);
        server.Run(&session);
        EXPECT_FALSE(session.IsBusy());
        EXPECT_EQ(SendFailure(), c.failure);
        EXPECT_EQ(sendBox.GetCount(), c.leftInBox);
        // The server records a text whatever it answers, so a refused one is in texts as well:
        // with the first of two refused for good, texts holds 2 and 2 - 1 = 1 was delivered.
        EXPECT_EQ(int(server.texts.size()) - (c.replies.count(".#1") ? 1 : 0), c.delivered);
        EXPECT_EQ(Contains(server.lines, "RSET"), c.reset);
        // Two parts refused in one session still make a single notice, as the case with every
        // sender refused shows.
        EXPECT_EQ(g_notices, c.notices);
        ForgetSpool();
    }
}

TEST_F(MailSessionTest, SmtpTextTakenPieceByPieceByASocketWithLittleRoomArrivesWhole)
{
    sendBox.Open(&owner, 7, "me@example.jp", 1);
    OutgoingMail mail;
    mail.to = {"to@example.jp"};
    mail.body = LongBody(70000);
    mail.QueueInto(&sendBox);
    // The body is queued as two parts. The session has to keep its place in each text while the
    // socket takes it in pieces, and must not run one part into the next.
    ASSERT_EQ(sendBox.GetCount(), 2);
    std::vector<std::string> queued = QueuedTexts();
    ScriptedServer server(ScriptedServer::kSmtp);
    server.sendLimit = 1000;
    server.blockNextSend = true;
    SmtpSession session(&sendBox, &server);
    ASSERT_EQ(session.Start("127.0.0.1", 25, false, server.now), 1);
    server.Run(&session);
    EXPECT_TRUE(server.texts == queued);
    EXPECT_EQ(sendBox.GetCount(), 0);
    EXPECT_EQ(SendFailure(), 0);
}

TEST_F(MailSessionTest, SmtpServerThatGoesQuietEndsTheSessionAfterTheReplyTimeout)
{
    struct Case {
        const char* name;
        bool stopReading;
        std::map<std::string, std::string> replies;
        int failure;
    };
    // The code depends on how far the session came: 3 while the greeting is outstanding, 1 after
    // it.
    const Case cases[] = {
        {"accepts and never greets", false, {{"", "<stall>"}}, 3},
        {"stops reading our commands", true, {}, 1},
        {"never answers the text", false, {{".", "<stall>"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueueMails({"one"});
        ScriptedServer server(ScriptedServer::kSmtp);
        for (const auto& reply : c.replies) server.replies[reply.first] = reply.second;
        server.stopReading = c.stopReading;
        SmtpSession session(&sendBox, &server);
        session.SetReplyTimeout(5000);
        ASSERT_EQ(session.Start("127.0.0.1", 25, false, server.now), 1);
        server.Run(&session);
        // Run returns with the session still waiting, as nothing more comes from the server. The
        // limit itself ends the wait: 4999 ms after the last activity the session is busy, at 5000
        // it gives up. The mail stays queued for a later session.
        EXPECT_TRUE(session.IsBusy());
        session.OnClock(server.now + 4999);
        EXPECT_TRUE(session.IsBusy());
        session.OnClock(server.now + 5000);
        EXPECT_FALSE(session.IsBusy());
        EXPECT_EQ(SendFailure(), c.failure);
        EXPECT_EQ(sendBox.GetCount(), 1);
        ForgetSpool();
    }
}

TEST_F(MailSessionTest, SmtpRecipientsRefusedForGoodAreDroppedAndTheOthersGetThePart)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> replies;
        std::vector<std::string> recipients;  // the RCPT TO lines sent
        int delivered;
        int failure;
        std::string named;  // the addresses the notice names
    };
    // With one of three refused the part goes to the other two and counts as sent, failure 0, yet
    // a notice names the dropped address. With all three refused nobody is left to send to: no
    // DATA, an RSET, the part set aside and failure 1.
    const Case cases[] = {
        {"the second of three refused",
         {{"RCPT#2", "550 no such user\r\n"}},
         {"a@example.jp", "bad@example.jp", "c@example.jp"},
         1,
         0,
         "\nbad@example.jp"},
        {"every one refused",
         {{"RCPT", "550 no such user\r\n"}},
         {"a@example.jp", "bad@example.jp", "c@example.jp"},
         0,
         1,
         "\na@example.jp\nbad@example.jp\nc@example.jp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_notices = 0;
        QueueMails({"one"}, {"a@example.jp", "bad@example.jp", "c@example.jp"});
        ScriptedServer server(ScriptedServer::kSmtp);
        for (const auto& reply : c.replies) server.replies[reply.first] = reply.second;
        SmtpSession session(&sendBox, &server);
        ASSERT_EQ(session.Start("127.0.0.1", 25, false, server.now), 1);
        server.Run(&session);
        std::vector<std::string> rcpt;
        for (const std::string& line : server.lines)
            if (line.rfind("RCPT TO:<", 0) == 0) rcpt.push_back(line.substr(9, line.size() - 10));
        EXPECT_EQ(rcpt, c.recipients);
        EXPECT_EQ(int(server.texts.size()), c.delivered);
        EXPECT_EQ(Contains(server.lines, "DATA"), c.delivered > 0);
        EXPECT_EQ(Contains(server.lines, "RSET"), c.delivered == 0);
        EXPECT_EQ(sendBox.GetCount(), 0);
        EXPECT_EQ(SendFailure(), c.failure);
        // A part set aside is out of the queue, so GetCount is 0 in both cases and this count
        // tells them apart.
        EXPECT_EQ(sendBox.GetSetAsideCount(), c.delivered ? 0 : 1);
        EXPECT_EQ(g_notices, 1);
        EXPECT_NE(g_noticeText.find(c.named), std::string::npos) << g_noticeText;
        ForgetSpool();
    }
}

TEST_F(MailSessionTest, SmtpARefusedRecipientStaysDroppedWhenThePartIsSentAgainLater)
{
    QueueMails({"one"}, {"a@example.jp", "bad@example.jp", "c@example.jp"});
    {
        // The 550 drops the second recipient and the 451 then leaves the part queued, so the
        // shortened list has to reach the spool. The block ends the life of the session before the
        // box it works on is closed.
        ScriptedServer server(ScriptedServer::kSmtp);
        server.replies["RCPT#2"] = "550 no such user\r\n";
        server.replies["."] = "451 try later\r\n";
        SmtpSession session(&sendBox, &server);
        ASSERT_EQ(session.Start("127.0.0.1", 25, false, server.now), 1);
        server.Run(&session);
        EXPECT_EQ(SendFailure(), 1);
        EXPECT_EQ(g_notices, 1);
    }
    // The program starts again: the part comes back from the spool without the refused one.
    sendBox.Close();
    sendBox.Open(&owner, 7, "me@example.jp", 1);
    ASSERT_EQ(sendBox.GetCount(), 1);
    ScriptedServer server(ScriptedServer::kSmtp);
    SmtpSession session(&sendBox, &server);
    ASSERT_EQ(session.Start("127.0.0.1", 25, false, server.now), 1);
    server.Run(&session);
    EXPECT_EQ(server.lines,
              (std::vector<std::string>{"HELO example.jp", "MAIL FROM:<me@example.jp>",
                                        "RCPT TO:<a@example.jp>", "RCPT TO:<c@example.jp>", "DATA",
                                        "QUIT"}));
    EXPECT_EQ(sendBox.GetCount(), 0);
    EXPECT_EQ(SendFailure(), 0);
    // Still the one notice of the first session: a recipient dropped earlier is not reported
    // again.
    EXPECT_EQ(g_notices, 1);
}

// An SMTP command ends at CR LF, so an address with a line break in it, put between RCPT TO:< and
// >, would reach the server as a second command with a recipient of its own. The session has to
// stop before such a line: no text is sent, and the failure is 1.
TEST_F(MailSessionTest, SmtpNeverSendsACommandThatALineBreakWouldSplit)
{
    QueueMails({"one"});
    // An index entry changed behind the program's back.
    sendBox.GetAt(0)->DecodeEnvelope("me@example.jp\nx@y>\r\nRCPT TO:<evil@example.jp");
    ScriptedServer server(ScriptedServer::kSmtp);
    SmtpSession session(&sendBox, &server);
    ASSERT_EQ(session.Start("127.0.0.1", 25, false, server.now), 1);
    server.Run(&session);
    EXPECT_FALSE(session.IsBusy());
    // Looks through every line received, so the check holds whichever command the session stops
    // at.
    for (const std::string& line : server.lines)
        EXPECT_EQ(line.find("evil"), std::string::npos) << line;
    EXPECT_EQ(server.texts.size(), 0u);
    EXPECT_EQ(SendFailure(), 1);
}

TEST_F(MailSessionTest, SmtpWithoutConnectionOrWithoutMailEndsAtOnce)
{
    ScriptedServer server(ScriptedServer::kSmtp);
    SmtpSession session(&sendBox, &server);
    sendBox.Open(&owner, 7, "me@example.jp", 1);
    // With nothing queued Start returns 0 and the status stays 0, so there is nothing to report. A
    // refused connection, further down, also returns 0 but sets kEnded, which gives code 3. The
    // return value alone does not tell the two apart.
    EXPECT_EQ(session.Start("127.0.0.1", 25, false, server.now), 0);
    EXPECT_EQ(sendBox.GetStatus(), 0u);
    QueueMails({"one"});
    server.refuseConnect = true;
    EXPECT_EQ(session.Start("127.0.0.1", 25, false, server.now), 0);
    EXPECT_FALSE(session.IsBusy());
    EXPECT_EQ(sendBox.GetStatus(), Mailbox::kEnded);
    EXPECT_EQ(SendFailure(), 3);
}

// A mail as it crosses the wire: the line "..dotted" stands for ".dotted", and the lone dot at the
// end closes the mail. The box keeps this form, so tests can compare GetText with it byte for
// byte.
std::string Mail(const std::string& subject)
{
    return "From: <sender@example.jp>\r\nTo: <me@example.jp>\r\nSubject: " + subject +
           "\r\n\r\nline one\r\n..dotted\r\n\r\n.\r\n";
}

// Adds an open receive box to the base fixture. SetUp calls the base version by hand, since
// overriding replaces it; without that call no notice would be counted.
class Pop3Test : public MailSessionTest {
protected:
    void SetUp() override
    {
        MailSessionTest::SetUp();
        receiveBox.Open(&owner, 7, "me@example.jp", 0);
    }

    // One session against server; the subjects of the mails in the box afterwards.
    std::vector<std::string> Fetch(ScriptedServer* server, Pop3Session* session)
    {
        // EXPECT is used because ASSERT cannot leave a function that returns a value. If the
        // server stalls, the session is still busy on return and the list holds what was stored so
        // far.
        EXPECT_EQ(session->Start("127.0.0.1", 110, true, server->now), 1);
        server->Run(session);
        std::vector<std::string> subjects;
        for (int i = 0; i < receiveBox.GetCount(); ++i)
            subjects.push_back(Decode(Str(receiveBox.GetAt(i)->GetText())).subject);
        return subjects;
    }
};

// Each mail takes LIST, RETR and DELE in turn. DELE waits until the mail is in the spool, because
// a mail deleted before that would be lost if the program stopped in between. The box has to hold
// the text exactly as the server sent it, with its doubled dots and closing dot.
TEST_F(Pop3Test, EveryMailIsRetrievedSpooledAndOnlyThenDeleted)
{
    ScriptedServer server(ScriptedServer::kPop3);
    server.maildrop = {Mail("one"), Mail("two"), Mail("three")};
    Pop3Session session(&receiveBox, &server, "me", "secret");
    EXPECT_EQ(Fetch(&server, &session), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(server.lines,
              (std::vector<std::string>{"USER me", "PASS secret", "STAT", "CAPA", "LIST 1",
                                        "RETR 1", "DELE 1", "LIST 2", "RETR 2", "DELE 2", "LIST 3",
                                        "RETR 3", "DELE 3", "QUIT"}));
    EXPECT_EQ(server.deleted, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(Str(receiveBox.GetAt(0)->GetText()) == Mail("one"));
    EXPECT_EQ(receiveBox.GetStatus(), Mailbox::kEnded | Mailbox::kQuit | Mailbox::kGreeting |
                                          Mailbox::kUser | Mailbox::kPass | Mailbox::kStat |
                                          Mailbox::kRetr | Mailbox::kDele);
    // The progress display is given the number of mails first and then one step for each.
    EXPECT_EQ(server.events, (std::vector<std::string>{"connect", "progress 3", "step 1", "step 2",
                                                       "step 3", "progress closed", "disconnect"}));
    EXPECT_EQ(ReceiveFailure(), 0);
}

TEST_F(Pop3Test, EveryRefusalEndsWithQuitAndItsFailureCode)
{
    // lines is the complete list of commands the server must have received, and stored the number
    // of mails in the box afterwards. The failure codes follow the stage reached: 4 for the
    // greeting, 5 for the user name, 6 for the password, 2 for what comes later and 0 for none.
    struct Case {
        const char* name;
        std::map<std::string, std::string> replies;
        std::string user;
        std::string password;
        int failure;
        std::vector<std::string> lines;
        int stored;
    };
    // The full exchange for a maildrop of two mails, shared by the cases in which both are
    // fetched.
    const std::vector<std::string> all = {"USER me", "PASS pw", "STAT",   "CAPA",
                                          "LIST 1",  "RETR 1",  "DELE 1", "LIST 2",
                                          "RETR 2",  "DELE 2",  "QUIT"};
    // These are 4 + 70000 bytes without a line end, beyond the 65536 at which a status line is
    // given up.
    const std::string overlong = "+OK " + std::string(70000, 'x');
    // A refusal is followed by QUIT once a command has been sent; a refused greeting, or a user
    // name with a line break, ends the session with no line sent at all. A message count that is
    // missing, negative or too large gives failure 2 before CAPA is sent, while a count of 0 is a
    // normal end. A refused RETR ends the session at that mail, whereas a refused DELE lets it go
    // on to the next.
    const Case cases[] = {
        {"greeting refused", {{"", "-ERR go away\r\n"}}, "me", "pw", 4, {}, 0},
        // A status line that does not end within 64 KiB is a refusal, never searched on.
        {"greeting beginning +OK and not ending", {{"", overlong}}, "me", "pw", 4, {}, 0},
        {"user refused", {{"USER", "-ERR who\r\n"}}, "me", "pw", 5, {"USER me", "QUIT"}, 0},
        {"password refused",
         {{"PASS", "-ERR no\r\n"}},
         "me",
         "pw",
         6,
         {"USER me", "PASS pw", "QUIT"},
         0},
        {"a line break in the user name", {}, "me\r\nDELE 1", "pw", 5, {}, 0},
        {"a line break in the password", {}, "me", "pw\nDELE 1", 6, {"USER me", "QUIT"}, 0},
        {"empty maildrop",
         {{"STAT", "+OK 0 0\r\n"}},
         "me",
         "pw",
         0,
         {"USER me", "PASS pw", "STAT", "QUIT"},
         0},
        {"count beyond 31 bits",
         {{"STAT", "+OK 99999999999999999999 5\r\n"}},
         "me",
         "pw",
         2,
         {"USER me", "PASS pw", "STAT", "QUIT"},
         0},
        {"negative count",
         {{"STAT", "+OK -3 5\r\n"}},
         "me",
         "pw",
         2,
         {"USER me", "PASS pw", "STAT", "QUIT"},
         0},
        {"no count",
         {{"STAT", "+OK\r\n"}},
         "me",
         "pw",
         2,
         {"USER me", "PASS pw", "STAT", "QUIT"},
         0},
        // A refused deletion does not keep the mails behind it on the server.
        {"first deletion refused", {{"DELE#1", "-ERR locked\r\n"}}, "me", "pw", 2, all, 2},
        {"second deletion refused", {{"DELE#2", "-ERR locked\r\n"}}, "me", "pw", 2, all, 2},
        {"retrieval refused",
         {{"RETR#1", "-ERR gone\r\n"}},
         "me",
         "pw",
         2,
         {"USER me", "PASS pw", "STAT", "CAPA", "LIST 1", "RETR 1", "QUIT"},
         0},
        {"retrieval answered +OK and a line that does not end",
         {{"RETR#1", overlong}},
         "me",
         "pw",
         2,
         {"USER me", "PASS pw", "STAT", "CAPA", "LIST 1", "RETR 1", "QUIT"},
         0},
        {"mail dripped one byte per read", {}, "me", "pw", 0, all, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed from the second case on, as ForgetReceived closed the box at the end of the one
        // before.
        receiveBox.Open(&owner, 7, "me@example.jp", 0);
        ScriptedServer server(ScriptedServer::kPop3);
        server.maildrop = {Mail("one"), Mail("two")};
        for (const auto& reply : c.replies) server.replies[reply.first] = reply.second;
        // The case is picked by a word in its name; the others keep the server's default read
        // size.
        if (std::string(c.name).find("dripped") != std::string::npos) server.dripSize = 1;
        Pop3Session session(&receiveBox, &server, c.user.c_str(), c.password.c_str());
        ASSERT_EQ(session.Start("127.0.0.1", 110, false, server.now), 1);
        server.Run(&session);
        EXPECT_FALSE(session.IsBusy());
        EXPECT_EQ(ReceiveFailure(), c.failure);
        EXPECT_EQ(server.lines, c.lines);
        EXPECT_EQ(receiveBox.GetCount(), c.stored);
        for (int i = 0; i < receiveBox.GetCount(); ++i)
            EXPECT_TRUE(Str(receiveBox.GetAt(i)->GetText()) == Mail(i == 0 ? "one" : "two"));
        // QUIT still makes the accepted deletion hold.
        if (c.stored == 2 && c.failure == 2) {
            bool firstRefused = c.replies.count("DELE#1") != 0;
            // With DELE#1 refused the server must show {false, true}, with DELE#2 refused {true,
            // false}.
            EXPECT_EQ(server.deleted, (std::vector<bool>{!firstRefused, firstRefused}));
        }
        ForgetReceived();
    }
}

TEST_F(Pop3Test, AConnectionLostInTheMiddleOfAMailFetchesNothingTwiceNextTime)
{
    ScriptedServer server(ScriptedServer::kPop3);
    server.maildrop = {Mail("one"), Mail("two"), Mail("three")};
    // The first 30 bytes are the From line with its CR LF, 27 bytes, and "To:", so the connection
    // goes inside the headers.
    std::string half = Mail("two").substr(0, 30);
    server.replies["RETR#2"] = "<close>+OK\r\n" + half;
    {
        Pop3Session session(&receiveBox, &server, "me", "pw");
        EXPECT_EQ(Fetch(&server, &session), (std::vector<std::string>{"one"}));
        EXPECT_EQ(ReceiveFailure(), 2);
    }
    // The server undid the deletion of mail one. The plug-in took mail one meanwhile, and
    // the program restarted.
    EXPECT_EQ(server.deleted, (std::vector<bool>{false, false, false}));
    // Mail one is now neither in the box nor in the memory of the program, so what keeps it from
    // being fetched again has to be a record in the store. The second session deletes it on the
    // server without putting it in the box a second time.
    receiveBox.Remove(receiveBox.GetAt(0));
    receiveBox.Close();
    receiveBox.Open(&owner, 7, "me@example.jp", 0);
    ScriptedServer again(ScriptedServer::kPop3);
    again.maildrop = server.maildrop;
    Pop3Session session(&receiveBox, &again, "me", "pw");
    EXPECT_EQ(Fetch(&again, &session), (std::vector<std::string>{"two", "three"}));
    EXPECT_EQ(again.deleted, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(ReceiveFailure(), 0);
}

// Both mails were downloaded, yet neither may be deleted, since no copy was stored. The session
// still ends with QUIT and code 0: mails left on the server do not count as a failed session.
TEST_F(Pop3Test, MailsThatCannotBeKeptStayOnTheServer)
{
    ScriptedServer server(ScriptedServer::kPop3);
    server.maildrop = {"Subject: no sender\r\n\r\nhi\r\n.\r\n", Mail("two")};
    owner.store.failFileWrites = true;
    Pop3Session session(&receiveBox, &server, "me", "pw");
    EXPECT_EQ(Fetch(&server, &session), std::vector<std::string>{});
    // The mail without sender is passed over; the one that cannot be spooled is asked for
    // once more and then left.
    EXPECT_EQ(server.lines,
              (std::vector<std::string>{"USER me", "PASS pw", "STAT", "CAPA", "LIST 1", "RETR 1",
                                        "LIST 2", "RETR 2", "LIST 2", "RETR 2", "QUIT"}));
    EXPECT_EQ(server.deleted, (std::vector<bool>{false, false}));
    EXPECT_EQ(ReceiveFailure(), 0);
}

// Mail one was spooled and its DELE accepted before the silence. A POP3 server carries out
// deletions at QUIT, so leaving without it would bring mail one back. The time-out therefore sends
// QUIT first and still reports failure 2.
TEST_F(Pop3Test, AServerThatStopsAnsweringGetsAQuitAndTheSessionEnds)
{
    ScriptedServer server(ScriptedServer::kPop3);
    server.maildrop = {Mail("one"), Mail("two")};
    server.replies["RETR#2"] = "<stall>";
    Pop3Session session(&receiveBox, &server, "me", "pw");
    session.SetReplyTimeout(1000);
    Fetch(&server, &session);
    EXPECT_TRUE(session.IsBusy());
    session.OnClock(server.now + 1000);
    EXPECT_FALSE(session.IsBusy());
    EXPECT_EQ(server.lines.back(), "QUIT");
    EXPECT_EQ(server.deleted, (std::vector<bool>{true, false}));
    EXPECT_EQ(ReceiveFailure(), 2);
}

TEST_F(Pop3Test, AMailWhoseDeletionWasRefusedIsNotSpooledAgainNextSession)
{
    ScriptedServer server(ScriptedServer::kPop3);
    server.maildrop = {Mail("one"), Mail("two")};
    server.replies["DELE#2"] = "-ERR locked\r\n";
    {
        Pop3Session session(&receiveBox, &server, "me", "pw");
        EXPECT_EQ(Fetch(&server, &session), (std::vector<std::string>{"one", "two"}));
        EXPECT_EQ(ReceiveFailure(), 2);
    }
    // The plug-in takes both; mail two is still on the server, as the only one.
    while (receiveBox.GetCount() > 0) receiveBox.Remove(receiveBox.GetAt(0));
    // The mail was number 2 in the first session and is number 1 now, so it has to be recognised
    // by something other than its number. It is deleted without being put in the box.
    ScriptedServer again(ScriptedServer::kPop3);
    again.maildrop = {Mail("two")};
    Pop3Session session(&receiveBox, &again, "me", "pw");
    EXPECT_EQ(Fetch(&again, &session), std::vector<std::string>{});
    EXPECT_EQ(again.lines.back(), "QUIT");
    EXPECT_EQ(again.deleted, (std::vector<bool>{true}));
    EXPECT_EQ(ReceiveFailure(), 0);
}

// The reply to LIST gives a mail's number and its size. The scripted one claims one byte more than
// the limit while the mail itself is short, so no huge text is needed. The session judges the mail
// by this size before any RETR, passes over it and leaves it on the server.
TEST_F(Pop3Test, AMailTooLargeToKeepIsNeverDownloadedAndToldOfOnce)
{
    const std::string tooLarge = "+OK 2 " + std::to_string(Pop3Session::kMaxMailBytes + 1) + "\r\n";
    ScriptedServer server(ScriptedServer::kPop3);
    server.maildrop = {Mail("one"), Mail("large"), Mail("three")};
    server.replies["LIST#2"] = tooLarge;
    {
        Pop3Session session(&receiveBox, &server, "me", "pw");
        EXPECT_EQ(Fetch(&server, &session), (std::vector<std::string>{"one", "three"}));
    }
    EXPECT_EQ(server.lines,
              (std::vector<std::string>{"USER me", "PASS pw", "STAT", "CAPA", "LIST 1", "RETR 1",
                                        "DELE 1", "LIST 2", "LIST 3", "RETR 3", "DELE 3", "QUIT"}));
    EXPECT_EQ(server.deleted, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(ReceiveFailure(), 0);
    EXPECT_EQ(g_notices, 1);
    EXPECT_NE(g_noticeText.find("受信できないメール"), std::string::npos) << g_noticeText;
    // The next sessions pass it over again, and say nothing more about it.
    for (int session = 0; session < 2; ++session) {
        // These servers hold a single mail, and a session that finds one mail does not ask for
        // CAPA. The mail now has number 1 instead of 2, and still no second notice may come.
        ScriptedServer again(ScriptedServer::kPop3);
        again.maildrop = {Mail("large")};
        again.replies["LIST#1"] =
            "+OK 1 " + std::to_string(Pop3Session::kMaxMailBytes + 1) + "\r\n";
        Pop3Session next(&receiveBox, &again, "me", "pw");
        Fetch(&again, &next);
        EXPECT_EQ(again.lines,
                  (std::vector<std::string>{"USER me", "PASS pw", "STAT", "LIST 1", "QUIT"}));
        EXPECT_EQ(g_notices, 1);
    }
}

TEST_F(Pop3Test, CommandsArePipelinedOnlyWhereTheServerAnnouncesIt)
{
    struct Case {
        const char* name;
        bool announced;
        // Decides how the replies are cut: 1u << 20 lets all that are waiting come in one read,
        // while 7 splits them inside their lines.
        size_t drip;
    };
    const Case cases[] = {
        {"not announced", false, 1u << 20},
        {"announced, replies read together", true, 1u << 20},
        // Replies cut anywhere and joined to the next ones in the same read.
        {"announced, seven bytes per read", true, 7},
    };
    const std::vector<std::string> subjects = {"1", "2", "3", "4", "5", "6"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases use the same six mails; a box that remembered them from the case before would
        // not store them again.
        ForgetReceived();
        receiveBox.Open(&owner, 7, "me@example.jp", 0);
        ScriptedServer server(ScriptedServer::kPop3);
        for (const std::string& subject : subjects) server.maildrop.push_back(Mail(subject));
        server.pipelining = c.announced;
        server.dripSize = c.drip;
        Pop3Session session(&receiveBox, &server, "me", "pw");
        EXPECT_EQ(Fetch(&server, &session), subjects);
        EXPECT_EQ(server.deleted, std::vector<bool>(subjects.size(), true));
        EXPECT_EQ(ReceiveFailure(), 0);
        // These are connect, progress 6, six steps, progress closed and disconnect: 6 + 4 = 10.
        EXPECT_EQ(server.events.size(), subjects.size() + 4);
        std::vector<std::string> start = {"USER me", "PASS pw", "STAT", "CAPA"};
        if (!c.announced) {
            for (size_t n = 1; n <= subjects.size(); ++n)
                for (const char* verb : {"LIST ", "RETR ", "DELE "})
                    start.push_back(verb + std::to_string(n));
            start.push_back("QUIT");
            // That makes 4 + 6 * 3 + 1 = 23 lines, with one send for each, as no command may leave
            // before the reply to the one in front of it.
            EXPECT_EQ(server.lines, start);
            EXPECT_EQ(server.linesAhead, 0);
            EXPECT_EQ(server.sendCalls, int(server.lines.size()));
            continue;
        }
        // One LIST for every size, four RETRs in flight, each DELE once its mail was spooled.
        start.insert(start.end(), {"LIST", "RETR 1", "RETR 2", "RETR 3", "RETR 4"});
        // Guards begin() + 9 below, where 9 is the four opening commands and the five just added.
        ASSERT_GE(server.lines.size(), start.size());
        EXPECT_EQ(std::vector<std::string>(server.lines.begin(), server.lines.begin() + 9), start);
        // After the first nine come RETR 5 and RETR 6, six DELEs and the QUIT: 9 + 2 + 6 + 1 = 18.
        // The order among them is not fixed here; the loop below asks just that each DELE comes
        // after its RETR.
        EXPECT_EQ(server.lines.size(), 9 + 2 + subjects.size() + 1);
        EXPECT_EQ(server.lines.back(), "QUIT");
        for (size_t n = 1; n <= subjects.size(); ++n) {
            auto retr =
                std::find(server.lines.begin(), server.lines.end(), "RETR " + std::to_string(n));
            auto dele =
                std::find(server.lines.begin(), server.lines.end(), "DELE " + std::to_string(n));
            // A RETR that was not sent gives end(), which is not less than anything in the list,
            // so this one condition catches that too.
            EXPECT_TRUE(retr < dele && dele != server.lines.end()) << n;
        }
        EXPECT_GT(server.linesAhead, 0);
        // Commands queued together go out in one send: the first four RETRs, and the DELEs of
        // mails 1, 2 and 6 with the RETR or the QUIT queued behind each.
        EXPECT_EQ(server.sendCalls, int(server.lines.size()) - 3 - 3);
    }
}

// Cuts the first session after a given number of replies, then runs a second one against the mails
// the server kept. One at a time, five mails take 5 replies from the greeting to CAPA, 5 * 3 for
// the mails and 1 for QUIT, 21 in all. Pipelined, a single LIST serves all of them: 5 + 1 + 5 + 5
// + 1 = 17. With 22 both kinds run to their end.
TEST_F(Pop3Test, AServerGoneAfterAnyReplyLeavesEachMailOnceInTheSpoolOrOnTheServer)
{
    const std::vector<std::string> subjects = {"1", "2", "3", "4", "5"};
    for (bool announced : {false, true}) {
        // Past the last reply of a whole session: every point of the session is cut.
        for (size_t replies = 1; replies <= 22; ++replies) {
            SCOPED_TRACE((announced ? "pipelined, " : "one at a time, ") + std::to_string(replies) +
                         " replies");
            ForgetReceived();
            receiveBox.Open(&owner, 7, "me@example.jp", 0);
            ScriptedServer server(ScriptedServer::kPop3);
            for (const std::string& subject : subjects) server.maildrop.push_back(Mail(subject));
            server.pipelining = announced;
            server.closeAfterReplies = replies;
            std::vector<std::string> taken;
            for (int round = 0; round < 2; ++round) {
                Pop3Session session(&receiveBox, &server, "me", "pw");
                std::vector<std::string> now = Fetch(&server, &session);
                EXPECT_FALSE(session.IsBusy());
                // The index's key that the session held is closed wherever it ended.
                EXPECT_TRUE(owner.store.openDepths.empty());
                taken.insert(taken.end(), now.begin(), now.end());
                // The plug-in takes what came; the next session meets what the server kept.
                while (receiveBox.GetCount() > 0) receiveBox.Remove(receiveBox.GetAt(0));
                std::vector<std::string> left;
                // The list of deletions may be shorter than the maildrop; a mail beyond its end
                // counts as kept.
                for (size_t i = 0; i < server.maildrop.size(); ++i)
                    if (i >= server.deleted.size() || !server.deleted[i])
                        left.push_back(server.maildrop[i]);
                for (const std::string& subject : subjects) {
                    int times = int(std::count(taken.begin(), taken.end(), subject));
                    // A mail may be both taken and on the server: it was spooled, but the
                    // connection went before QUIT made the deletion hold. What must not happen is
                    // that it comes twice, or that it is in neither place.
                    bool onServer = std::count(left.begin(), left.end(), Mail(subject)) > 0;
                    EXPECT_LE(times, 1) << subject;
                    EXPECT_TRUE(times == 1 || onServer) << subject;
                }
                // The new server also loses closeAfterReplies, so the second session can run to
                // its end and taken must then hold each of the five mails once.
                server = ScriptedServer(ScriptedServer::kPop3);
                server.maildrop = left;
                server.pipelining = announced;
            }
            EXPECT_EQ(taken.size(), subjects.size());
            EXPECT_EQ(ReceiveFailure(), 0);
        }
    }
}

TEST_F(Pop3Test, AServerThatTricklesItsRepliesEndsAtTheCommandsDeadline)
{
    struct Case {
        const char* name;
        bool smtp;
        size_t drip;
        uint32_t replyTimeoutMs;
        int failure;
        uint32_t endsBeforeMs;
    };
    const std::string large =
        "From: <sender@example.jp>\r\nTo: <me@example.jp>\r\n"
        "Subject: large\r\n\r\n" +
        LongBody(200000) + ".\r\n";
    // One byte every 1000 ms keeps each silence below the time-out, so it takes a limit on the
    // whole reply to end the first two cases. The greeting has to be given up by 5000 ms, and the
    // mail, which would need days at that rate, within 31000 * 7 = 217000 ms. The third mail comes
    // 20000 bytes at a time and takes over ten reads of a second, twice its time-out of 5000 ms,
    // yet must arrive whole.
    const Case cases[] = {
        // A byte a second: never silent for the reply time-out, yet past each deadline.
        {"SMTP greeting a byte a second", true, 1, 5000, 3, 5001},
        {"POP3 mail a byte a second", false, 1, 30000, 2, 31000 * 7},
        // A long mail that comes faster than the floor rate has the time its size needs.
        {"POP3 long mail above the floor rate", false, 20000, 5000, 0, 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetReceived();
        receiveBox.Open(&owner, 7, "me@example.jp", 0);
        QueueMails({"one"});
        ScriptedServer server(c.smtp ? ScriptedServer::kSmtp : ScriptedServer::kPop3);
        server.maildrop = {large};
        server.dripSize = c.drip;
        server.msPerRead = 1000;
        // Declared after the server, so that the session is destroyed before the server it talks
        // to.
        std::unique_ptr<SocketSession> session;
        uint32_t start = server.now;
        if (c.smtp) {
            // The typed pointer is kept for SetReplyTimeout and Start, while the unique_ptr takes
            // ownership before the ASSERT can leave the test.
            auto* smtp = new SmtpSession(&sendBox, &server);
            session.reset(smtp);
            smtp->SetReplyTimeout(c.replyTimeoutMs);
            ASSERT_EQ(smtp->Start("127.0.0.1", 25, false, server.now), 1);
        } else {
            auto* pop3 = new Pop3Session(&receiveBox, &server, "me", "pw");
            session.reset(pop3);
            pop3->SetReplyTimeout(c.replyTimeoutMs);
            ASSERT_EQ(pop3->Start("127.0.0.1", 110, false, server.now), 1);
        }
        server.Run(session.get());
        // No OnClock call is made here, unlike in the tests with a stalled server: the session has
        // to end inside Run, while server.now advances by 1000 ms with each read.
        EXPECT_FALSE(session->IsBusy());
        EXPECT_LT(server.now - start, c.endsBeforeMs);
        EXPECT_EQ(c.smtp ? SendFailure() : ReceiveFailure(), c.failure);
        if (!c.smtp) {
            // A mail that was cut off by the deadline must not be stored in part.
            EXPECT_EQ(receiveBox.GetCount(), c.failure == 0 ? 1 : 0);
        }
        ForgetSpool();
    }
}

}  // namespace

namespace {

// Checks MailFailureCode alone, with status words made by hand.
TEST(MailFailureTest, StatusWordsGiveTheFailureCodes)
{
    struct Case {
        bool receiving;
        uint32_t receiveStatus;
        bool sending;
        uint32_t sendStatus;
        int code;
    };
    const uint32_t ended = Mailbox::kEnded;
    // A box counts just if its direction ran and kEnded is set; otherwise the code is 0, whatever
    // the other bits say. For receiving, the code follows the first step that is missing: no 0x1
    // gives 4, then 5, then 6 without 0x20000, then 2 until kQuit is there. For sending, 3 means
    // not even 0x1 was reached, and a part set aside gives 1 despite kQuit. When both failed, the
    // receiving code wins, 4 over 1.
    const Case cases[] = {
        {true, ended, false, 0, 4},
        {true, ended | 0x1, false, 0, 5},
        {true, ended | 0x1 | 0x10000, false, 0, 6},
        {true, ended | 0x1 | 0x10000 | 0x20000, false, 0, 2},
        {true, ended | 0x1 | 0x10000 | 0x20000 | Mailbox::kQuit, false, 0, 0},
        {true, ended | Mailbox::kQuit, false, 0, 0},
        {false, 0, true, ended, 3},
        {false, 0, true, ended | 0x1, 1},
        // A part set aside in a session that went through.
        {false, 0, true, ended | 0x3F | Mailbox::kQuit | Mailbox::kSetAside, 1},
        {false, 0, true, Mailbox::kSetAside, 0},
        {true, ended, true, ended | 0x1, 4},
        {false, ended, true, 0, 0},
        {true, Mailbox::kNeverOpened, true, Mailbox::kNeverOpened, 0},
        {true, 0x1, true, 0x1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailFailureCode(c.receiving, c.receiveStatus, c.sending, c.sendStatus), c.code)
            << std::hex << c.receiveStatus << " " << c.sendStatus;
}

}  // namespace

namespace {

// A long reply fed in pieces of 1 to 64 bytes, scanned after each piece as the sessions do:
// every byte is looked at about once, however small the pieces (a count, not a time).
TEST(MailReplyScanTest, AReplyInSmallPiecesIsSearchedOnce)
{
    // This line has 4 + 54000 + 2 = 54006 bytes, below the 65536 of the cap. The loop below stops
    // after 871 lines of 62 bytes, 54002 in all, and the last line ends the reply. The overlong
    // one has 70004 bytes and no line end.
    const std::string longLine = "250 " + std::string(54000, 'x') + "\r\n";
    std::string manyLines;
    while (manyLines.size() < 54000) manyLines += "250-" + std::string(56, 'y') + "\r\n";
    manyLines += "250 ok\r\n";
    const std::string overlong = "250 " + std::string(70000, 'z');
    struct Case {
        const char* name;
        std::string reply;
        const char* code;
    };
    const Case cases[] = {
        {"one long line", longLine, "250"},
        {"many continuation lines", manyLines, "250"},
        {"a line past the cap", overlong, "???"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionCommand smtp(1);
        SessionCommand pop3(1);
        SmtpReply reply;
        bool done = false;
        Pop3Reply::StatusLine line = Pop3Reply::kIncomplete;
        uint32_t statusEnd = 0;
        // The pieces grow 1, 2, 4 and so on to 64 and then stay there, because from 63 on each
        // position leaves 63 when divided by 64. The last piece is what remains.
        for (size_t at = 0, piece = 1; at < c.reply.size() && !done; at += piece) {
            piece = std::min<size_t>(1 + at % 64, c.reply.size() - at);
            ASSERT_TRUE(smtp.AppendReply(c.reply.data() + at, uint32_t(piece)));
            ASSERT_TRUE(pop3.AppendReply(c.reply.data() + at, uint32_t(piece)));
            done = reply.Scan(&smtp);
            // Once the status line is decided it is not read again, though the later pieces are
            // still appended. For the continuation lines this happens at the first line end, after
            // 62 bytes.
            if (line == Pop3Reply::kIncomplete) line = Pop3Reply::ReadStatusLine(&pop3, &statusEnd);
        }
        EXPECT_TRUE(done);
        EXPECT_STREQ(c.code, reply.GetCode());
        // Searching from the start after each piece would look at some 23 million bytes for the
        // long line: about 850 pieces with 27000 bytes present on average. The limit here is 2 *
        // 54006 = 108012, which leaves room for bytes looked at again where two pieces meet.
        EXPECT_LE(smtp.GetBytesSearched(), 2 * uint64_t(smtp.GetReply().GetLength()));
        EXPECT_LE(pop3.GetBytesSearched(), 2 * uint64_t(pop3.GetReply().GetLength()));
    }
}

}  // namespace

namespace {

// The parts of a split mail come through the pipeline cut across reads and are joined.
TEST_F(Pop3Test, AFetchedMailIsKeptInABlockOfItsOwnSize)
{
    const std::string large =
        "From: <sender@example.jp>\r\nTo: <me@example.jp>\r\n"
        "Subject: large\r\n\r\n" +
        LongBody(200000) + ".\r\n";
    for (bool announced : {false, true}) {
        SCOPED_TRACE(announced ? "pipelined" : "one at a time");
        ForgetReceived();
        receiveBox.Open(&owner, 7, "me@example.jp", 0);
        ScriptedServer server(ScriptedServer::kPop3);
        // The small mail is needed for the pipelined case: a session that finds a single mail
        // sends no CAPA, and so would not learn that the server offers pipelining.
        server.maildrop = {large, Mail("small")};
        server.pipelining = announced;
        // Read a little at a time, a reply would grow many times over.
        server.dripSize = 3000;
        Pop3Session session(&receiveBox, &server, "me", "pw");
        EXPECT_EQ(Fetch(&server, &session), (std::vector<std::string>{"large", "small"}));
        ASSERT_EQ(receiveBox.GetCount(), 2);
        for (int i = 0; i < 2; ++i) {
            // The room allowed beyond the text is a fixed 4096 bytes, not a share of its length,
            // so a buffer left at the size it had grown to by doubling can fail this for the large
            // mail.
            const ByteBuffer& text = receiveBox.GetAt(i)->GetText();
            EXPECT_TRUE(Str(text) == server.maildrop[size_t(i)]) << i;
            // The receive box holds every mail until its set is joined: no block twice its size.
            EXPECT_LE(text.GetCapacity(), text.GetLength() + 4096) << i;
        }
    }
}

// Lets the send side make the parts: a mail with a large attachment is queued, and the queued
// texts go into the maildrop behind a small mail. After the session the box has to show them as
// one mail with the subject "large".
TEST_F(Pop3Test, APipelinedSessionJoinsASplitMail)
{
    OutgoingMail mail;
    mail.to = {"me@example.jp"};
    mail.subject = "large";
    mail.attachments = {{"a.bin", LongBody(400000)}};
    // Queues nothing; the call is there to open the send box for QueueInto.
    QueueMails({});
    mail.QueueInto(&sendBox);
    ScriptedServer server(ScriptedServer::kPop3);
    server.maildrop.push_back(Mail("small"));
    for (const std::string& text : QueuedTexts()) server.maildrop.push_back(text);
    server.pipelining = true;
    server.dripSize = 65536;
    Pop3Session session(&receiveBox, &server, "me", "pw");
    const long opens = owner.store.keyOpens;
    std::vector<std::string> got = Fetch(&server, &session);
    EXPECT_EQ(got, (std::vector<std::string>{"small", "large"}));
    EXPECT_EQ(ReceiveFailure(), 0);
    // Proves that commands did go out ahead of replies; without this the test could pass with one
    // command at a time.
    EXPECT_GT(server.linesAhead, 0);
    // The session held the receive index's key open from its start to its end, so that all its
    // mails were spooled and their deletions confirmed with one opening; the join after the
    // session lists the joined mail and unlists its parts with one each.
    EXPECT_EQ(owner.store.keyOpens - opens, 3);
    EXPECT_TRUE(owner.store.openDepths.empty());
}
}  // namespace
