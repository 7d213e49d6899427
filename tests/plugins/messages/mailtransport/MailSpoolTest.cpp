/*
 * Exercises the mail spool, in which a Mailbox keeps its mails as files listed in a registry-like
 * index, against a store held in memory. A restart is played by destroying one Mailbox and opening
 * another on the same MemoryOwner, so only what reached the store survives. The store can refuse
 * or break off at a chosen write, and its counters show how much work an operation took. Tests
 * cover queueing for sending, joining received parts, purging stale ones, recognising mails
 * fetched twice and compacting the index. The global allocation operators are replaced as well, so
 * that one test can measure the largest block requested.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "MailNetSupport.h"
#include "plugins/messages/mailtransport/SpoolEntry.h"
#include "plugins/messages/mailtransport/SpoolIndex.h"

// The largest single block asked of operator new while watching: a hostile part count must
// not make the box reserve room for it.
std::atomic<bool> g_watchAllocations{false};
// Both atomics are constant-initialised, so allocations made while other globals are being
// constructed already find valid values.
std::atomic<size_t> g_largestAllocation{0};

// Shared by the throwing and the nothrow forms; a failed allocation comes back as null and each
// form deals with it. malloc(0) may return null, which would look like a failure, so a request for
// 0 bytes takes 1.
void* WatchedAllocate(size_t size)
{
    if (g_watchAllocations && size > g_largestAllocation) g_largestAllocation = size;
    return std::malloc(size ? size : 1);
}

// Replaces the operator for the whole test program, not just this file. All the forms below must
// stay on malloc and free together, because a block from one allocator must not reach the other's
// release function.
void* operator new(size_t size)
{
    void* block = WatchedAllocate(size);
    if (!block) throw std::bad_alloc();
    return block;
}

void* operator new[](size_t size)
{
    return operator new(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return WatchedAllocate(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return WatchedAllocate(size);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, size_t) noexcept
{
    std::free(block);
}
// Called when a constructor throws inside a nothrow new expression; the block came from malloc
// like the others.
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

namespace {

// The 7 in the key is the number the tests pass to Mailbox::Open, with 1 as last argument for the
// send box. Values such as \Count and \Path00000003 are appended to it to look into the store
// directly.
const char kSendKey[] = "Sarnic\\00000007\\SEND";

std::vector<std::string> Recipients(SpoolEntry* entry)
{
    std::vector<std::string> list;
    for (int i = 0; i < entry->GetRecipientCount(); ++i)
        list.push_back(Str(*entry->GetRecipient(i)));
    return list;
}

// The texts of a mail split into parts, as a receive box would get them from the server.
std::vector<std::string> SplitTexts(const OutgoingMail& mail, std::string* whole)
{
    MessageRecord record;
    mail.Fill(&record);
    MailItem item(3, 13, "me@example.jp");
    item.FromRecord(record);
    MailMessage message;
    item.ToMessage(&message);
    // Composed without Bcc, and the same text then serves as input for the split and as the
    // reference in whole, terminator included.
    message.Compose(MailMessage::kOmitBcc);
    *whole = Str(message.GetText());
    PtrArray parts;
    message.SplitMessage(message.GetText(), &parts);
    std::vector<std::string> texts;
    for (int i = 0; i < parts.GetSize(); ++i) {
        texts.push_back(Str(*static_cast<ByteBuffer*>(parts.GetAt(i))));
        // The pieces belong to the caller once SplitMessage has returned them.
        delete static_cast<ByteBuffer*>(parts.GetAt(i));
    }
    return texts;
}

// A mail to the box's own user long enough to be split.
OutgoingMail LongMailToMe(size_t bodyBytes)
{
    OutgoingMail mail;
    mail.to = {"me@example.jp"};
    mail.body = LongBody(bodyBytes);
    return mail;
}

size_t ListedFiles(MemoryOwner* owner, int isSend)
{
    std::vector<SpoolIndexItem> items;
    // Reads through a fresh SpoolIndex on the same store, so the count shows what is listed there
    // and not what a Mailbox holds in memory.
    SpoolIndex(&owner->store, 7, isSend).Load(&items);
    return items.size();
}

TEST(MailSpoolTest, SendBoxComesBackAfterRestartWithItsEnvelopeAndNoBccInTheText)
{
    MemoryOwner owner;
    OutgoingMail mail;
    mail.to = {"to@example.jp"};
    mail.cc = {"cc@example.jp"};
    mail.bcc = {"hidden@example.jp"};
    {
        // The inner scope ends this box before the next one opens, so the checks below see only
        // what was stored.
        Mailbox box;
        box.Open(&owner, 7, "me@example.jp", 1);
        mail.QueueInto(&box);
        ASSERT_EQ(box.GetCount(), 1);
    }
    EXPECT_EQ(owner.store.dwords[std::string(kSendKey) + "\\Count"], 1u);
    Mailbox box;
    box.Open(&owner, 7, "me@example.jp", 1);
    ASSERT_EQ(box.GetCount(), 1);
    SpoolEntry* entry = box.GetAt(0);
    EXPECT_EQ(Str(entry->GetSender()), "me@example.jp");
    EXPECT_EQ(Str(entry->GetHeloName()), "example.jp");
    // The Bcc recipient has to survive in the stored envelope, since the text no longer names it
    // and the mail could not be delivered to it otherwise.
    EXPECT_EQ(Recipients(entry),
              (std::vector<std::string>{"to@example.jp", "cc@example.jp", "hidden@example.jp"}));
    std::string text = Str(entry->GetText());
    EXPECT_EQ(text.find("Bcc:"), std::string::npos);
    EXPECT_EQ(text.find("hidden@"), std::string::npos);
    EXPECT_NE(text.find("To: <to@example.jp>"), std::string::npos);
    EXPECT_EQ(owner.store.files.size(), 1u);
}

TEST(MailSpoolTest, AddressesThatWouldBreakACommandLineAreLeftOutOfTheEnvelope)
{
    MemoryOwner owner;
    Mailbox box;
    box.Open(&owner, 7, "me@example.jp", 1);
    OutgoingMail mail;
    // The second address carries a closing bracket and a line break, the third a bare line feed.
    // Either could end the command line early and start another SMTP command, so only the first
    // may stay.
    mail.to = {"ok@example.jp", "x@y>\r\nRCPT TO:<evil@example.jp", "lf@y\nDATA"};
    mail.QueueInto(&box);
    ASSERT_EQ(box.GetCount(), 1);
    EXPECT_EQ(Recipients(box.GetAt(0)), (std::vector<std::string>{"ok@example.jp"}));
}

TEST(MailSpoolTest, ALongMailIsQueuedAsPartsEachWithTheWholeEnvelopeAtLinearCost)
{
    MemoryOwner owner;
    Mailbox box;
    box.Open(&owner, 7, "me@example.jp", 1);
    OutgoingMail mail;
    mail.to = {"to@example.jp"};
    mail.bcc = {"hidden@example.jp"};
    // Asks for a body of 180320 bytes, which together with the headers is cut into three parts.
    mail.body = LongBody(3 * 61440 - 4000);
    long writesBefore = owner.store.writes;
    mail.QueueInto(&box);
    ASSERT_EQ(box.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Recipients(box.GetAt(i)),
                  (std::vector<std::string>{"to@example.jp", "hidden@example.jp"}));
        EXPECT_EQ(Str(box.GetAt(i)->GetText()).find("Bcc:"), std::string::npos);
    }
    // Date, Envelope and Path per part, "Count" once and the pending list set and cleared:
    // no part rewrites the slots before it.
    EXPECT_EQ(owner.store.writes - writesBefore, 3 * 3 + 3);

    // Removing parts from the front empties their slots; the last one gives all slots back.
    box.Remove(box.GetAt(0));
    // Slots are not renumbered, so the count has to stay 3 while the last part still sits in the
    // third slot.
    EXPECT_EQ(owner.store.dwords[std::string(kSendKey) + "\\Count"], 3u);
    box.Remove(box.GetAt(0));
    box.Remove(box.GetAt(0));
    EXPECT_EQ(owner.store.dwords[std::string(kSendKey) + "\\Count"], 0u);
    EXPECT_TRUE(owner.store.files.empty());
}

TEST(MailSpoolTest, AMailIsSpooledWholeOrNotAtAllWhereverQueueingBreaksOff)
{
    // Registry writes of a mail of 3 parts: 1 the pending list, 2-10 the slots, 11 "Count",
    // 12 the pending list cleared. The files are written between 1 and 2.
    struct Case {
        const char* name;
        // 0 stands for no failure in this field and the next two. The numbers hold only as long as
        // opening an empty box writes nothing, since they are set before Open.
        long failWrite;   // this write fails, the program goes on
        long failFill;    // this file write fails
        long endAtWrite;  // the program ends at this write
        int partsAfterRestart;
    };
    // Slot writes come in threes, so write 5 falls into the second part's slot (5 to 7). Ending at
    // 11 leaves the slots filled but uncounted, and the mail is dropped. Ending at 12 comes after
    // the count was written, so the mail is complete and must be kept although it is still on the
    // pending list.
    const Case cases[] = {
        {"pending list refused", 1, 0, 0, 0},
        {"second file not written", 0, 2, 0, 0},
        {"a slot refused", 5, 0, 0, 0},
        {"count refused", 11, 0, 0, 0},
        {"ended before the slots", 0, 0, 2, 0},
        {"ended before count", 0, 0, 11, 0},
        {"ended before the pending list was cleared", 0, 0, 12, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryOwner owner;
        OutgoingMail mail;
        mail.to = {"to@example.jp"};
        mail.body = LongBody(3 * 61440 - 4000);
        owner.store.failWriteNumber = c.failWrite;
        owner.store.failFillNumber = c.failFill;
        owner.store.endAtWrite = c.endAtWrite;
        {
            Mailbox box;
            box.Open(&owner, 7, "me@example.jp", 1);
            mail.QueueInto(&box);
            // Parts that could not be spooled still go out while the program runs.
            EXPECT_EQ(box.GetCount(), 3);
            // A refused write is undone at once: the parts lose their paths and the files
            // disappear. When the program ends instead, that work is left to the next start, so
            // nothing is checked here.
            if (c.endAtWrite == 0) {
                for (int i = 0; i < box.GetCount(); ++i)
                    EXPECT_TRUE(box.GetAt(i)->GetPath().empty());
                EXPECT_TRUE(owner.store.files.empty());
            }
        }
        // The failures are switched off so that the restart below works on an intact store.
        owner.store.failWriteNumber = 0;
        owner.store.failFillNumber = 0;
        owner.store.endAtWrite = 0;
        // The next start lists the whole mail or nothing, and no file stays unlisted.
        Mailbox box;
        box.Open(&owner, 7, "me@example.jp", 1);
        ASSERT_EQ(box.GetCount(), c.partsAfterRestart);
        EXPECT_EQ(owner.store.files.size(), size_t(c.partsAfterRestart));
        for (int i = 0; i < box.GetCount(); ++i)
            EXPECT_EQ(owner.store.files.count(box.GetAt(i)->GetPath()), 1u);
        // The next start must also empty the pending list, or a later start would act on it again.
        EXPECT_EQ(owner.store.strings[std::string(kSendKey) + "\\Pending"], "");
    }
}

TEST(MailSpoolTest, FilesGoneBehindTheProgramsBackAreDroppedAndTheIndexCompacted)
{
    MemoryOwner owner;
    OutgoingMail mail;
    mail.to = {"to@example.jp"};
    {
        Mailbox box;
        box.Open(&owner, 7, "me@example.jp", 1);
        for (int i = 0; i < 3; ++i) {
            mail.subject = "mail " + std::to_string(i);
            mail.QueueInto(&box);
        }
        // The file of the middle mail disappears while its slot stays listed.
        owner.store.files.erase(box.GetAt(1)->GetPath());
    }
    // An index slot naming a file that never existed, and one with an empty file.
    owner.store.dwords[std::string(kSendKey) + "\\Count"] = 5;
    owner.store.dwords[std::string(kSendKey) + "\\Date00000003"] = 1;
    owner.store.strings[std::string(kSendKey) + "\\Path00000003"] = "C:\\temp\\gone.tmp";
    owner.store.dwords[std::string(kSendKey) + "\\Date00000004"] = 1;
    owner.store.strings[std::string(kSendKey) + "\\Path00000004"] = "C:\\temp\\empty.tmp";
    owner.store.files["C:\\temp\\empty.tmp"] = "";

    Mailbox box;
    box.Open(&owner, 7, "me@example.jp", 1);
    ASSERT_EQ(box.GetCount(), 2);
    EXPECT_NE(Str(box.GetAt(0)->GetText()).find("Subject: mail 0"), std::string::npos);
    EXPECT_NE(Str(box.GetAt(1)->GetText()).find("Subject: mail 2"), std::string::npos);
    EXPECT_EQ(owner.store.dwords[std::string(kSendKey) + "\\Count"], 2u);
    // An empty file holds no mail, so opening the box deletes it along with its slot.
    EXPECT_EQ(owner.store.files.count("C:\\temp\\empty.tmp"), 0u);
    // The compacted slots are the entries' own: removing one touches its slot only.
    box.Remove(box.GetAt(1));
    Mailbox reopened;
    reopened.Open(&owner, 7, "me@example.jp", 1);
    ASSERT_EQ(reopened.GetCount(), 1);
    EXPECT_NE(Str(reopened.GetAt(0)->GetText()).find("Subject: mail 0"), std::string::npos);
}

TEST(MailSpoolTest, ASplitMailArrivingOutOfOrderIsJoinedIntoTheMailThatWasSplit)
{
    OutgoingMail mail = LongMailToMe(2 * 61440 + 100);
    // The explicit length is needed because the data begins with a zero byte, at which a plain C
    // string would end.
    mail.attachments = {{"data.bin", std::string("\x00\x01\xff", 3)}};
    std::string whole;
    std::vector<std::string> parts = SplitTexts(mail, &whole);
    ASSERT_EQ(parts.size(), 3u);

    MemoryOwner owner;
    Mailbox box;
    box.Open(&owner, 7, "me@example.jp", 0);
    ASSERT_EQ(box.AddReceived(Buf(parts[1])), 1);
    ASSERT_EQ(box.AddReceived(Buf("From: <a@example.jp>\r\nSubject: other\r\n\r\nhi\r\n.\r\n")), 1);
    ASSERT_EQ(box.AddReceived(Buf(parts[2])), 1);
    // Part 1 is still missing, so this call must leave all three entries alone.
    box.Reassemble();
    EXPECT_EQ(box.GetCount(), 3);
    ASSERT_EQ(box.AddReceived(Buf(parts[0])), 1);
    box.Reassemble();
    ASSERT_EQ(box.GetCount(), 2);
    // The three parts have become one entry behind the unrelated mail. Spooled texts carry no
    // terminator, so it is added for the comparison.
    EXPECT_TRUE(Str(box.GetAt(1)->GetText()) + "\r\n.\r\n" == whole);
    EXPECT_EQ(owner.store.files.size(), 2u);
    EXPECT_EQ(ListedFiles(&owner, 0), 2u);

    MailItem item;
    ASSERT_NE(box.Receive(&item, "me", "example.jp"), nullptr);
    EXPECT_EQ(Str(item.GetSubject()), "other");
    // Nothing was removed in between, so Receive itself has to move on to the next mail.
    ASSERT_NE(box.Receive(&item, "me", "example.jp"), nullptr);
    EXPECT_EQ(Str(item.GetSubject()), "test");
    ASSERT_EQ(item.GetAttachmentCount(), 1);
    EXPECT_EQ(Str(item.GetAttachment(0)->GetData()), std::string("\x00\x01\xff", 3));
}

TEST(MailSpoolTest, TheJoinedPartsLeaveTheIndexInOneOperation)
{
    std::string whole;
    std::vector<std::string> parts = SplitTexts(LongMailToMe(5 * 61440), &whole);
    // A body of 5 pieces plus the headers spills over into a sixth part.
    ASSERT_EQ(parts.size(), 6u);

    MemoryOwner owner;
    Mailbox box;
    box.Open(&owner, 7, "me@example.jp", 0);
    for (const std::string& part : parts) ASSERT_EQ(box.AddReceived(Buf(part)), 1);
    // The counters run on from opening and filling the box, so only the differences tell what
    // Reassemble did.
    const long opens = owner.store.keyOpens;
    const long reads = owner.store.reads;
    box.Reassemble();
    // The joined mail is listed in one operation and its parts unlisted in another, each part's
    // slot read once, with "Count" and the last slot.
    EXPECT_EQ(owner.store.keyOpens - opens, 2);
    // With 6 parts at most 9 reads are allowed, so the cost grows with the number of parts and not
    // with its square.
    EXPECT_LE(owner.store.reads - reads, long(parts.size()) + 3);
    ASSERT_EQ(box.GetCount(), 1);
    EXPECT_TRUE(Str(box.GetAt(0)->GetText()) + "\r\n.\r\n" == whole);
    EXPECT_EQ(ListedFiles(&owner, 0), 1u);
    EXPECT_EQ(owner.store.files.size(), 1u);
}

// Only part 1 carries the headers of the enclosed mail, behind the header of the part itself, so
// the subject "joined" appears once the set is put together. total is a string, which lets a test
// write any value into the header.
std::string Part(int number, const std::string& total, const std::string& id)
{
    return "From: <a@example.jp>\r\nMIME-Version: 1.0\r\nContent-Type: message/partial; number=" +
           std::to_string(number) + "; total=" + total + "; id=\"" + id + "\"\r\n\r\n" +
           (number == 1 ? "From: <a@example.jp>\r\nSubject: joined\r\n\r\n" : "") + "piece " +
           std::to_string(number) + "\r\n\r\n.\r\n";
}

TEST(MailSpoolTest, HostilePartSetsReserveNothingAndLoseNothing)
{
    struct Case {
        const char* name;
        std::vector<std::string> parts;
        int countAfter;
        bool joined;
    };
    // In the duplicates row all four entries go and one joined mail takes their place. In the last
    // row the two parts of x become one mail and the part of y remains, which makes 2.
    const Case cases[] = {
        {"a total of 99999999", {Part(1, "99999999", "x"), Part(2, "99999999", "x")}, 2, false},
        {"a part missing", {Part(1, "3", "x"), Part(3, "3", "x")}, 2, false},
        {"duplicates go with the set",
         {Part(2, "2", "x"), Part(2, "2", "x"), Part(1, "2", "x"), Part(2, "2", "x")},
         1,
         true},
        {"another set's part stays",
         {Part(1, "2", "x"), Part(1, "2", "y"), Part(2, "2", "x")},
         2,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryOwner owner;
        Mailbox box;
        box.Open(&owner, 7, "me@example.jp", 0);
        for (const std::string& part : c.parts) ASSERT_EQ(box.AddReceived(Buf(part)), 1);
        g_largestAllocation = 0;
        // Watching covers Reassemble alone, so allocations made by the test itself do not count.
        g_watchAllocations = true;
        box.Reassemble();
        g_watchAllocations = false;
        // The limit is 1 MiB. A table for 99999999 parts would take about 95 MiB even at one byte
        // per part, so any reservation by the claimed total shows up.
        EXPECT_LT(g_largestAllocation.load(), size_t(1) << 20);
        EXPECT_EQ(box.GetCount(), c.countAfter);
        EXPECT_EQ(int(owner.store.files.size()), c.countAfter);
        MailItem item;
        // A box that holds nothing but loose parts yields null here, and in the last row the part
        // of y that arrived earlier must not be handed out in place of the joined mail.
        SpoolEntry* entry = box.Receive(&item, "me", "example.jp");
        EXPECT_EQ(entry != nullptr, c.joined);
        if (entry) {
            EXPECT_EQ(Str(item.GetSubject()), "joined");
        }
    }
}

TEST(MailSpoolTest, StalePartsArePurgedFromTheReceiveBoxOnlyAndWholeMailsStay)
{
    for (int isSend = 0; isSend <= 1; ++isSend) {
        SCOPED_TRACE(isSend ? "send box" : "receive box");
        MemoryOwner owner;
        {
            Mailbox box;
            box.Open(&owner, 7, "me@example.jp", isSend);
            // Mails are added straight to the index, behind the back of the open box, so only the
            // box opened afterwards has to judge their age.
            SpoolIndex index(&owner.store, 7, isSend);
            std::string path;
            int32_t slot = -1;
            for (const std::string& text : {Part(1, "3", "x"), Part(2, "3", "x"),
                                            std::string("From: <a@b.jp>\r\n\r\nold\r\n.\r\n")})
                ASSERT_EQ(index.Add(Buf(text), "", &path, &slot), 1);
            // The first three texts are now one second past the limit, while the part added next
            // has age 0.
            owner.store.now += SpoolIndex::kStaleSeconds + 1;
            ASSERT_EQ(index.Add(Buf(Part(3, "3", "y")), "", &path, &slot), 1);
        }
        Mailbox box;
        box.Open(&owner, 7, "me@example.jp", isSend);
        // In the receive box the two old parts of x go, and the old whole mail and the fresh part
        // of y stay. The send box keeps all 4, because its parts still have to go out.
        EXPECT_EQ(box.GetCount(), isSend ? 4 : 2);
        EXPECT_EQ(owner.store.files.size(), isSend ? 4u : 2u);
    }
}

TEST(MailSpoolTest, AMailFetchedAgainAfterABrokenSessionIsNotStoredTwice)
{
    MemoryOwner owner;
    const std::string mail = "From: <a@example.jp>\r\nSubject: once\r\n\r\nhi\r\n.\r\n";
    // StoreFetched fills this in, and DeleteAccepted later uses it to name the mail whose deletion
    // the server accepted.
    uint64_t digest = 0;
    // Each fetch brings the text anew: a stored one is taken over by the box.
    auto store = [&mail, &digest](Mailbox* box) {
        ByteBuffer text = Buf(mail);
        return box->StoreFetched(&text, &digest);
    };
    {
        Mailbox box;
        box.Open(&owner, 7, "me@example.jp", 0);
        box.BeginFetch();
        // StoreFetched returns 1 for a mail it stored and 2 for one already known from an earlier
        // session.
        EXPECT_EQ(store(&box), 1);
        // The session breaks off before QUIT: the server keeps the mail.
    }
    // Opened without any ConfirmFetched before, so the knowledge of the fetched mail must have
    // been stored by then.
    Mailbox box;
    box.Open(&owner, 7, "me@example.jp", 0);
    ASSERT_EQ(box.GetCount(), 1);
    MailItem item;
    box.Remove(box.Receive(&item, "me", "example.jp"));  // the plug-in took it meanwhile
    box.BeginFetch();
    // The mail must be recognised although its entry is gone from the box, so the box cannot rely
    // on comparing it with the mails it still holds.
    EXPECT_EQ(store(&box), 2);
    EXPECT_EQ(box.GetCount(), 0);
    // The server refused its deletion and answered QUIT: the mail is still there, and the
    // next session knows it.
    box.ConfirmFetched(true);
    box.BeginFetch();
    EXPECT_EQ(store(&box), 2);
    // Both steps are needed before the mail is forgotten: the accepted deletion, then the
    // confirmed end of the session.
    box.DeleteAccepted(digest);
    box.ConfirmFetched(true);
    // Once the server confirmed the deletion, the same bytes are a new mail.
    box.BeginFetch();
    EXPECT_EQ(store(&box), 1);
    // Two equal mails within one session are both stored, because only earlier sessions count as
    // already fetched.
    EXPECT_EQ(store(&box), 1);
    EXPECT_EQ(box.GetCount(), 2);
}

}  // namespace

TEST(MailSpoolTest, AnIndexWriteFailingWhileTheIndexIsCompactedLosesAndDoublesNoMail)
{
    MemoryOwner prepared;
    std::vector<std::string> texts;
    {
        Mailbox box;
        box.Open(&prepared, 7, "me@example.jp", 0);
        for (int i = 0; i < 5; ++i) {
            texts.push_back("From: <a@b.jp>\r\nSubject: mail " + std::to_string(i) +
                            "\r\n\r\nx\r\n");
            ASSERT_EQ(box.AddReceived(Buf(texts.back())), 1);
        }
    }
    // Holes in front of the mails that stay: opening moves those into lower slots.
    SpoolIndex index(&prepared.store, 7, 0);
    std::vector<SpoolIndexItem> items;
    index.Load(&items);
    ASSERT_EQ(items.size(), 5u);
    // Mails 0 and 2 go through the index, with no box open that would close the gaps, so mails 1,
    // 3 and 4 stay in slots 1, 3 and 4.
    index.Remove(items[0].path, items[0].slot);
    index.Remove(items[2].path, items[2].slot);
    // The higher position is erased first, because erasing the front would shift the others down.
    texts.erase(texts.begin() + 2);
    texts.erase(texts.begin());
    // Every write of the compaction in turn fails, in the opening and in the closing box.
    for (long failing = 1; failing <= 16; ++failing) {
        SCOPED_TRACE("failing write " + std::to_string(failing));
        MemoryOwner owner;
        // Only the contents are copied, so each round starts from the same gaps with a write
        // counter of its own. Both boxes below work on the copy, and prepared stays unchanged.
        owner.store.dwords = prepared.store.dwords;
        owner.store.strings = prepared.store.strings;
        owner.store.files = prepared.store.files;
        owner.store.failWriteNumber = failing;
        {
            Mailbox box;
            box.Open(&owner, 7, "me@example.jp", 0);
        }
        owner.store.failWriteNumber = 0;
        // This second box opens without failures and shows what the interrupted compaction left in
        // the store.
        Mailbox box;
        box.Open(&owner, 7, "me@example.jp", 0);
        std::vector<std::string> loaded;
        for (int i = 0; i < box.GetCount(); ++i) loaded.push_back(Str(box.GetAt(i)->GetText()));
        // Comparing the whole lists catches a lost mail, a doubled one and a changed order alike.
        EXPECT_EQ(loaded, texts);
    }
}
