// The message window's writes over the host's real data service: attachment items, received
// mail, mail creation, deletion and expiry, with the failures of the folder and the server.
#include "plugins/messages/model/MessageWrites.h"

#include "FakeOrganisation.h"
#include "ReceivedMail.h"
#include "foundation/DataRequest.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/messages/model/AttachedFile.h"
#include "plugins/messages/model/MessageListModel.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/MessageStore.h"
#include "plugins/messages/model/NameCache.h"
#include "plugins/messages/model/WriteNoticeIds.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "foundation/LocalTime.h"
#include "support/ServiceDataSender.h"
#include "support/ZoneScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace MainWindowMessage;

const int32_t kVersion = 0x00010000;
const char kFolder[] = "writes_data";
const int32_t kUser = 10005;
const int32_t kSent = 1765500000;

// The real service, with the answers of a failing folder or server on demand.
class FailingHost : public DataMessageSender {
public:
    explicit FailingHost(DataMessageSender& host) : host_(host) {}
    // Counts a store before deciding its fate, so refused stores count too. With
    // storesBeforeFailing 2 and failing 1, stores 1 and 2 pass, store 3 gets storeAnswer without
    // reaching the service, and store 4 passes again. A test that arms a failure later has to set
    // stores back to 0, or the earlier ones use up the allowance.
    intptr_t Send(unsigned int message, DataRequest* request, intptr_t lParam) override
    {
        if (message == UM_DATA_STORE) {
            ++stores;
            if (storeAnswer != 0 && stores > storesBeforeFailing && failing != 0) {
                // A negative value is left alone, so it never runs down to 0 and the failure lasts
                // until storeAnswer is cleared.
                if (failing > 0) --failing;
                return storeAnswer;
            }
        }
        // The short circuit makes fileWrites advance only while refuseFiles is set. With
        // filesBeforeRefusing 1 the first write passes and the later ones get 0, also on a retry,
        // because the count is not reset.
        if (message == UM_DATA_WRITE_FILE && refuseFiles && ++fileWrites > filesBeforeRefusing)
            return 0;
        return host_.Send(message, request, lParam);
    }

    int storeAnswer = 0;  // -10 or -20 once storesBeforeFailing stores went through
    int storesBeforeFailing = 0;
    int failing = -1;  // the number of stores that fail; -1 every one
    int stores = 0;
    bool refuseFiles = false;
    int filesBeforeRefusing = 0;
    int fileWrites = 0;

private:
    DataMessageSender& host_;
};

// Answers the notices as the test says and remembers them.
class Answers : public WriteFeedback {
public:
    // Records the question first, then lets the test act, then answers. With retries 1 the first
    // question gets 1 (Retry) and the second 0 (Cancel). The counter goes below zero on Cancel, so
    // tests assign it anew instead of adding to it.
    int AskRetry(int noticeId) override
    {
        asked.push_back(noticeId);
        // Runs before the answer goes back, so a test can repair the host in time for the next
        // attempt. It runs for a Cancel as well.
        if (onRetry) onRetry();
        return retries-- > 0 ? 1 : 0;
    }
    void Tell(int noticeId) override { told.push_back(noticeId); }
    int AskDeleteExpired() override
    {
        ++expiryQuestions;
        return deleteExpired;
    }
    void BeginProgress(int captionId, int total) override
    {
        progressCaption = captionId;
        progressTotal = total;
    }
    void StepProgress(int done) override { progressDone = done; }
    void EndProgress() override { progressOpen = false; }
    void BeginBusy() override { ++busy; }
    void EndBusy() override { --busy; }
    void FetchAndFire() override { ++fetches; }
    void Log(const std::string& line) override { logged.push_back(line); }

    int retries = 0;
    std::function<void()> onRetry;
    std::vector<int> asked;
    std::vector<int> told;
    int deleteExpired = 0;
    int expiryQuestions = 0;
    int progressCaption = 0, progressTotal = 0, progressDone = 0;
    // Starts as true and BeginProgress leaves it alone, so it turns false only through
    // EndProgress. A false value therefore shows that the progress was closed since this object
    // was created or last replaced.
    bool progressOpen = true;
    // Goes up and down with the begin and end calls; 0 after a write means they were balanced, on
    // its failure paths too.
    int busy = 0;
    int fetches = 0;
    std::vector<std::string> logged;
};

// The mail library's boxes as the writes see them.
class Mailboxes : public MailQueue {
public:
    // Released mails still count until NextTick, because their emptied slots stay in the deque.
    int GetReceivedCount() override { return static_cast<int>(received.size()); }
    // Hands out a copy of the mail together with a handle, and moves on whether or not the mail is
    // released later. An unreleased mail is therefore not offered twice in one tick; NextTick has
    // to rewind first.
    SpoolEntry* FetchReceived(MessageRecord* out) override
    {
        if (next >= received.size()) return nullptr;
        received[next]->CopyTo(out);
        // The handle is the address of the deque slot, not of the record, so that ReleaseReceived
        // can empty the slot in place. It holds until NextTick, which moves the mails into other
        // slots; adding mails at the back does not disturb it.
        return reinterpret_cast<SpoolEntry*>(&received[next++]);
    }
    void ReleaseReceived(SpoolEntry* entry) override
    {
        auto* held = reinterpret_cast<std::unique_ptr<MessageRecord>*>(entry);
        // Destroys the mail but keeps the slot as null. Erasing it here would shift the positions
        // that next counts by.
        held->reset();
        ++released;
    }
    void Queue(const MessageRecord& mail) override { queued.push_back(mail.GetReceiverName()); }
    // The next tick fetches from the start again; released mails are gone.
    void NextTick()
    {
        std::deque<std::unique_ptr<MessageRecord>> left;
        for (auto& mail : received)
            if (mail) left.push_back(std::move(mail));
        received.swap(left);
        // Rewinding is right only after the null slots were dropped, since FetchReceived
        // dereferences the slot it reaches.
        next = 0;
    }

    std::deque<std::unique_ptr<MessageRecord>> received;
    size_t next = 0;
    int released = 0;
    std::vector<std::string> queued;
};

// Makes a pattern that differs by seed, so mixed-up attachments show. Values wrap at 256: Bytes(3,
// 250) gives 250, 1, 8.
std::vector<uint8_t> Bytes(int size, int seed)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

// Builds a received mail whose attachments differ in name, size and content. Every fifth one,
// starting with the first, is empty: three attachments are file0.txt with 0 bytes, file1.txt with
// 11 and file2.txt with 12.
std::unique_ptr<MessageRecord> Mail(const char* subject, int attachments)
{
    std::unique_ptr<MessageRecord> mail = ReceivedMail(kUser, kSent, subject);
    for (int i = 0; i < attachments; ++i) {
        const std::string name = "file" + std::to_string(i) + ".txt";
        const std::vector<uint8_t> data = Bytes(i % 5 == 0 ? 0 : 10 + i, i);
        mail->AddAttachment(
            new AttachedFile(name.c_str(), static_cast<int32_t>(data.size()), data.data()));
    }
    return mail;
}

// Wires the writes to the service anew for each test. Members are built in the order of
// declaration and each takes references to earlier ones, so the service must stay ahead of the
// host, the host ahead of its link, and the model and the helpers ahead of writes_.
class MessageWritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears what an interrupted run may have left; otherwise old entries would spoil the
        // counts the tests expect.
        std::filesystem::remove_all(kFolder);
        std::filesystem::create_directory(kFolder);
        model_->CreateStores();
        writes_.SetMail(&mail_);
    }
    void TearDown() override { std::filesystem::remove_all(kFolder); }

    // Dereferences the result unchecked, so CreateStores must have run, as SetUp ensures.
    MessageStore& Own() { return *model_->FindStore(kUser); }
    // Brings in the service's updates before the store is loaded, so that later checks see what
    // was stored and not what the model happened to hold.
    int Load()
    {
        service_.FetchUpdates();
        Own().SetActive(1);
        return Own().Load();
    }
    // Takes a position in the store's display order, which GetOrdered turns into the index that
    // GetRecord wants.
    MessageRecord* At(int position) { return Own().GetRecord(Own().GetOrdered(position)); }
    // Whether item index exists under the keys of a message part.
    bool ItemExists(int index, const int32_t* keys)
    {
        // The request names an item by record kind, item name, user and the three part keys
        // together; a difference in one of them addresses another item.
        DataRequest request(kRecordKindMessage, AttachmentItems::Name(index).c_str(), kUser);
        request.SetKeys(kUser, keys[0], keys[1], keys[2]);
        // Goes through the plain link, past the failing host, so an armed failure cannot influence
        // the check.
        const bool found = plainLink_.ReadFile(&request, 0) != 0;
        plainLink_.FreeBlocks(&request);
        return found;
    }
    // Gives the keys under which the attachments of the message part are stored, as opposed to
    // those of the answer part.
    static void Keys(const MessageRecord& record, int32_t* keys)
    {
        AttachmentItems::PartKeys(record, MessageStore::kMessagePart, keys);
    }

    FakeOrganisation org_ = FakeOrganisation::Demo();
    HostQueries queries_{org_};
    ServiceDataSender service_{kUser, 1, kFolder};
    DataServiceLink plainLink_{service_};
    FailingHost host_{service_};
    DataServiceLink link_{host_};
    std::unique_ptr<MessageListModel> model_{
        new MessageListModel(link_, queries_, kUser, 0, 0, kVersion)};
    Answers answers_;
    Mailboxes mail_;
    MessageWrites writes_{link_, *model_, kUser, answers_};
};

// A message part with keys 11, 12 and 13 that holds three stored attachments.
void StoredPart(MessageRecord* record)
{
    // The record gets a count but no attachments, the state of an entry whose items are still to
    // be read. The keys match the 11, 12, 13 under which the test writes its items.
    record->SetMessageKey1(11);
    record->SetMessageKey2(12);
    record->SetMessageKey3(13);
    record->SetAttachmentCount(3);
}

// Item indexes run from 0 to 254, which gives the limit of 255 attachments for one part. Outside
// that range the name is empty.
TEST(AttachmentItemNames, ThreeDigitsUpTo254)
{
    const struct {
        int index;
        const char* name;
    } cases[] = {{0, "000"}, {7, "007"}, {42, "042"}, {254, "254"}, {255, ""}, {-1, ""}};
    for (const auto& c : cases) EXPECT_EQ(c.name, AttachmentItems::Name(c.index)) << c.index;
}

TEST(AttachmentItemBlocks, SplitAtTheFirstZeroByte)
{
    // The blocks are built with explicit lengths, because a plain literal would end at its first
    // zero byte. The digits are appended separately, since directly after \0 they would be read as
    // part of an octal escape. In the third block the name ends at index 5 and the data starts at
    // 6, so 9 - 6 = 3 bytes remain, the second zero byte among them.
    const struct {
        std::string block;
        int split;
        const char* name;
        size_t dataLength;
    } cases[] = {
        {std::string("abcde\0", 6) + "0123456789", 1, "abcde", 10},
        {std::string("\0", 1), 1, "", 0},
        {std::string("a.txt\0x\0y", 9), 1, "a.txt", 3},
        {"no zero byte", 0, "", 0},
        {"", 0, "", 0},
    };
    for (const auto& c : cases) {
        std::string name;
        size_t offset = 0;
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.block.data());
        ASSERT_EQ(c.split, AttachmentItems::Split(bytes, c.block.size(), &name, &offset))
            << c.block;
        // Without a split there is no name or offset to compare.
        if (!c.split) continue;
        EXPECT_EQ(c.name, name);
        EXPECT_EQ(c.dataLength, c.block.size() - offset);
    }
}

TEST_F(MessageWritesTest, AttachmentsComeBackByteForByteAndABrokenItemReadsNothing)
{
    // The user's folder, as the user's first stored entry leaves it.
    std::filesystem::create_directory(std::string(kFolder) + "/" + std::to_string(kUser));
    // The first of the three attachments is empty, so the round trip also covers an item that
    // holds a name and no data.
    std::unique_ptr<MessageRecord> mail = Mail("添付", 3);
    const int32_t keys[3] = {11, 12, 13};
    EXPECT_EQ(3, writes_.Attachments().WriteAll(*mail, MessageStore::kMessagePart, keys));
    // Index 255 has no item name, so the write must report 0 and not store something under a wrong
    // name.
    EXPECT_EQ(0, writes_.WriteAttachment(*mail->GetAttachment(0), 255, keys));
    EXPECT_FALSE(ItemExists(3, keys));

    MessageRecord read;
    StoredPart(&read);
    ASSERT_EQ(1, writes_.ReadAttachments(&read, MessageStore::kMessagePart));
    ASSERT_EQ(3, read.GetAttachmentCount());
    for (int i = 0; i < 3; ++i) {
        const AttachedFile* want = mail->GetAttachment(i);
        const AttachedFile* got = read.GetAttachment(i);
        EXPECT_STREQ(want->GetName(), got->GetName());
        const std::vector<uint8_t> wanted(want->GetData(), want->GetData() + want->GetSize());
        EXPECT_EQ(wanted, std::vector<uint8_t>(got->GetData(), got->GetData() + got->GetSize()));
    }

    // Item 1 rewritten without a zero byte, item 2 with none at all.
    DataRequest broken(kRecordKindMessage, "001", kUser);
    broken.SetKeys(kUser, 11, 12, 13);
    // The length 7 leaves out the literal's terminating zero. With 8 the block would split into a
    // name and empty data, and the item would count as whole.
    broken.AddBlock("no zero", 7);
    ASSERT_NE(0, plainLink_.WriteFile(&broken));
    broken.Clear();
    MessageRecord again;
    StoredPart(&again);
    // One unreadable item fails the whole read: item 0 is intact, yet the record ends up with no
    // attachments, and the user is told once.
    EXPECT_EQ(0, writes_.ReadAttachments(&again, MessageStore::kMessagePart));
    EXPECT_EQ(0, again.GetAttachmentCount());
    EXPECT_EQ(std::vector<int>{IDS_QUELM_ATTACHMENT_READ_FAILED}, answers_.told);
    EXPECT_EQ(0, answers_.busy);
}

// The mail with 300 attachments is cut, not rejected: items 0 to 254 are stored, the count says
// 255 and one line is logged. Both mails are released, so neither is fetched again.
TEST_F(MessageWritesTest, ReceivedMailIsStoredWithAtMost255Attachments)
{
    mail_.received.push_back(Mail("二つ", 2));
    mail_.received.push_back(Mail("三百", 300));
    EXPECT_EQ(1, writes_.StoreReceivedMail());
    EXPECT_EQ(2, mail_.released);
    ASSERT_EQ(1u, answers_.logged.size());
    Load();
    ASSERT_EQ(2, Own().GetCount());
    for (int position = 0; position < 2; ++position) {
        const MessageRecord& stored = *At(position);
        // The subject tells the two mails apart, so the test does not depend on the order in which
        // the store sorts them.
        const bool many = std::string(stored.GetSubject()) == "三百";
        EXPECT_EQ(many ? 255 : 2, stored.GetStoredAttachmentCount());
        int32_t keys[3] = {};
        Keys(stored, keys);
        EXPECT_TRUE(ItemExists(many ? 254 : 1, keys));
        EXPECT_FALSE(ItemExists(many ? 255 : 2, keys));
    }
}

// The folder refuses the items: the entry is taken back, the mail stays in the receive box on
// Cancel, and a later tick stores it once.
TEST_F(MessageWritesTest, AMailTheFolderRefusesStaysForALaterTick)
{
    mail_.received.push_back(Mail("拒否", 3));
    host_.refuseFiles = true;
    // Item 0 is written and item 1 refused, so the failure comes when part of the mail is already
    // in the folder.
    host_.filesBeforeRefusing = 1;
    // One Retry, then Cancel: the same notice is asked twice because the folder still refuses on
    // the second attempt.
    answers_.retries = 1;
    EXPECT_EQ(0, writes_.StoreReceivedMail());
    EXPECT_EQ((std::vector<int>{IDS_QUELM_MAIL_SAVE_FAILED, IDS_QUELM_MAIL_SAVE_FAILED}),
              answers_.asked);
    EXPECT_EQ(0, mail_.released);
    Load();
    EXPECT_EQ(0, Own().GetCount());

    host_.refuseFiles = false;
    // Rewinds the box. The mail was not released, so its slot is still filled and it is fetched
    // once more.
    mail_.NextTick();
    EXPECT_EQ(1, writes_.StoreReceivedMail());
    // Now the slot is empty and gets dropped, so the next call finds no mail and returns 0, and
    // the store keeps a single entry.
    mail_.NextTick();
    EXPECT_EQ(0, writes_.StoreReceivedMail());
    Load();
    ASSERT_EQ(1, Own().GetCount());
    int32_t keys[3] = {};
    Keys(*At(0), keys);
    EXPECT_TRUE(ItemExists(2, keys));
}

// The server fails at the third receiver: Cancel removes the two mails already stored with
// their items, and nothing is queued.
TEST_F(MessageWritesTest, ACancelledMailCreationLeavesNothingBehind)
{
    std::unique_ptr<MessageRecord> mail = Mail("送信", 2);
    host_.storeAnswer = -20;
    host_.storesBeforeFailing = 2;
    // Exactly one store may fail. Taking back the two stored mails goes through stores as well,
    // and those have to succeed for the cleanup to be seen.
    host_.failing = 1;
    const std::vector<MessageWrites::MailRow> rows = {
        {"alice@example.jp", -8}, {"bob@example.jp", -8}, {"carol@example.jp", -8}};
    EXPECT_EQ(0, writes_.CreateMail(rows, mail.get(), MessageWrites::kNewMail));
    EXPECT_EQ(std::vector<int>{IDS_QUELM_MAIL_CREATE_FAILED}, answers_.asked);
    EXPECT_TRUE(mail_.queued.empty());
    host_.storeAnswer = 0;
    Load();
    EXPECT_EQ(0, Own().GetCount());
    const int32_t firstKeys[3] = {1, 0, 0};
    EXPECT_FALSE(ItemExists(0, firstKeys));
    EXPECT_EQ(0, answers_.busy);

    // Retried: every row is stored and the mail is queued once.
    host_.storeAnswer = -20;
    // The first part used up both counters, so they are armed again. This time the second row's
    // store fails once and the retry goes through.
    host_.stores = 0;
    host_.storesBeforeFailing = 1;
    host_.failing = 1;
    answers_.retries = 1;
    EXPECT_EQ(1, writes_.CreateMail(rows, mail.get(), MessageWrites::kForwardMail));
    // The kind of creation selects the notice. The list still holds the one from the cancelled
    // attempt, hence the look at its last element.
    EXPECT_EQ(IDS_QUELM_MAIL_FORWARD_FAILED, answers_.asked.back());
    // One queued mail serves all three receivers, while the store gets one entry for each of them.
    EXPECT_EQ(1u, mail_.queued.size());
    Load();
    EXPECT_EQ(3, Own().GetCount());
}

// The folder keeps failing a deletion: the notice offers a retry; Cancel keeps the entry.
TEST_F(MessageWritesTest, ADeletionTheFolderRefusesIsOfferedForRetry)
{
    std::unique_ptr<MessageRecord> message = Mail("", 0);
    message->SetKind(MessageRecord::kKindMessage);
    message->SetReceiverId(10004);
    message->SetValidity(0);
    std::vector<int32_t> failed;
    ASSERT_EQ(1, writes_.WriteNewMessage({10004}, &failed, message.get()));
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(IDS_QUELM_NEW_MESSAGE_CAPTION, answers_.progressCaption);
    Load();
    ASSERT_EQ(1, Own().GetCount());
    MessageRecord entry;
    // Works on a copy, because the store is loaded again between the two deletions.
    At(0)->CopyTo(&entry);

    host_.storeAnswer = -10;
    // Counts from here, so that the stores of the creation above do not enter the comparison with
    // kFolderRetries.
    host_.stores = 0;
    EXPECT_EQ(0, writes_.DeleteWithProgress({&entry}, &Own()));
    EXPECT_EQ(std::vector<int>{IDS_QUELM_DELETE_FAILED}, answers_.asked);
    // For -10 the store makes its first attempt and kFolderRetries more before the user is asked.
    // A deletion is thus itself a series of stores.
    EXPECT_EQ(MessageStore::kFolderRetries + 1, host_.stores);
    host_.storeAnswer = 0;
    Load();
    EXPECT_EQ(1, Own().GetCount());

    host_.storeAnswer = -10;
    answers_.retries = 1;
    // The folder recovers while the question is open, so the one granted retry succeeds.
    answers_.onRetry = [this] { host_.storeAnswer = 0; };
    EXPECT_EQ(1, writes_.DeleteWithProgress({&entry}, &Own()));
    EXPECT_EQ(IDS_QUELM_DELETE_PROGRESS_CAPTION, answers_.progressCaption);
    EXPECT_FALSE(answers_.progressOpen);
    Load();
    EXPECT_EQ(0, Own().GetCount());
}

// One sending to 10004 and 10003, the second entry answered; the entries as stored, told
// apart from earlier sendings by their keys.
class SendingChangeTest : public MessageWritesTest {
protected:
    // Leaves entries_[0] as the unanswered entry to 10004 and entries_[1] as the answered one to
    // 10003, both as copies of what was stored. Tests rely on that order.
    void WriteSending()
    {
        std::unique_ptr<MessageRecord> message = Mail("", 0);
        message->SetKind(MessageRecord::kKindMessage);
        message->SetText("変更前");
        message->SetValidity(0);
        // Gives every sending a second of its own. Entries of earlier sendings stay in the store
        // when a test calls this repeatedly, and the filter below picks out the new pair by this
        // time.
        message->SetSentTime(TimeValue(kSent + ++sendings_));
        std::vector<int32_t> failed;
        ASSERT_EQ(1, writes_.WriteNewMessage({10004, 10003}, &failed, message.get()));
        Load();
        entries_.clear();
        for (int position = 0; position < Own().GetCount(); ++position) {
            if (At(position)->GetSentTime().GetValue() != kSent + sendings_) continue;
            entries_.push_back(std::make_unique<MessageRecord>());
            At(position)->CopyTo(entries_.back().get());
        }
        ASSERT_EQ(2u, entries_.size());
        // The store's order does not settle which receiver comes first, so the pair is put in
        // order here.
        if (entries_[0]->GetReceiverId() != 10004) std::swap(entries_[0], entries_[1]);
        MessageRecord& answered = *entries_[1];
        answered.SetAnswer(1);
        answered.SetReplyText("了解");
        answered.SetReplySubject("");
        answered.SetAnsweredBy(10003);
        answered.SetReplyTime(TimeValue(kSent + 60));
        ASSERT_EQ(1, writes_.WriteAnswer(&answered, 0));
        // Drops the notices and progress of the preparation, so that a test sees those of its own
        // change. Assigning in place keeps the object that writes_ was given. Retries and onRetry
        // are lost too and must be set after this call.
        answers_ = Answers();
    }

    // Passes both entries with the new content in copy_, which starts from the unanswered entry 0
    // and so brings no answer with it. Returns 1 when done, 0 on Cancel and kSendingGone when an
    // entry no longer exists.
    int Change()
    {
        entries_[0]->CopyTo(&copy_);
        copy_.SetText("変更後");
        return writes_.ChangeSending({entries_[0].get(), entries_[1].get()}, &Own(), &copy_);
    }

    // Entry n of the sending as stored: its text and whether it holds an answer.
    std::string Stored(size_t n)
    {
        Load();
        const MessageRecord& wanted = *entries_[n];
        for (int position = 0; position < Own().GetCount(); ++position) {
            const MessageRecord& entry = *At(position);
            if (entry.GetMessageKey1() != wanted.GetMessageKey1() ||
                entry.GetMessageKey2() != wanted.GetMessageKey2() ||
                entry.GetMessageKey3() != wanted.GetMessageKey3())
                continue;
            return std::string(entry.GetText()) +
                   (entry.GetReplyTime().GetValue() != 0 ? " answered" : "");
        }
        return "gone";
    }

    std::vector<std::unique_ptr<MessageRecord>> entries_;
    MessageRecord copy_;
    int sendings_ = 0;
};

TEST_F(SendingChangeTest, AnAnsweredEntryLosesItsAnswerBeforeItIsChanged)
{
    WriteSending();
    EXPECT_EQ("変更前 answered", Stored(1));
    EXPECT_EQ(1, Change());
    EXPECT_EQ("変更後", Stored(0));
    EXPECT_EQ("変更後", Stored(1));
    EXPECT_TRUE(answers_.asked.empty());
    EXPECT_EQ(IDS_QUELM_NEW_MESSAGE_CAPTION, answers_.progressCaption);
    // The total counts entries, not stores: the answered entry needs one store for its answer and
    // one for its message, but is a single step.
    EXPECT_EQ(2, answers_.progressTotal);
    EXPECT_EQ(2, answers_.progressDone);
    EXPECT_FALSE(answers_.progressOpen);
    EXPECT_EQ(1, answers_.fetches);
    EXPECT_EQ(0, answers_.busy);
}

TEST_F(SendingChangeTest, AnEntryDeletedMeanwhileEndsTheChangeWithItsNotice)
{
    WriteSending();
    ASSERT_EQ(1, writes_.DeleteWithProgress({entries_[0].get()}, &Own()));
    answers_ = Answers();
    EXPECT_EQ(MessageWrites::kSendingGone, Change());
    EXPECT_EQ(std::vector<int>{IDS_QUELM_ALREADY_DELETED}, answers_.told);
    EXPECT_EQ("gone", Stored(0));
    // The change stops at the missing entry 0, so the entry behind it keeps both its text and its
    // answer.
    EXPECT_EQ("変更前 answered", Stored(1));
    EXPECT_FALSE(answers_.progressOpen);
}

// A failure of the folder (-10, after the store's own retries) is as much a failure as the
// server's (-20), at the answer's deletion and at the change: Cancel ends the change with the
// entry as it was, Retry writes it.
TEST_F(SendingChangeTest, AFailedWriteIsOfferedForRetryAndNeverTakenAsDone)
{
    // A change takes three stores: entry 0's message, entry 1's answer, entry 1's message. After 1
    // good store the answer's deletion fails and Cancel leaves the answer standing; after 2 the
    // answer is already gone and only the old text remains.
    const struct {
        int failure;
        int storesBefore;  // 1: the second entry's answer; 2: its message
        const char* cancelled;
    } cases[] = {
        {-10, 1, "変更前 answered"},
        {-20, 1, "変更前 answered"},
        {-10, 2, "変更前"},
        {-20, 2, "変更前"},
    };
    for (const auto& c : cases) {
        const std::string name =
            std::to_string(c.failure) + " at " + std::to_string(c.storesBefore);
        for (bool retry : {false, true}) {
            WriteSending();
            host_.storeAnswer = c.failure;
            host_.storesBeforeFailing = c.storesBefore;
            host_.stores = 0;
            // The failure must persist, or the store's own retries after -10 would get past it and
            // no question would come.
            host_.failing = -1;
            answers_.retries = retry ? 1 : 0;
            answers_.onRetry = [this] { host_.storeAnswer = 0; };
            EXPECT_EQ(retry ? 1 : 0, Change()) << name;
            // Switches the failure off in every case, since the next round's WriteSending needs a
            // host that stores.
            host_.storeAnswer = 0;
            EXPECT_EQ(std::vector<int>{IDS_QUELM_CHANGE_FAILED}, answers_.asked) << name;
            // Entry 0 was written before the failure and keeps its new text, on Cancel too.
            EXPECT_EQ("変更後", Stored(0)) << name;
            EXPECT_EQ(retry ? "変更後" : c.cancelled, Stored(1)) << name;
            EXPECT_FALSE(answers_.progressOpen) << name;
        }
    }
}

TEST_F(MessageWritesTest, ARetriedAnswerMailIsQueuedOnce)
{
    mail_.received.push_back(Mail("質問", 0));
    ASSERT_EQ(1, writes_.StoreReceivedMail());
    Load();
    MessageRecord answer;
    At(0)->CopyTo(&answer);
    answer.SetAnswer(1);
    answer.SetReplyText("回答");
    answer.SetReplySubject("Re: 質問");
    answer.SetReplyTime(TimeValue(kSent + 60));
    answer.SetWriteTime(TimeValue(kSent + 60));
    const std::vector<uint8_t> data = Bytes(20, 3);
    answer.AddReplyAttachment(new AttachedFile("r.bin", 20, data.data()));
    host_.storeAnswer = -20;
    host_.stores = 0;
    answers_.retries = 2;
    int retried = 0;
    answers_.onRetry = [&] {
        // The host recovers at the second question, so two attempts fail and the third succeeds.
        // The mail must be queued once even so, not once per attempt.
        if (++retried == 2) host_.storeAnswer = 0;
    };
    EXPECT_EQ(1, writes_.WriteAnswerMail(&answer));
    EXPECT_EQ(1u, mail_.queued.size());
    EXPECT_EQ(1, answers_.fetches);
    int32_t keys[3] = {};
    // Reply attachments lie under the keys of the answer part, apart from those of the received
    // mail.
    AttachmentItems::PartKeys(answer, MessageStore::kAnswerPart, keys);
    EXPECT_TRUE(ItemExists(0, keys));
}

// A view that dropped the middle one of three attachments: a rewrite the folder refuses
// leaves the three stored; a rewrite that goes through leaves the other two as items 0 and 1,
// and item 2 is gone.
TEST_F(MessageWritesTest, ARewriteOfFewerAttachmentsDropsItemsOnlyOnceThePartIsWritten)
{
    mail_.received.push_back(Mail("三つ", 3));
    ASSERT_EQ(1, writes_.StoreReceivedMail());
    Load();
    std::unique_ptr<MessageRecord> sent = Mail("三つ", 3);
    MessageRecord viewed;
    At(0)->CopyTo(&viewed);
    // Emptying the list leaves the stored count at 3. The difference between that count and the
    // two attachments added below is what tells the rewrite that an item has to go.
    viewed.ClearAttachments();
    for (int i : {0, 2}) {
        const AttachedFile* file = sent->GetAttachment(i);
        viewed.AddAttachment(new AttachedFile(file->GetName(), file->GetSize(), file->GetData()));
    }
    int32_t keys[3] = {};
    Keys(viewed, keys);

    host_.storeAnswer = -20;
    host_.stores = 0;
    EXPECT_EQ(0, writes_.RewritePart(&viewed, MessageStore::kMessagePart));
    EXPECT_EQ(std::vector<int>{IDS_QUELM_ATTACHMENT_DELETE_FAILED}, answers_.asked);
    // After the refused store the record must still claim 3 items, or a later rewrite would not
    // know about item 2.
    EXPECT_EQ(3, viewed.GetStoredAttachmentCount());
    host_.storeAnswer = 0;
    Load();
    EXPECT_EQ(3, At(0)->GetStoredAttachmentCount());
    // All three items are still there, so the entry in the store, which also says 3, can be read
    // in full.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ItemExists(i, keys)) << i;

    EXPECT_EQ(1, writes_.RewritePart(&viewed, MessageStore::kMessagePart));
    Load();
    EXPECT_EQ(2, At(0)->GetStoredAttachmentCount());
    EXPECT_FALSE(ItemExists(2, keys));
    MessageRecord read;
    At(0)->CopyTo(&read);
    // Starts from an empty list, so the two attachments counted below come from the folder.
    read.ClearAttachments();
    ASSERT_EQ(1, writes_.ReadAttachments(&read, MessageStore::kMessagePart));
    ASSERT_EQ(2, read.GetAttachmentCount());
    EXPECT_STREQ("file0.txt", read.GetAttachment(0)->GetName());
    EXPECT_STREQ("file2.txt", read.GetAttachment(1)->GetName());
    // The sizes are distinct, 12 bytes for file2.txt against 11 for file1.txt, so this also shows
    // that the data moved up to item 1 along with the name.
    EXPECT_EQ(sent->GetAttachment(2)->GetSize(), read.GetAttachment(1)->GetSize());
}

// The days between two local dates, whatever the clock did in between.
TEST(MessageExpiryDays, CountCalendarDaysAcrossADaylightSavingChange)
{
    // Clocks in this zone change on 8 March and 1 November 2026, the dates the cases are built
    // around.
    ZoneScope zone("EST5EDT,M3.2.0,M11.1.0");
    // Dividing the seconds by 86400 would fail here: midnight to midnight on 8 March is 82800
    // seconds and would give 0, and the 27 hours from 31 October 23:00 to 2 November 1:00 would
    // give 1 instead of 2.
    const struct {
        int from[5];  // year, month, day, hour, minute
        int to[5];
        int days;
    } cases[] = {
        {{2026, 3, 7, 23, 30}, {2026, 3, 8, 0, 30}, 1},
        {{2026, 3, 8, 0, 0}, {2026, 3, 9, 0, 0}, 1},  // a day of 23 hours
        {{2026, 3, 1, 12, 0}, {2026, 3, 31, 0, 10}, 30},
        {{2026, 11, 1, 0, 0}, {2026, 11, 1, 23, 59}, 0},  // a day of 25 hours
        {{2026, 10, 31, 23, 0}, {2026, 11, 2, 1, 0}, 2},
        {{2026, 12, 13, 9, 0}, {2026, 12, 12, 9, 0}, -1},
    };
    for (const auto& c : cases) {
        const int32_t from =
            LocalTime::Make(c.from[0], c.from[1], c.from[2], c.from[3], c.from[4], 0);
        const int32_t to = LocalTime::Make(c.to[0], c.to[1], c.to[2], c.to[3], c.to[4], 0);
        EXPECT_EQ(c.days, MessageExpiry::ElapsedDays(from, to)) << c.from[1] << "/" << c.from[2];
    }
    // Only 9 hours and 1 minute after yesterday's time, yet on the next calendar day, which is
    // enough for a validity of -1 to run out.
    const int32_t today = LocalTime::Make(2026, 3, 8, 10, 0, 0);
    const int32_t yesterday = LocalTime::Make(2026, 3, 7, 23, 59, 0);
    // A negative validity is a number of days: one day on, -1 has expired and -2 has not. Zero and
    // positive values do not expire, even after 30 days.
    const struct {
        int32_t validity;
        int32_t written;
        bool expired;
    } expiry[] = {
        {-1, yesterday, true},
        {-1, today, false},
        {-2, yesterday, false},
        {0, yesterday - 86400 * 30, false},
        {5, yesterday - 86400 * 30, false},
    };
    for (const auto& e : expiry)
        EXPECT_EQ(e.expired, MessageExpiry::HasExpired(e.validity, e.written, today)) << e.validity;
}

// One question, and only for an expired own message; No deletes nothing.
TEST_F(MessageWritesTest, ExpiredMessagesGoAfterOneQuestion)
{
    const int32_t now = static_cast<int32_t>(std::time(nullptr));
    int deleted = -1;
    EXPECT_EQ(0, writes_.DeleteExpired(now, &deleted));  // nothing loaded yet
    const struct {
        int32_t validity;
        int32_t written;
    } messages[] = {{-1, now - 2 * 86400}, {-1, now}, {-30, now - 2 * 86400}};
    // Of the three, only the first has expired: two days old with one day allowed. The second was
    // written now, and the third has 30 days.
    for (const auto& m : messages) {
        std::unique_ptr<MessageRecord> message = Mail("", 0);
        message->SetKind(MessageRecord::kKindMessage);
        message->SetValidity(m.validity);
        message->SetWriteTime(TimeValue(m.written));
        message->SetSentTime(TimeValue(m.written));
        std::vector<int32_t> failed;
        ASSERT_EQ(1, writes_.WriteNewMessage({10004}, &failed, message.get()));
    }
    Load();
    ASSERT_EQ(3, Own().GetCount());
    // The default answer is No. The call still returns 1, as the check was carried out; the 0
    // further up means there was no loaded store to check. How many messages went is reported
    // through deleted.
    EXPECT_EQ(1, writes_.DeleteExpired(now, &deleted));
    EXPECT_EQ(0, deleted);
    EXPECT_EQ(1, answers_.expiryQuestions);
    Load();
    EXPECT_EQ(3, Own().GetCount());

    answers_.deleteExpired = 1;
    EXPECT_EQ(1, writes_.DeleteExpired(now, &deleted));
    EXPECT_EQ(1, deleted);
    EXPECT_EQ(2, answers_.expiryQuestions);
    Load();
    EXPECT_EQ(2, Own().GetCount());
    // With the expired message gone there is nothing to ask about, so the number of questions
    // stays at 2.
    EXPECT_EQ(1, writes_.DeleteExpired(now, &deleted));
    EXPECT_EQ(2, answers_.expiryQuestions);
}

}  // namespace
