/*
 * Pins the record format byte by byte and checks the writer and the readers against it. A record
 * is a bitmap of 8 bytes, a second one if field 0 is set, and then the values in field order
 * without gaps. Field n is bit n counted from the highest bit of the first byte, so a field's
 * offset follows from the widths of the set fields before it. Expected records are written as hex
 * text and turned into bytes by FromHex, and OffsetOf reduces a lookup to an offset that the
 * tables can list.
 */
#include "foundation/FieldRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Blanks and line breaks only group the digits and are dropped first. The rest is read in pairs,
// and a single digit left at the end is ignored.
std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    std::string digits;
    for (char ch : hex) {
        if (ch != ' ' && ch != '\n') digits += ch;
    }
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

int32_t Size(const std::vector<uint8_t>& bytes)
{
    return static_cast<int32_t>(bytes.size());
}

// Gives -1 for a field that is not found, which no real offset can equal. The width may be left
// out when only the position matters.
int32_t OffsetOf(const std::vector<uint8_t>& record, int field, int32_t* width = nullptr)
{
    const uint8_t* value = FindRecordField(record.data(), Size(record), field, width);
    return value == nullptr ? -1 : static_cast<int32_t>(value - record.data());
}

// A schedule record as the schedule plug-in adds it: fields 1-10, 12, 14-17, 24, 40, 48, 49.
const char* const kScheduleRecordHex =
    "7F EB C0 80 00 80 C0 00"                          // bitmap
    "01 00 00 00"                                      // 1 kind
    "53 63 68 65 64 75 6C 65 30 31 30 30 00 00 00 00"  // 2 "Schedule0100"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "44 33 22 11"  // 3
    "00 00 00 00"  // 4
    "11 27 00 00"  // 5 owner 10001
    "38 3E 13 00"  // 6 key date 1261112
    "03 00 00 00"  // 7 key slot 3
    "80 2A B2 02"  // 8 key counter 45230720
    "00 00 00 00"  // 9 operation add
    "5C 29 35 01"  // 10 record number 20261212
    "FF FF FF FF"  // 12 -1
    "0C 00 00 00"
    "0D 00 00 00"
    "0E 00 00 00"
    "0F 00 00 00"      // 14-17
    "18 00 00 00"      // 24
    "12 27 00 00"      // 40
    "05 00 00 00"      // 48 length 5
    "89 EF 8B 63 21";  // 49 "会議!"

// Builds the record of kScheduleRecordHex through the writer. The length 5 given for field 49 fits
// its text in Shift_JIS, two characters of two bytes and one of a single byte; in another encoding
// the bytes would differ. Field 48 is not set here, because SetBytes writes it.
std::vector<uint8_t> BuildScheduleRecord()
{
    FieldRecordWriter writer(kRecordKindSchedule);
    // Out of field order on purpose: the writer places values by field number.
    EXPECT_EQ(1, writer.SetBytes(49, "会議!", 5));
    EXPECT_EQ(1, writer.SetText(2, "Schedule0100"));
    const struct {
        int field;
        int32_t value;
    } ints[] = {
        {3, 0x11223344}, {4, 0},   {5, 10001},     {6, 1261112}, {7, 3},
        {8, 45230720},   {9, 0},   {10, 20261212}, {12, -1},     {14, 12},
        {15, 13},        {16, 14}, {17, 15},       {24, 24},     {40, 10002},
    };
    for (const auto& item : ints) EXPECT_EQ(1, writer.SetInt32(item.field, item.value));
    return writer.Build();
}

TEST(FieldRecord, ScheduleRecordIsWrittenByteForByte)
{
    const std::vector<uint8_t> expected = FromHex(kScheduleRecordHex);
    EXPECT_EQ(expected, BuildScheduleRecord());
    // 8 bytes of bitmap, 4 of kind, 32 of text, 16 integers of 4 bytes including the length in
    // field 48, and the 5 bytes of field 49 make 113.
    EXPECT_EQ(113, MeasureFieldRecord(expected.data(), Size(expected)));
}

TEST(FieldRecord, ScheduleRecordFieldOffsets)
{
    const std::vector<uint8_t> record = FromHex(kScheduleRecordHex);
    // Absent fields take no room: field 10 ends at 76 and field 12 starts there, since field 11 is
    // not set. In the same way field 24 follows field 17 at 96.
    const struct {
        int field;
        int32_t offset;
        int32_t width;
    } cases[] = {
        {1, 8, 4},   {2, 12, 32}, {3, 44, 4},   {5, 52, 4},   {6, 56, 4},
        {7, 60, 4},  {8, 64, 4},  {9, 68, 4},   {10, 72, 4},  {12, 76, 4},
        {14, 80, 4}, {24, 96, 4}, {40, 100, 4}, {48, 104, 4}, {49, 108, 5},
    };
    for (const auto& c : cases) {
        int32_t width = -1;
        EXPECT_EQ(c.offset, OffsetOf(record, c.field, &width)) << "field " << c.field;
        EXPECT_EQ(c.width, width) << "field " << c.field;
    }
    // Field 0 is absent as there is no second bitmap, and so are 64 and 127, whose bits would be
    // in it. 128 and -1 are no field numbers, and the others are fields whose bits are clear.
    for (int absent : {0, 11, 13, 18, 41, 50, 63, 64, 127, 128, -1})
        EXPECT_EQ(-1, OffsetOf(record, absent)) << "field " << absent;
}

TEST(FieldRecord, TypedReadsAndKey)
{
    const std::vector<uint8_t> record = FromHex(kScheduleRecordHex);
    int32_t value = 0;
    EXPECT_EQ(1, ReadRecordInt32(record.data(), Size(record), 12, &value));
    EXPECT_EQ(-1, value);
    // An absent field and one of another width both answer 0.
    EXPECT_EQ(0, ReadRecordInt32(record.data(), Size(record), 11, &value));
    EXPECT_EQ(0, ReadRecordInt32(record.data(), Size(record), 2, &value)) << "a text is no integer";

    char tag[33];
    EXPECT_EQ(1, ReadRecordText(record.data(), Size(record), 2, tag, sizeof tag));
    EXPECT_STREQ("Schedule0100", tag);
    // "Schedule0100" has 12 characters and needs 13 bytes with its terminating zero, so this
    // buffer is one byte short and the read answers -4.
    char small[12];
    EXPECT_EQ(-4, ReadRecordText(record.data(), Size(record), 2, small, sizeof small));

    // The key is gathered from fields 6, 7 and 8: date, slot and counter.
    RecordKey key = {};
    EXPECT_EQ(1, ReadRecordKey(record.data(), Size(record), &key));
    EXPECT_EQ(1261112u, key.date);
    EXPECT_EQ(3u, key.slot);
    EXPECT_EQ(45230720u, key.counter);
}

TEST(FieldRecord, SecondBitmapShiftsValuesAndItsFieldsCarryNone)
{
    FieldRecordWriter writer(kRecordKindSchedule);
    writer.SetInt32(3, 77);
    writer.SetFlag(64);
    writer.SetFlag(127);
    const std::vector<uint8_t> record = writer.Build();
    // D0 is 1101 0000, which sets fields 0, 1 and 3. In the second bitmap 80 sets field 64 and the
    // last 01 sets field 127. The values start at 16 and not at 8, and 4D is 77.
    EXPECT_EQ(FromHex("D0 00 00 00 00 00 00 00  80 00 00 00 00 00 00 01  01 00 00 00  4D 00 00 00"),
              record);
    EXPECT_EQ(8, OffsetOf(record, 0));
    EXPECT_EQ(16, OffsetOf(record, 1));
    EXPECT_EQ(20, OffsetOf(record, 3));
    int32_t width = -1;
    // A flag that is set is found although it has no bytes: its offset is the end of the record,
    // 24, and its width 0. A null result therefore means absent, while width 0 does not.
    EXPECT_EQ(24, OffsetOf(record, 64, &width)) << "behind the last value";
    EXPECT_EQ(0, width);
    EXPECT_EQ(-1, OffsetOf(record, 65));
}

TEST(FieldRecord, PendingLengthRules)
{
    // Field 49 without 48 is empty: field 50 follows at the same offset.
    const std::vector<uint8_t> noLength =
        FromHex("40 00 00 00 00 00 60 00  01 00 00 00  07 00 00 00");
    int32_t width = -1;
    EXPECT_EQ(12, OffsetOf(noLength, 49, &width));
    EXPECT_EQ(0, width);
    EXPECT_EQ(12, OffsetOf(noLength, 50));
    EXPECT_EQ(16, MeasureFieldRecord(noLength.data(), Size(noLength)));

    // Two length fields without a variable field between them: the later one counts.
    const std::vector<uint8_t> twoLengths =
        FromHex("40 00 00 00 00 00 B0 00  01 00 00 00  09 00 00 00  02 00 00 00  AB CD");
    EXPECT_EQ(20, OffsetOf(twoLengths, 51, &width));
    EXPECT_EQ(2, width);
    EXPECT_EQ(22, MeasureFieldRecord(twoLengths.data(), Size(twoLengths)));
}

TEST(FieldRecord, MessageRecordsMeasureFieldFiftyEightByFiftySeven)
{
    FieldRecordWriter writer(kRecordKindMessage);
    EXPECT_EQ(1, writer.SetBytes(58, "body", 4));
    EXPECT_EQ(1, writer.SetText(59, "subject"));
    // Field 57 is the length that SetBytes already wrote for field 58, so it cannot be given as a
    // text.
    EXPECT_EQ(-1, writer.SetText(57, "x"));
    const std::vector<uint8_t> record = writer.Build();
    // Bitmap, kind, length in field 57, the 4 bytes of "body" and the 32 bytes of field 59: 52 in
    // all.
    ASSERT_EQ(8u + 4 + 4 + 4 + 32, record.size());
    int32_t width = -1;
    EXPECT_EQ(16, OffsetOf(record, 58, &width));
    EXPECT_EQ(4, width);
    EXPECT_EQ(20, OffsetOf(record, 59));
    EXPECT_EQ(Size(record), MeasureFieldRecord(record.data(), Size(record)));

    // The same bytes as a schedule record would need 32-byte fields 57 and 58: corrupt.
    std::vector<uint8_t> asSchedule = record;
    // Byte 8 is the lowest byte of the kind, the first value behind the bitmap. Field 57 would now
    // run from 12 to 44 and field 58 to 76, past the 52 bytes there are.
    asSchedule[8] = 1;
    EXPECT_EQ(-1, MeasureFieldRecord(asSchedule.data(), Size(asSchedule)));
    // Field 1 itself lies within the bytes, yet it is refused: a lookup answers nothing from a
    // record that does not measure.
    EXPECT_EQ(nullptr, FindRecordField(asSchedule.data(), Size(asSchedule), 1));

    FieldRecordWriter schedule(kRecordKindSchedule);
    EXPECT_EQ(-1, schedule.SetBytes(58, "x", 1));
    EXPECT_EQ(1, schedule.SetText(58, "x"));
}

// Answer entries of the messages plug-in end with field 59 stored as 8 bytes.
TEST(FieldRecord, MessageRecordsMayEndWithAShortFieldFiftyNine)
{
    // 10 in the eighth byte sets field 59, and 18 sets fields 59 and 60. The short form is
    // accepted only for a message record in which field 59 is the last value; otherwise the field
    // needs its full 32 bytes.
    const struct {
        const char* hex;
        int32_t measured;
        const char* what;
    } cases[] = {
        {"40 00 00 00 00 00 00 10  02 00 00 00  07 00 00 00 00 00 00 00", 20, "8 bytes"},
        {"40 00 00 00 00 00 00 10  02 00 00 00  07 00 00 00", 16, "the 4 bytes read"},
        {"40 00 00 00 00 00 00 10  02 00 00 00  07 00 00", -1, "fewer than 4 bytes"},
        {"40 00 00 00 00 00 00 18  02 00 00 00  07 00 00 00 00 00 00 00", -1, "field 60 after it"},
        {"40 00 00 00 00 00 00 10  01 00 00 00  07 00 00 00 00 00 00 00", -1, "no message record"},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> record = FromHex(c.hex);
        EXPECT_EQ(c.measured, MeasureFieldRecord(record.data(), Size(record))) << c.what;
    }
    const std::vector<uint8_t> answer = FromHex(cases[0].hex);
    int32_t width = 0;
    EXPECT_EQ(12, OffsetOf(answer, 59, &width));
    EXPECT_EQ(8, width);
}

// One walk finds every field where a search for each finds it.
TEST(FieldRecord, TheMapOfAllFieldsAgreesWithTheSearchForEach)
{
    for (const char* hex :
         {kScheduleRecordHex, "40 00 00 00 00 00 00 10  02 00 00 00  07 00 00 00 00 00 00 00"}) {
        const std::vector<uint8_t> record = FromHex(hex);
        RecordFieldMap map;
        ASSERT_EQ(Size(record), MapRecordFields(record.data(), Size(record), &map));
        for (int field = 0; field < RecordFieldMap::kFields; ++field) {
            int32_t width = 0;
            EXPECT_EQ(OffsetOf(record, field, &width), map.offset[field]) << field;
            // Widths are compared only for fields that are present; an absent one is told by its
            // offset of -1.
            if (map.offset[field] >= 0) {
                EXPECT_EQ(width, map.width[field]) << field;
            }
        }
        // Five bytes less breaks both records: the schedule record loses the whole of field 49,
        // and the message record keeps 3 bytes of field 59, fewer than the 4 it needs.
        EXPECT_EQ(-1, MapRecordFields(record.data(), Size(record) - 5, &map));
    }
}

TEST(FieldRecord, WriterRefusesFieldsOfAnotherWidth)
{
    // The calls in the table run from top to bottom on this one writer, since a braced list is
    // evaluated in order. The accepted values are read back at the end, which shows that the
    // refused calls around them did no harm.
    FieldRecordWriter writer(kRecordKindSchedule);
    const struct {
        int result;
        int expected;
        const char* what;
    } cases[] = {
        {writer.SetInt32(0, 1), -1, "field 0 is the second bitmap"},
        {writer.SetInt32(1, 2), -1, "the kind is given once"},
        {writer.SetInt32(2, 1), -1, "a text field"},
        {writer.SetInt32(33, 1), -1, "a 16-bit field"},
        {writer.SetInt32(48, 1), -1, "a length field is written with its variable field"},
        {writer.SetInt32(64, 1), -1, "flags carry no value"},
        {writer.SetInt16(40, 1), -1, "a 32-bit field"},
        {writer.SetInt16(39, -2), 1, "16-bit field"},
        {writer.SetText(3, "x"), -1, "a 32-bit field"},
        {writer.SetText(56, std::string(33, 'a').c_str()), -1, "does not fit"},
        {writer.SetText(56, std::string(32, 'a').c_str()), 1, "fills the field"},
        {writer.SetBytes(48, "x", 1), -1, "a length field"},
        {writer.SetBytes(49, "x", -1), -1, "negative length"},
        {writer.SetBytes(49, nullptr, 3), -1, "no data"},
        {writer.SetFlag(63), -1, "a value field"},
        {writer.SetFlag(128), -1, "out of range"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, c.result) << c.what;

    const std::vector<uint8_t> record = writer.Build();
    int16_t shortValue = 0;
    EXPECT_EQ(1, ReadRecordInt16(record.data(), Size(record), 39, &shortValue));
    EXPECT_EQ(-2, shortValue);
    // The text fills its 32 bytes and has no terminating zero in the record, so the reader has to
    // add one in the 33rd byte.
    char text[33];
    EXPECT_EQ(1, ReadRecordText(record.data(), Size(record), 56, text, sizeof text));
    EXPECT_EQ(std::string(32, 'a'), text);
}

TEST(FieldRecord, KeysOrderAsUnsignedPartsInTurn)
{
    // The result must be exactly -1, 0 or 1, so a plain difference such as 7 - 300 would not pass.
    // The parts with the top bit set would sort the other way if compared as signed numbers, and a
    // later part counts only when those before it are equal.
    const struct {
        RecordKey first;
        RecordKey second;
        int expected;
    } cases[] = {
        {{1, 2, 7}, {1, 2, 300}, -1},
        {{1, 2, 300}, {1, 2, 7}, 1},
        {{1, 2, 3}, {1, 2, 3}, 0},
        {{0x80000000u, 0, 0}, {0x7FFFFFFFu, 9, 9}, 1},
        {{5, 0x80000000u, 0}, {5, 1, 0xFFFFFFFFu}, 1},
        {{4, 9, 9}, {5, 0, 0}, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, CompareRecordKeys(c.first, c.second));
}

}  // namespace
