/*
 * Checks the value classes of the messages model: what a fresh MessageRecord holds, which values
 * its setters refuse, how it cuts and formats texts, and how deep its copies go. The address tests
 * build heap entries with Entry, add them to a record's list and do not delete them afterwards.
 * Texts are in a double-byte encoding, so lengths and limits count bytes, two for each Japanese
 * character. The last tests turn to TimeValue, whose seconds must fit 32 bits, and to
 * AttachedFile, which holds a name and raw bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plugins/messages/model/MessageRecord.h"

namespace {

AddressEntry* Entry(const char* address, const char* name)
{
    AddressEntry* entry = new AddressEntry;
    entry->Assign(address, int32_t(std::strlen(address)), name, int32_t(std::strlen(name)));
    return entry;
}

TEST(MessageRecordTest, NewRecordDefaults)
{
    MessageRecord record;
    EXPECT_EQ(-1, record.GetAnswer());
    EXPECT_EQ(-1, record.GetSenderId());
    EXPECT_EQ(-1, record.GetReceiverId());
    EXPECT_EQ(0, record.GetKind());
    EXPECT_EQ(0, record.GetSentTime().GetValue());
    EXPECT_EQ(nullptr, record.GetText());
    EXPECT_EQ(nullptr, record.GetSubject());
    EXPECT_STREQ("", record.GetSenderSection());
    EXPECT_EQ(0, record.GetToCount());
    EXPECT_EQ(0, record.GetAttachmentCount());
}

// A refused call returns false and leaves the field as it was: urgent stays 1 after 3 and -1. Kind
// 7 and validity -31 are accepted and stored unchanged.
TEST(MessageRecordTest, SettersRefuseOutOfRangeAndKeepTheOldValue)
{
    MessageRecord record;
    ASSERT_TRUE(record.SetUrgent(1));
    EXPECT_FALSE(record.SetUrgent(3));
    EXPECT_FALSE(record.SetUrgent(-1));
    EXPECT_EQ(1, record.GetUrgent());
    EXPECT_FALSE(record.SetAnswer(2));
    EXPECT_EQ(-1, record.GetAnswer());
    EXPECT_FALSE(record.SetSenderId(-2));
    EXPECT_EQ(-1, record.GetSenderId());
    EXPECT_FALSE(record.SetSentTime(TimeValue(-1)));
    EXPECT_FALSE(record.SetMessageKey2(-5));
    EXPECT_TRUE(record.SetKind(7));
    EXPECT_EQ(7, record.GetKind());
    EXPECT_TRUE(record.SetValidity(-31));
    EXPECT_EQ(-31, record.GetValidity());
    EXPECT_FALSE(record.SetText(nullptr));
}

TEST(MessageRecordTest, OwnedTextReusesALargerBufferAndShortTextsAreCut)
{
    MessageRecord record;
    std::string longText(100, 'x');
    ASSERT_TRUE(record.SetText(longText.c_str()));
    ASSERT_TRUE(record.SetText("0123456789"));
    // The buffer was sized for 100 characters and a terminator. The ten-character text fits into
    // it, so the capacity stays 101 and does not drop to 11.
    EXPECT_EQ(101u, record.GetTextCapacity());
    EXPECT_STREQ("0123456789", record.GetText());

    ASSERT_TRUE(record.SetShortText1("abcdefghijklmnopqrstuvwxyz"));
    // A section keeps 23 bytes, so a to w remain and x, y and z are lost, yet the setter reports
    // success.
    EXPECT_STREQ("abcdefghijklmnopqrstuvw", record.GetSenderSection());
    EXPECT_FALSE(record.SetShortText2(nullptr));
    // "a" and twelve double-byte characters: the twelfth would end at byte 25, so eleven stay.
    ASSERT_TRUE(record.SetShortText2("aあいうえおかきくけこさし"));
    EXPECT_STREQ("aあいうえおかきくけこさ", record.GetReceiverSection());
}

TEST(MessageRecordTest, ListGettersAreBounded)
{
    MessageRecord record;
    EXPECT_FALSE(record.AddTo(nullptr));
    ASSERT_TRUE(record.AddTo(Entry("a@b", "A")));
    EXPECT_EQ(nullptr, record.GetTo(-1));
    EXPECT_EQ(nullptr, record.GetTo(1));
    ASSERT_NE(nullptr, record.GetTo(0));
    EXPECT_STREQ("a@b", record.GetTo(0)->address);
}

TEST(MessageRecordTest, FormatAddressListTextAndLength)
{
    MessageRecord record;
    record.AddTo(Entry("B", "A"));
    record.AddTo(Entry("", ""));
    record.AddTo(Entry("C", ""));
    record.AddCc(Entry("", "N"));
    // A null buffer asks for the length alone: 5 for the first entry, nothing for the one without
    // name and address, then 2 for the separator and 3 for the nameless entry, 10 without the
    // terminator.
    EXPECT_EQ(10, record.FormatAddressList(1, 0, nullptr, 0));
    char buffer[64] = "";
    EXPECT_EQ(10, record.FormatAddressList(1, 0, buffer, sizeof buffer));
    EXPECT_STREQ("A <B>, <C>", buffer);
    // The Cc entry has a name but no address, so it is left out and the list is empty.
    EXPECT_EQ(0, record.FormatAddressList(2, 0, buffer, sizeof buffer));
    EXPECT_EQ(0, record.FormatAddressList(1, 2, buffer, sizeof buffer));
}

TEST(MessageRecordTest, FormatAddressListAppendsWithinTheBuffer)
{
    MessageRecord record;
    record.AddTo(Entry("b@x", "A"));
    record.AddTo(Entry("c@x", ""));
    // "To: " already in an 16-byte buffer: "A <b@x>" fits (4 + 7 + 1), ", <c@x>" would not.
    char buffer[16] = "To: ";
    // The result counts the 7 characters appended, not the 11 now in the buffer. The entry that
    // does not fit is dropped whole, together with its separator.
    EXPECT_EQ(7, record.FormatAddressList(1, 0, buffer, sizeof buffer));
    EXPECT_STREQ("To: A <b@x>", buffer);
    // These four bytes hold no terminator, so there is no end to append at and the call gives 0.
    char full[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(0, record.FormatAddressList(1, 0, full, sizeof full));
}

TEST(MessageRecordTest, CopyToIsDeepAndToleratesMissingAnswerTexts)
{
    MessageRecord source;
    source.SetKind(MessageRecord::kKindMailToSend);
    source.SetUrgent(1);
    source.SetSubject("件名");
    source.SetText("本文");
    source.SetSenderAddress("from@example.jp");
    source.SetMailSender("送信者");
    source.SetShortText1("営業部");
    source.SetSentTime(TimeValue(1000));
    source.SetMessageKey3(9);
    source.AddTo(Entry("to@example.jp", "宛先"));
    source.AddReplyBcc(Entry("bcc@example.jp", ""));
    const uint8_t bytes[3] = {0, 0xFF, 0x5C};
    source.AddAttachment(new AttachedFile("a.bin", 3, bytes));

    MessageRecord target;
    ASSERT_TRUE(source.CopyTo(&target));
    EXPECT_EQ(2, target.GetKind());
    EXPECT_STREQ("件名", target.GetSubject());
    EXPECT_EQ(nullptr, target.GetReplySubject());
    EXPECT_STREQ("営業部", target.GetSenderSection());
    EXPECT_EQ(1000, target.GetSentTime().GetValue());
    EXPECT_EQ(9, target.GetMessageKey3());
    ASSERT_EQ(1, target.GetToCount());
    EXPECT_NE(source.GetTo(0), target.GetTo(0));
    EXPECT_STREQ("宛先", target.GetTo(0)->name);
    EXPECT_EQ(1, target.GetReplyBccCount());
    ASSERT_EQ(1, target.GetAttachmentCount());
    EXPECT_EQ(0, std::memcmp(bytes, target.GetAttachment(0)->GetData(), 3));
}

// Answer, urgent and message key are copied before the missing subject ends the copy, and the text
// is not reached. After false the target is partly filled, so a caller has to check the result.
TEST(MessageRecordTest, CopyToWithoutSubjectStopsAfterTheMessageKey)
{
    MessageRecord source;
    source.SetAnswer(1);
    source.SetUrgent(2);
    source.SetMessageKey1(4);
    source.SetText("body");
    MessageRecord target;
    EXPECT_FALSE(source.CopyTo(&target));
    EXPECT_EQ(1, target.GetAnswer());
    EXPECT_EQ(2, target.GetUrgent());
    EXPECT_EQ(4, target.GetMessageKey1());
    EXPECT_EQ(nullptr, target.GetText());
}

TEST(MessageRecordTest, CopyAddressListsNeedsAllThreeArrays)
{
    MessageRecord record;
    record.AddReplyTo(Entry("r@x", "R"));
    PtrArray toList, ccList, bccList;
    // One null array makes the call return 0 without adding to the others, as the size of 1 after
    // the next call confirms.
    EXPECT_EQ(0, record.CopyAddressLists(2, &toList, nullptr, &bccList));
    ASSERT_EQ(1, record.CopyAddressLists(2, &toList, &ccList, &bccList));
    ASSERT_EQ(1, toList.GetSize());
    AddressEntry* copy = static_cast<AddressEntry*>(toList.GetAt(0));
    EXPECT_STREQ("r@x", copy->address);
    EXPECT_EQ(1, copy->nameLength);
    delete copy;
}

TEST(TimeValueTest, DayNumbersOfLocalDates)
{
    TimeValue first(1998, 1, 1, 0, 0, 0, -1);
    TimeValue second(1998, 1, 2, 0, 0, 0, -1);
    EXPECT_EQ(1, second.GetDay() - first.GetDay());
    EXPECT_EQ(second.GetValue() - 60, second.Minus(60).GetValue());
}

TEST(TimeValueTest, ALocalTimePastThe32BitRangeReadsMinusOneNotAWrappedTime)
{
    // In UTC this is 2,208,988,800 seconds, above the 32-bit maximum of 2,147,483,647. Cut to 32
    // bits it would turn negative and pass for a date before 1970.
    EXPECT_EQ(-1, TimeValue(2040, 1, 1, 0, 0, 0, -1).GetValue());
    EXPECT_EQ(-1, TimeValue(1960, 1, 1, 0, 0, 0, -1).GetValue());
    EXPECT_LT(0, TimeValue(2029, 12, 31, 23, 59, 59, -1).GetValue());
}

TEST(AttachedFileTest, CopiesNameAndBinaryData)
{
    const uint8_t bytes[4] = {0, 1, 0, 2};
    AttachedFile file("データ.bin", 4, bytes);
    EXPECT_TRUE(file.IsComplete());
    EXPECT_EQ(int32_t(std::strlen("データ.bin")), file.GetNameLength());
    EXPECT_EQ(0, std::memcmp(bytes, file.GetData(), 4));
    AttachedFile empty(nullptr, 0, nullptr);
    EXPECT_EQ(0, empty.GetSize());
    EXPECT_EQ(0, empty.GetNameLength());
}

}  // namespace
