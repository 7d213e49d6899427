/*
 * Follows a mail through MailItem, which sits between the plug-in's MessageRecord and the
 * MailMessage that holds the mail text. Outgoing data goes from the record through FromRecord into
 * the item and on through ToMessage; received text is decoded first, then taken over by
 * FromMessage and passed on by ToRecord. The setters take explicit byte lengths, so text may hold
 * NULs and each length must match its literal. The last two tests leave the item out and check how
 * a message picks its sender and finds the account among the recipients.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MailTestSupport.h"
#include "plugins/messages/mailtransport/MailItem.h"

namespace {

// Returns an entry made with new, which the tests hand to a record and do not delete themselves.
// The lengths come from strlen, so they count bytes, not characters.
AddressEntry* Entry(const char* address, const char* name)
{
    AddressEntry* entry = new AddressEntry;
    entry->Assign(address, int32_t(std::strlen(address)), name, int32_t(std::strlen(name)));
    return entry;
}

TEST(MailItemTest, DomainFollowsTheFirstAtSign)
{
    MailItem item;
    item.SetFrom(7, "a@b@c.d");
    EXPECT_EQ("b@c.d", Str(item.GetDomain()));
    item.SetFrom(1, "x");
    EXPECT_EQ("b@c.d", Str(item.GetDomain()));  // one byte: domain kept
    item.SetFrom(5, "local");
    EXPECT_EQ("local", Str(item.GetDomain()));
}

TEST(MailItemTest, FromRecordTakesTheMessagePartOfAMailToSend)
{
    MessageRecord record;
    record.SetKind(MessageRecord::kKindMailToSend);
    record.SetValidity(-3);
    record.SetWriteTime(TimeValue(5000));
    record.SetReplyTime(TimeValue(6000));
    record.SetMailSender("送信者");
    record.SetSubject("件名");
    record.SetText("本文");
    // The record carries both a message and a reply, with different times, subjects and address
    // lists, so each check shows which of the two sides FromRecord read.
    record.SetReplySubject("answer");
    record.AddTo(Entry("to@x.jp", "宛先"));
    record.AddReplyBcc(Entry("rbcc@x.jp", ""));
    const uint8_t bytes[2] = {0, 0xFF};
    record.AddAttachment(new AttachedFile("a.bin", 2, bytes));

    MailItem item(4, 9, "me@own.jp");
    item.FromRecord(record);
    // The address comes from the item's own account given at construction; the record's mail
    // sender goes to the sender text instead.
    EXPECT_EQ("me@own.jp", Str(item.GetFrom()));
    EXPECT_EQ("own.jp", Str(item.GetDomain()));
    EXPECT_EQ(-3, item.GetCarriedValue());
    EXPECT_EQ(5000, item.GetDate());
    EXPECT_EQ("送信者", Str(item.GetSenderText()));
    EXPECT_EQ("件名", Str(item.GetSubject()));
    ASSERT_EQ(1, item.GetToCount());
    EXPECT_STREQ("宛先", item.GetTo(0)->name);
    EXPECT_EQ(0, item.GetBccCount());
    ASSERT_EQ(1, item.GetAttachmentCount());
    EXPECT_EQ(std::string("\0\xff", 2), Str(item.GetAttachment(0)->GetData()));

    record.SetKind(MessageRecord::kKindMessage);
    // The same item is filled a second time, now from the reply side, so the recipient and
    // attachment of the first filling must be gone and not added to.
    item.FromRecord(record);
    EXPECT_EQ(6000, item.GetDate());
    EXPECT_EQ("answer", Str(item.GetSubject()));
    EXPECT_EQ(0, item.GetToCount());
    ASSERT_EQ(1, item.GetBccCount());
    EXPECT_STREQ("rbcc@x.jp", item.GetBcc(0)->address);
    EXPECT_EQ(0, item.GetAttachmentCount());
}

TEST(MailItemTest, ToRecordStampsOneDateAndCopiesEverything)
{
    MailItem item(3, 6, "me@x.jp");
    item.SetFrom(7, "fr@x.jp");
    item.SetSender(1, 6, "me@x.jp");
    // The lengths are Shift-JIS byte counts, two for each of these characters: 8 for the four of
    // the name.
    item.AddAddress(1, "cc@x.jp", 7, "シーシー", 8);
    item.SetSubject(2, "件");
    item.SetBody(4, "本文");
    item.AddAttachment(new MailAttachment("f.txt", 3, "a\0b"));
    MessageRecord record;
    item.ToRecord(&record);
    EXPECT_EQ(3, record.GetKind());
    EXPECT_EQ(1, record.GetValidity());
    EXPECT_EQ(3, record.GetSenderId());
    EXPECT_EQ(3, record.GetReceiverId());
    EXPECT_GT(record.GetSentTime().GetValue(), 0);
    EXPECT_EQ(record.GetSentTime().GetValue(), record.GetWriteTime().GetValue());
    EXPECT_GE(record.GetSendTick(), 0);
    EXPECT_STREQ("fr@x.jp", record.GetSenderName());
    EXPECT_STREQ("", record.GetReceiverName());
    ASSERT_EQ(1, record.GetCcCount());
    EXPECT_STREQ("シーシー", record.GetCc(0)->name);
    EXPECT_STREQ("本文", record.GetText());
    ASSERT_EQ(1, record.GetAttachmentCount());
    EXPECT_EQ(3, record.GetAttachment(0)->GetSize());
    // The data has a NUL in the middle, so it is compared by length; a string comparison would
    // stop after the first byte.
    EXPECT_EQ(0, std::memcmp("a\0b", record.GetAttachment(0)->GetData(), 3));
}

TEST(MailItemTest, MessageCarriesAtMost255Attachments)
{
    MailItem item(0, 6, "me@x.jp");
    item.SetFrom(6, "me@x.jp");
    for (int i = 0; i < 300; ++i) item.AddAttachment(new MailAttachment("f", 1, "x"));
    MailMessage message;
    item.ToMessage(&message);
    // The item is given 300 attachments and the message takes over the first 255 at most; the
    // remaining 45 are left out without a failure.
    EXPECT_EQ(255, message.GetAttachmentCount());
}

TEST(MailItemTest, ReceivedMessageBecomesAnItemInPartOrder)
{
    std::string text =
        "From: Sender <s@x.jp>\r\nTo: me@x.jp\r\nCc: \"Other\" <o@x.jp>\r\n"
        "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n\r\nbody\r\n";
    // The first part has no headers of its own and becomes the body; the three named parts after
    // it become attachments, numbered so that a change of order would show.
    for (int i = 1; i <= 3; ++i)
        text += "--B\r\nContent-Type: application/octet-stream; name=\"f" + std::to_string(i) +
                "\"\r\n\r\ndata" + std::to_string(i) + "\r\n";
    text += "--B--\r\n";
    MailMessage message;
    message.SetText(Buf(text));
    message.Decode();
    MailItem item;
    item.FromMessage(&message);
    EXPECT_EQ("s@x.jp", Str(item.GetFrom()));
    MessageRecord record;
    item.ToRecord(&record);
    EXPECT_STREQ("Sender <s@x.jp>", record.GetSenderName()) << "the name the list shows";
    EXPECT_EQ(1, item.GetToCount());
    EXPECT_STREQ("Other", item.GetCc(0)->name);
    ASSERT_EQ(3, item.GetAttachmentCount());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ("f" + std::to_string(i + 1), Str(item.GetAttachment(i)->GetName()));
        EXPECT_EQ("data" + std::to_string(i + 1), Str(item.GetAttachment(i)->GetData()));
    }
    // Assign must carry over the sender text for the list as well, which differs from the bare
    // address that GetFrom returns.
    MailItem copy;
    copy.Assign(item);
    MessageRecord copied;
    copy.ToRecord(&copied);
    EXPECT_STREQ("Sender <s@x.jp>", copied.GetSenderName());
    EXPECT_EQ(item.GetDate(), copy.GetDate());
    EXPECT_EQ("x.jp", Str(copy.GetDomain()));
    EXPECT_EQ(3, copy.GetAttachmentCount());
}

struct SenderCase {
    const char* header;
    const char* address;
    const char* name;
};

TEST(MailDecodeTest, SenderComesFromFromElseReplyTo)
{
    // A From without an address gives way to Reply-To as a whole, name included; with no Reply-To
    // to turn to, its name is kept and the address stays empty.
    const SenderCase cases[] = {
        {"From: F <f@x.jp>\r\nReply-To: R <r@x.jp>\r\n", "f@x.jp", "F"},
        {"From: Only Name\r\nReply-To: R <r@x.jp>\r\n", "r@x.jp", "R"},
        {"From: Only Name\r\n", "", "Only Name"},
        {"Reply-To: <r@x.jp>\r\n", "r@x.jp", ""},
        {"From: =?UTF-8?B?5L2Q6Jek6Iqx5a2Q?= <f@x.jp>\r\n", "f@x.jp", "佐藤花子"},
    };
    for (const SenderCase& c : cases) {
        std::string text = std::string(c.header) + "\r\nbody\r\n";
        DecodedMail mail = Decode(text);
        EXPECT_EQ(c.address, mail.fromAddress) << c.header;
        EXPECT_EQ(c.name, mail.fromName) << c.header;
        MailMessage message;
        message.SetText(Buf(text));
        // HasSender is asked straight after SetText, with no Decode before it, and must be true
        // exactly when an address is found.
        EXPECT_EQ(c.address[0] != '\0', message.HasSender()) << c.header;
    }
}

struct MatchCase {
    const char* headers;
    int expected;
};

TEST(MailDecodeTest, MatchRecipientFindsTheAccountByAddressOrUserAndServer)
{
    const MatchCase cases[] = {
        {"To: a@x.jp\r\nCc: ME@Own.JP\r\n", 1},
        {"To: user@pop.server\r\nCc: me@own.jp\r\n", 0},
        {"To: a@x.jp\r\nBcc: user@pop.server\r\n", 2},
        {"To: USER@pop.server\r\nCc: user@pop.serverx\r\n", 0},
        {"To: a@x.jp\r\nCc: use@pop.server\r\nBcc: me@own.jp\r\n", 2},
        {"To: a@x.jp\r\n", 0},
    };
    for (const MatchCase& c : cases) {
        MailMessage message;
        message.SetText(Buf(std::string("From: f@x.jp\r\n") + c.headers + "\r\nbody\r\n"));
        message.Decode();
        EXPECT_EQ(c.expected, message.MatchRecipient("user", "pop.server", "me@own.jp"))
            << c.headers;
    }
}

}  // namespace
