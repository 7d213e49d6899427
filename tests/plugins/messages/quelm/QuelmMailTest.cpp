// Quelm.DLL in the real Vantor.exe with the user's mail on, beside the test mail servers on
// the program's own ports: a mail in the user's Maildir becomes a row with its attachment on
// the update button, the Maildir is empty afterwards, a refused password gives its notice
// once however often the host ticks, and mail left unsent is offered at closing.
#include "Maildirs.h"
#include "QuelmPc.h"

#include "../FakeOrganisation.h"
#include "../mailtransport/MailNetSupport.h"
#include "plugins/messages/mailtransport/MailCommunicator.h"
#include "plugins/messages/AttachmentItems.h"
#include "plugins/messages/HostQueries.h"
#include "plugins/messages/MessageStore.h"
#include "plugins/messages/NameCache.h"

#include <cstdio>
#include <cstdlib>

namespace {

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
    FakeOrganisation org = FakeOrganisation::Demo();
    HostQueries queries(org);
    NameCache names(queries);
    ServiceDataSender service(kUser, 19, a.folder.Path() + "\\Data");
    DataServiceLink link(service);
    MessageStore store(link, names, kUser, 0, kVersion, nullptr);
    store.SetActive(1);
    ASSERT_EQ(1, store.Load());
    MessageRecord* mail = store.GetRecord(store.GetOrdered(0));
    ASSERT_NE(nullptr, mail);
    EXPECT_EQ(3, mail->GetKind());
    EXPECT_STREQ("quarterly", mail->GetSubject());
    ASSERT_EQ(1, mail->GetStoredAttachmentCount());
    AttachmentItems items(link, kUser);
    ASSERT_EQ(1, items.Read(mail, MessageStore::kMessagePart));
    const AttachedFile* file = mail->GetAttachment(0);
    EXPECT_STREQ("figures.bin", file->GetName());
    EXPECT_EQ(std::vector<uint8_t>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
              std::vector<uint8_t>(file->GetData(), file->GetData() + file->GetSize()));
    EXPECT_EQ(0, MailsIn("bob"));

    // Nothing more arrives on later ticks: the mail is stored once.
    a.Tick();
    a.Tick();
    service.FetchUpdates();
    store.Load();
    EXPECT_EQ(1, store.GetCount());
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
    a.Tick();
    VantorProcess::Box box;
    ASSERT_TRUE(a.program->AnswerBox(&box));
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
        if (c.smtp) ASSERT_EQ(1, QueueAsLastRun(a));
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

}  // namespace
