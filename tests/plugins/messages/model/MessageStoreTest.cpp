// Message stores of several users on PCs of their own, one data folder, the host's real data
// service: writes, delta loads, answer merges, changes and deletions.
#include "plugins/messages/model/MessageStore.h"

#include "FakeOrganisation.h"
#include "foundation/DataRequest.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "foundation/protocol/DataItemName.h"
#include "foundation/FieldRecord.h"
#include "plugins/messages/model/HostQueries.h"
#include "plugins/messages/model/MessageEntryRecord.h"
#include "plugins/messages/model/NameCache.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

const int32_t kVersion = 0x00010000;
const char kFolder[] = "store_data";
const int32_t kSent = 1765500000;
const std::string kItemName = DataItemName::Build("message");

// One user's PC: the data service on the shared folder and the user's own store.
struct Pc {
    Pc(int32_t user, int32_t slot, HostQueries& queries)
        : service(user, slot, kFolder),
          link(service),
          names(queries),
          store(link, names, user, 0, kVersion, nullptr)
    {
        store.SetActive(1);
    }

    // A timer tick: the other PCs' changes fetched, then the store loaded.
    int Tick()
    {
        service.FetchUpdates();
        return store.Load();
    }

    MessageRecord* At(int position) const { return store.GetRecord(store.GetOrdered(position)); }

    ServiceDataSender service;
    DataServiceLink link;
    NameCache names;
    MessageStore store;
};

std::unique_ptr<MessageRecord> NewMessage(int32_t sender, int32_t receiver, int32_t tick)
{
    std::unique_ptr<MessageRecord> record(new MessageRecord);
    record->SetSenderId(sender);
    record->SetReceiverId(receiver);
    record->SetSentTime(TimeValue(kSent));
    record->SetSendTick(tick);
    record->SetWriteTime(TimeValue(kSent));
    record->SetText("会議は十時からです");
    record->SetSubject("");
    record->SetUrgent(1);
    record->SetValidity(-2);
    return record;
}

void SetKey(MessageRecord* record, const int32_t* key)
{
    record->SetMessageKey1(key[0]);
    record->SetMessageKey2(key[1]);
    record->SetMessageKey3(key[2]);
}

// The answer part of record, written by its receiver.
void Answer(MessageRecord* record, int32_t answer, const char* text, int32_t at)
{
    record->SetAnswer(answer);
    record->SetReplyText(text);
    record->SetReplySubject("");
    record->SetReplyTime(TimeValue(at));
    record->SetAnsweredBy(record->GetReceiverId());
}

class MessageStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::remove_all(kFolder);
        std::filesystem::create_directory(kFolder);
    }

    // The records of another PC's copy of the folder, in every mode-0 query of owner's item.
    static int StoredEntries(int32_t owner)
    {
        ServiceDataSender reader(10001, 9, kFolder);
        DataServiceLink link(reader);
        DataRequest query(kRecordKindMessage, kItemName.c_str(), owner);
        query.SetKeys(owner, 0, 0, 0);
        link.Query(&query, 0);
        const int count = query.GetBlockCount();
        link.FreeBlocks(&query);
        return count;
    }

    FakeOrganisation org_ = FakeOrganisation::Demo();
    HostQueries queries_{org_};
};

TEST_F(MessageStoreTest, AMessageIsAnsweredOnTheOtherPcAndDeletedThere)
{
    Pc sender(10002, 1, queries_);
    Pc receiver(10003, 2, queries_);
    std::unique_ptr<MessageRecord> message = NewMessage(10002, 10003, 7);
    int32_t key[3] = {};
    ASSERT_EQ(0, sender.store.Write(*message, MessageStore::kMessagePart, 0, key));
    EXPECT_NE(0, key[1]);  // the sender's logon slot
    SetKey(message.get(), key);

    ASSERT_EQ(1, receiver.Tick());
    ASSERT_EQ(1, receiver.store.GetCount());
    MessageRecord* seen = receiver.At(0);
    EXPECT_STREQ("会議は十時からです", seen->GetText());
    EXPECT_EQ(1, seen->GetUrgent());
    EXPECT_EQ(-2, seen->GetValidity());
    EXPECT_EQ(key[2], seen->GetMessageKey3());
    EXPECT_STREQ("佐々木美咲", seen->GetSenderName());
    EXPECT_STREQ("人事課", seen->GetSenderSection());
    EXPECT_STREQ("営業部", seen->GetReceiverSection());
    EXPECT_EQ(0, receiver.Tick());  // nothing new

    Answer(seen, 0, "了解です", kSent + 60);
    int32_t replyKey[3] = {};
    ASSERT_EQ(0, receiver.store.Write(*seen, MessageStore::kAnswerPart, 0, replyKey));
    ASSERT_EQ(2, sender.Tick());  // its own message, and the answer
    ASSERT_EQ(1, sender.store.GetCount());
    const MessageRecord* answered = sender.At(0);
    EXPECT_EQ(0, answered->GetAnswer());
    EXPECT_STREQ("了解です", answered->GetReplyText());
    EXPECT_EQ(kSent + 60, answered->GetReplyTime().GetValue());
    EXPECT_EQ(replyKey[2], answered->GetReplyKey3());
    EXPECT_EQ(10003, answered->GetAnsweredBy());

    // The sender deletes both parts; the message disappears on the receiver's PC.
    ASSERT_EQ(0, sender.store.Write(*answered, MessageStore::kAnswerPart, 2));
    ASSERT_EQ(0, sender.store.Write(*answered, MessageStore::kMessagePart, 2));
    receiver.Tick();
    EXPECT_EQ(0, receiver.store.GetCount());
    sender.Tick();
    EXPECT_EQ(0, sender.store.GetCount());
}

// One message to three users, each answering on a PC of their own: the sender's store
// holds the three copies next to each other in key order, each with its own answer.
TEST_F(MessageStoreTest, AnswersFromSeveralUsersMergeInKeyOrder)
{
    Pc sender(10002, 1, queries_);
    const int32_t receivers[] = {10003, 10004, 10005};
    std::unique_ptr<MessageRecord> other = NewMessage(10002, 10003, 3);  // sent before
    ASSERT_EQ(0, sender.store.Write(*other, MessageStore::kMessagePart, 0));
    for (int32_t receiver : receivers)
        ASSERT_EQ(
            0, sender.store.Write(*NewMessage(10002, receiver, 8), MessageStore::kMessagePart, 0));
    for (int i = 0; i < 3; ++i) {
        Pc pc(receivers[i], 2 + i, queries_);
        pc.Tick();
        for (int position = 0; position < pc.store.GetCount(); ++position) {
            MessageRecord* record = pc.At(position);
            if (record->GetSendTick() != 8) continue;
            Answer(record, i % 2, receivers[i] == 10004 ? "無理です" : "承知しました",
                   kSent + 100 - i);
            ASSERT_EQ(0, pc.store.Write(*record, MessageStore::kAnswerPart, 0));
        }
    }
    sender.Tick();
    ASSERT_EQ(4, sender.store.GetCount());
    int first = -1;
    int last = -1;
    ASSERT_EQ(1, sender.store.FindSameSend(kSent, 8, 2, &first, &last));
    EXPECT_EQ(1, first);
    EXPECT_EQ(3, last);
    EXPECT_EQ(3, sender.At(0)->GetSendTick());
    for (int position = 1; position <= 3; ++position) {
        const MessageRecord* record = sender.At(position);
        EXPECT_EQ(receivers[position - 1], record->GetReceiverId());
        EXPECT_EQ(record->GetReceiverId(), record->GetAnsweredBy());
        EXPECT_EQ((position - 1) % 2, record->GetAnswer());
        if (position > 1) {
            EXPECT_LT(sender.At(position - 1)->GetMessageKey3(), record->GetMessageKey3());
        }
    }
    EXPECT_EQ(0, sender.store.FindSameSend(kSent, 8, 0, &first, &last));
    EXPECT_EQ(0, sender.store.FindSameSend(0, 8, 1, &first, &last));
}

TEST_F(MessageStoreTest, ChangesAndDeletionsOfMessagesAndAnswers)
{
    Pc sender(10002, 1, queries_);
    Pc receiver(10003, 2, queries_);
    for (int tick = 1; tick <= 7; ++tick)
        ASSERT_EQ(
            0, sender.store.Write(*NewMessage(10002, 10003, tick), MessageStore::kMessagePart, 0));
    receiver.Tick();
    ASSERT_EQ(7, receiver.store.GetCount());

    // Answered, then the message is rewritten: the answer part is dropped with the old text.
    MessageRecord* third = receiver.At(2);
    Answer(third, 1, "後で", kSent + 5);
    ASSERT_EQ(0, receiver.store.Write(*third, MessageStore::kAnswerPart, 0));
    sender.Tick();
    MessageRecord* held = sender.At(2);
    ASSERT_EQ(1, held->GetAnswer());
    held->SetText("十一時に変更");
    held->SetWriteTime(TimeValue(kSent + 10));
    ASSERT_EQ(0, sender.store.Write(*held, MessageStore::kMessagePart, 1));
    sender.Tick();
    EXPECT_STREQ("十一時に変更", sender.At(2)->GetText());
    EXPECT_EQ(-1, sender.At(2)->GetAnswer());
    EXPECT_EQ(0, sender.At(2)->GetReplyTime().GetValue());

    // An answer written for the older version leaves the message unanswered.
    receiver.Tick();
    MessageRecord* stale = receiver.At(2);
    stale->SetWriteTime(TimeValue(kSent));
    Answer(stale, 0, "古い", kSent + 20);
    ASSERT_EQ(0, receiver.store.Write(*stale, MessageStore::kAnswerPart, 0));
    sender.Tick();
    EXPECT_EQ(-1, sender.At(2)->GetAnswer());

    // Removing an answer keeps the choice but clears its time, text, urgent mark and key.
    MessageRecord* fourth = receiver.At(3);
    Answer(fourth, 1, "はい", kSent + 30);
    fourth->SetReplyUrgent(1);
    int32_t replyKey[3] = {};
    ASSERT_EQ(0, receiver.store.Write(*fourth, MessageStore::kAnswerPart, 0, replyKey));
    fourth->SetReplyKey1(replyKey[0]);
    fourth->SetReplyKey2(replyKey[1]);
    fourth->SetReplyKey3(replyKey[2]);
    ASSERT_EQ(0, receiver.store.Write(*fourth, MessageStore::kAnswerPart, 2));
    sender.Tick();
    const MessageRecord* cleared = sender.At(3);
    EXPECT_EQ(1, cleared->GetAnswer());
    EXPECT_EQ(0, cleared->GetReplyTime().GetValue());
    EXPECT_STREQ("", cleared->GetReplyText());
    EXPECT_EQ(0, cleared->GetReplyUrgent());
    EXPECT_EQ(0, cleared->GetReplyKey3());

    // Deleting the record at index 5 empties its slot; index 6 still names the same record.
    const int32_t index5 = sender.store.GetOrdered(5);
    const int32_t index6 = sender.store.GetOrdered(6);
    const MessageRecord* sixth = sender.store.GetRecord(index6);
    ASSERT_EQ(0,
              sender.store.Write(*sender.store.GetRecord(index5), MessageStore::kMessagePart, 2));
    sender.Tick();
    EXPECT_EQ(nullptr, sender.store.GetRecord(index5));
    EXPECT_EQ(6, sender.store.GetCount());
    EXPECT_EQ(sixth, sender.store.GetRecord(index6));

    // A deletion of a message the store never held changes nothing.
    Pc third_party(10004, 3, queries_);
    std::unique_ptr<MessageRecord> unknown = NewMessage(10004, 10002, 99);
    unknown->SetMessageKey1(1);
    ASSERT_EQ(0, third_party.store.Write(*unknown, MessageStore::kMessagePart, 2));
    sender.Tick();
    EXPECT_EQ(6, sender.store.GetCount());
}

// A received mail keeps its answer part when it is changed.
TEST_F(MessageStoreTest, AChangedReceivedMailKeepsItsAnswer)
{
    Pc pc(10002, 1, queries_);
    std::unique_ptr<MessageRecord> mail = NewMessage(10002, 10002, 4);
    mail->SetKind(MessageRecord::kKindReceivedMail);
    mail->SetSenderAddress("someone@example.jp");
    int32_t key[3] = {};
    ASSERT_EQ(0, pc.store.Write(*mail, MessageStore::kMessagePart, 0, key));
    SetKey(mail.get(), key);
    Answer(mail.get(), 0, "返信済み", kSent + 1);
    ASSERT_EQ(0, pc.store.Write(*mail, MessageStore::kAnswerPart, 0));
    pc.Tick();
    mail->SetText("本文の変更");
    ASSERT_EQ(0, pc.store.Write(*mail, MessageStore::kMessagePart, 1));
    pc.Tick();
    ASSERT_EQ(1, pc.store.GetCount());
    EXPECT_STREQ("本文の変更", pc.At(0)->GetText());
    EXPECT_STREQ("返信済み", pc.At(0)->GetReplyText());
    EXPECT_STREQ("someone@example.jp", pc.At(0)->GetSenderName());
}

// An answer whose message the store does not hold is kept aside, never deleted from the
// shared store, and merged when its message comes; an entry that does not decode is skipped.
TEST_F(MessageStoreTest, NothingIsDeletedByInferenceAndBadEntriesAreSkipped)
{
    Pc sender(10002, 1, queries_);
    Pc receiver(10003, 2, queries_);
    std::unique_ptr<MessageRecord> gone = NewMessage(10002, 10003, 12);
    gone->SetMessageKey1(5);
    Answer(gone.get(), 0, "消えた", kSent + 3);
    ASSERT_EQ(0, receiver.store.Write(*gone, MessageStore::kAnswerPart, 0));

    // An answer stored before its message: the message comes as a change with its key.
    std::unique_ptr<MessageRecord> late = NewMessage(10002, 10003, 13);
    const int32_t lateKey[3] = {1, 9, 9};
    SetKey(late.get(), lateKey);
    Answer(late.get(), 1, "先に返答", kSent + 4);
    ASSERT_EQ(0, receiver.store.Write(*late, MessageStore::kAnswerPart, 0));

    // A kind-2 record that is no whole message entry: fields 5-9, 24, 40 and 42 only.
    FieldRecordWriter writer(kRecordKindMessage);
    for (int field : {5, 6, 7, 8, 9}) writer.SetInt32(field, 0);
    writer.SetInt32(24, 1);
    writer.SetInt32(40, 10002);
    writer.SetInt32(42, 10003);
    const std::vector<uint8_t> bad = writer.Build();
    DataRequest store(kRecordKindMessage, kItemName.c_str(), 10002);
    store.SetKeys(10002, 0, 0, 0);
    store.AddBlock(bad.data(), static_cast<unsigned>(bad.size()));
    ASSERT_EQ(0, sender.link.Store(&store));
    store.Clear();

    EXPECT_EQ(3, sender.Tick());
    EXPECT_EQ(0, sender.store.GetCount());
    EXPECT_EQ(2, sender.store.GetPendingAnswerCount());
    // The message, new but with its key given.
    MessageEntry entry;
    ASSERT_EQ(1, MessageEntryRecord::ToEntry(*late, MessageStore::kMessagePart, 1, &entry));
    entry.operation = 0;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(1, MessageEntryFormat::Encode(entry, kItemName.c_str(), &bytes));
    store.AddBlock(bytes.data(), static_cast<unsigned>(bytes.size()));
    ASSERT_EQ(0, sender.link.Store(&store));
    store.Clear();
    EXPECT_EQ(1, sender.Tick());
    ASSERT_EQ(1, sender.store.GetCount());
    EXPECT_EQ(1, sender.store.GetPendingAnswerCount());
    EXPECT_STREQ("先に返答", sender.At(0)->GetReplyText());
    EXPECT_EQ(1, sender.At(0)->GetAnswer());
    // Every entry is still in the shared store: the orphan, the answer, the bad record and
    // the message.
    EXPECT_EQ(4, StoredEntries(10002));
}

// The shared folder refuses a write while another PC writes its record log: the write is
// sent again, ten more times at most.
TEST_F(MessageStoreTest, AFolderRefusalIsSentAgainTenMoreTimesAtMost)
{
    class Refusing : public DataMessageSender {
    public:
        explicit Refusing(DataMessageSender& service) : service_(service) {}
        intptr_t Send(unsigned int message, DataRequest* request, intptr_t lParam) override
        {
            if (message == MainWindowMessage::UM_DATA_STORE && ++stores <= refusals) return -10;
            return service_.Send(message, request, lParam);
        }
        int refusals = 0;
        int stores = 0;

    private:
        DataMessageSender& service_;
    };
    ServiceDataSender service(10002, 1, kFolder);
    Refusing refusing(service);
    DataServiceLink link(refusing);
    NameCache names(queries_);
    MessageStore store(link, names, 10002, 0, kVersion, nullptr);
    const struct {
        int refusals;
        int stores;
        int result;
    } cases[] = {{3, 4, 0}, {10, 11, 0}, {11, 11, -10}, {100, 11, -10}};
    for (const auto& c : cases) {
        refusing.refusals = c.refusals;
        refusing.stores = 0;
        EXPECT_EQ(c.result,
                  store.Write(*NewMessage(10002, 10003, 1), MessageStore::kMessagePart, 0))
            << c.refusals;
        EXPECT_EQ(c.stores, refusing.stores) << c.refusals;
    }
}

}  // namespace
