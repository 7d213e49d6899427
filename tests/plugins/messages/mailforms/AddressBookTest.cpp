// The address book: its stored entries, kana rows and readings, the order of a row, ids as
// places, and the item through the host's real data service on two PCs.
#include "plugins/messages/mailforms/AddressBook.h"

#include "foundation/DataRequest.h"
#include "plugins/messages/mailforms/KanaReading.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/NoDataHost.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Checks the address book from its bytes up to its storage. An entry is written to and read from a
// fixed record of 368 bytes; kana readings give the row and the order of an entry; the book then
// gives ids, lists and counts from these. The fixture's book is filled through Add or Parse and
// has no stored data behind it, while the last test saves on one PC and loads on another over a
// shared folder. Ids are 100 plus the place in the book, so a test that deletes must count them
// anew.
const int32_t kUser = 10002;

// The row comes first and is taken as given, not derived from the reading, so a test can file an
// entry under a row its reading does not match. The id keeps its default.
AddressBookEntry Entry(int32_t row, const std::string& address, const std::string& name,
                       const std::string& sortReading, const std::string& reading = "")
{
    AddressBookEntry entry;
    entry.row = row;
    entry.address = address;
    entry.name = name;
    entry.sortReading = sortReading;
    entry.reading = reading;
    return entry;
}

std::vector<uint8_t> Written(const AddressBookEntry& entry)
{
    // The buffer starts as 0xEE, not zero, so a byte that Write leaves alone shows up when the
    // whole record is compared.
    std::vector<uint8_t> bytes(AddressBookEntry::kSize, 0xEE);
    entry.Write(bytes.data());
    return bytes;
}

TEST(AddressBookEntry, IsWrittenFieldByFieldLittleEndian)
{
    AddressBookEntry entry = Entry(2, "kato@example.jp", "加藤", "ｶﾄｳ", "カトウ");
    // Four different bytes, so a wrong byte order cannot pass: 0x01020364 is stored as 64 03 02
    // 01.
    entry.id = 0x01020364;
    // All that is not set below must be zero, the unused tail of each text field included. The
    // offsets follow from the field sizes with their NUL: address 8 + 257 = 265, name 265 + 21 =
    // 286, sort reading 286 + 41 = 327, reading 327 + 41 = 368, the end.
    std::vector<uint8_t> expected(AddressBookEntry::kSize, 0);
    const uint8_t head[] = {2, 0, 0, 0, 0x64, 0x03, 0x02, 0x01};
    std::memcpy(expected.data(), head, sizeof head);
    std::memcpy(expected.data() + 8, "kato@example.jp", 15);
    std::memcpy(expected.data() + 265, "\x89\xC1\x93\xA1", 4);          // 加藤
    std::memcpy(expected.data() + 286, "\xB6\xC4\xB3", 3);              // ｶﾄｳ
    std::memcpy(expected.data() + 327, "\x83\x4A\x83\x67\x83\x45", 6);  // カトウ
    EXPECT_EQ(expected, Written(entry));

    // Read back, the entry writes the same bytes.
    EXPECT_EQ(expected, Written(AddressBookEntry::Read(expected.data())));
}

TEST(AddressBookEntry, EachTextStaysInsideItsFieldWithItsNul)
{
    // Fields without a zero: each text is read from its own field only, all but its last
    // byte, whole characters.
    const struct {
        uint8_t fill;
        size_t address, name, reading;
    } stored[] = {
        {'x', 256, 20, 40},
        {0x82, 256, 20, 40},  // lead bytes: 128, 10 and 20 double-byte characters
        {0xB6, 256, 20, 40},  // half-width ｶ
    };
    for (const auto& c : stored) {
        // With one fill byte throughout, no NUL ends a text, so a read that ran past its field
        // would give a longer string than expected.
        const std::vector<uint8_t> bytes(AddressBookEntry::kSize, c.fill);
        const AddressBookEntry read = AddressBookEntry::Read(bytes.data());
        EXPECT_EQ(std::string(c.address, static_cast<char>(c.fill)), read.address) << c.fill;
        EXPECT_EQ(std::string(c.name, static_cast<char>(c.fill)), read.name) << c.fill;
        EXPECT_EQ(std::string(c.reading, static_cast<char>(c.fill)), read.sortReading);
        EXPECT_EQ(std::string(c.reading, static_cast<char>(c.fill)), read.reading);
    }
    // Texts longer than their fields are written cut to whole characters before the NUL: a
    // name of eleven double-byte characters keeps ten, one of 'a' and ten keeps 'a' and nine.
    const AddressBookEntry longTexts =
        Entry(1, std::string(300, 'a'), "あいうえおかきくけこさ", std::string(41, '\xB1'),
              "a" + std::string(40, '\x82'));
    // The reading is 'a' and twenty double-byte characters, 41 bytes. A cut at 40 would split the
    // twentieth, so 39 bytes stay: 'a' and 38 bytes of 0x82. The sort reading is single-byte and
    // fills all 40.
    const std::vector<uint8_t> bytes = Written(longTexts);
    const AddressBookEntry read = AddressBookEntry::Read(bytes.data());
    EXPECT_EQ(std::string(256, 'a'), read.address);
    EXPECT_EQ("あいうえおかきくけこ", read.name);
    EXPECT_EQ(std::string(40, '\xB1'), read.sortReading);
    EXPECT_EQ("a" + std::string(38, '\x82'), read.reading);
    // The last byte of the address field, 264, and of the name field, 285, hold the NUL even when
    // the text fills the rest.
    EXPECT_EQ(0, bytes[8 + 256]);
    EXPECT_EQ(0, bytes[265 + 20]);
}

// Only the first character decides. Voiced and half-voiced kana go to the row of their plain form,
// so ガ is 2 and ぱ is 6, and ん is filed with ワ at 10. Small ァ and ッ fall to 11 while small ヶ and ヮ
// keep the row of their large form. Latin letters, digits, kanji and an empty reading also give
// 11.
TEST(KanaReading, RowsOfTheFirstCharacter)
{
    const struct {
        const char* reading;
        int row;
    } cases[] = {
        {"カトウ", 2}, {"ｶﾄｳ", 2}, {"かとう", 2}, {"ガ", 2},  {"ヶ", 2},    {"ア", 1},  {"ｵ", 1},
        {"ヴ", 1},     {"サ", 3},  {"ﾄ", 4},      {"ﾅ", 5},   {"ﾎ", 6},     {"ぱ", 6},  {"ﾏ", 7},
        {"ﾖ", 8},      {"ロ", 9},  {"ワ", 10},    {"ヮ", 10}, {"ｦ", 10},    {"ん", 10}, {"ァ", 11},
        {"ｧ", 11},     {"ッ", 11}, {"ｯ", 11},     {"ー", 11}, {"Kato", 11}, {"Ｋ", 11}, {"7", 11},
        {"加藤", 11},  {"", 11},   {"\x83", 11},  // a lead byte without its trail byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.row, KanaRow(c.reading, std::strlen(c.reading))) << c.reading;
}

// Full-width kana lose their voiced mark, ガ becoming ｶ, but a mark already given in half width
// stays, as in ｶｶﾞﾐ. The long vowel sign, kanji and half-width letters drop out, while full-width
// letters and digits become ASCII.
TEST(KanaReading, NormalisedToHalfWidthKatakana)
{
    std::string fortyEndingInALead;
    for (int i = 0; i < 19; ++i) fortyEndingInALead += "カ";
    // The lone lead byte is the fortieth and last byte, so taking a pair there would read past the
    // given length. It is dropped along with the x, which leaves the nineteen ｶ.
    fortyEndingInALead += "x\x83";
    ASSERT_EQ(40u, fortyEndingInALead.size());
    const struct {
        std::string reading;
        std::string normalised;
    } cases[] = {
        {"カガミ", "ｶｶﾐ"},
        {"ｶｶﾞﾐ", "ｶｶﾞﾐ"},
        {"コーヒー", "ｺﾋ"},
        {"やまだ", "ﾔﾏﾀ"},
        {"ヴァイオリン", "ｳｧｲｵﾘﾝ"},
        {"ヰヱヲンヮヵ", "ｲｴｦﾝﾜｶ"},
        {"ＡＢ１", "AB1"},
        {"abc", ""},
        {"山田。", ""},
        {"", ""},
        {fortyEndingInALead, std::string(19, '\xB6')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.normalised, NormaliseReading(c.reading.data(), c.reading.size())) << c.reading;
}

// The result names the reading that comes first, 1 for a and 2 for b, and a tie also gives 1, so
// it cannot tell equal readings from ordered ones. Marks are skipped before comparing: ｶﾞｷ against
// ｶｸ is ｷ against ｸ, hence 1. A reading that is the beginning of the other comes first.
TEST(KanaReading, OrderLeavesOutLongVowelAndVoicedMarksOfBothReadings)
{
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"ｱ", "ｲ", 1},    {"ｲ", "ｱ", 2},     {"ｱ", "ｱｲ", 1},    {"ｱｲ", "ｱ", 2},   {"ｺｰﾋ", "ｺﾋ", 1},
        {"ｺﾋ", "ｺｰﾋ", 1}, {"ｺ-ﾋ", "ｺｰﾋ", 1}, {"ｺｰﾋ", "ｺ-ﾋ", 1}, {"ｶﾞ", "ｶ", 1},   {"ｶ", "ｶﾞ", 1},
        {"ﾊﾟ", "ﾊﾞ", 1},  {"", "", 1},       {"ｶﾞｷ", "ｶｸ", 1},  {"ｶｸ", "ｶﾞｷ", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(c.order, CompareReading(c.a, c.b)) << c.a << " " << c.b;
}

// The members must stay in this order: the link is built on the host and the book on the link, and
// they are destroyed in reverse. Each test gets its own empty book, so the first entry added has
// id 100.
class AddressBookTest : public ::testing::Test {
protected:
    NoDataHost noHost_;
    DataServiceLink link_{noHost_};
    AddressBook book_{link_};

    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after it
    // still run.
    void AddAll(const std::vector<AddressBookEntry>& entries)
    {
        for (const auto& entry : entries) ASSERT_EQ(1, book_.Add(entry));
    }
};

TEST_F(AddressBookTest, ReadingOrderAndListsOfTheTabs)
{
    AddAll({
        Entry(2, "a@x", "コーヒー", "ｺﾋ"),  // 100
        Entry(2, "b@x", "鏡", "ｶﾞﾐ"),       // 101
        Entry(1, "c@x", "相川", "ｱｲｶﾜ"),    // 102
        Entry(2, "d@x", "紙", "ｶﾐ"),        // 103: the reading of 101 without its mark
        Entry(11, "e@x", "Eve", ""),        // 104
        Entry(2, "f@x", "木", "ｷ"),         // 105
        Entry(0, "g@x", "row 0", "ｱ"),      // 106: a stored row outside 1-11 is filed at 11
        Entry(12, "h@x", "row 12", "ｱ"),    // 107
    });
    // Tab 0 gives the whole book in the order of ids. Tab 2 is sorted by reading: ｶﾐ and ｶﾞﾐ tie,
    // so 103 stands before 101, then ｷ and ｺﾋ. Tab 11 stays in the order of ids: 106 and 107 share
    // a reading but are not turned round.
    const struct {
        int tab;
        std::vector<int> ids;
    } cases[] = {
        {0, {100, 101, 102, 103, 104, 105, 106, 107}},
        {1, {102}},
        {2, {103, 101, 105, 100}},  // equal readings the latest first
        {3, {}},
        {11, {104, 106, 107}},
        {12, {}},
        {-1, {}},
    };
    int filed = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(c.ids, book_.ListIds(c.tab)) << c.tab;
        if (AddressBook::IsValidTab(c.tab)) {
            EXPECT_EQ(static_cast<int>(c.ids.size()), book_.CountRow(c.tab)) << c.tab;
        }
    }
    // Each of the eight entries must count in one row from 1 to 11, also the two stored with rows
    // 0 and 12, or the sum would miss the count of the book.
    for (int row = 1; row <= 11; ++row) filed += book_.CountRow(row);
    EXPECT_EQ(book_.GetCount(), filed);
    EXPECT_EQ(book_.GetCount(), book_.CountRow(0));
    EXPECT_EQ(0, book_.CountRow(12));
    EXPECT_STREQ("か行", AddressBook::TabName(2));
    EXPECT_STREQ("その他", AddressBook::TabName(11));
    EXPECT_STREQ("", AddressBook::TabName(12));
}

TEST_F(AddressBookTest, IdsArePlacesAndDeleteRenumbers)
{
    AddAll({Entry(1, "a@x", "A", "ｱ"), Entry(2, "b@x", "B", "ｶ"), Entry(3, "c@x", "C", "ｻ")});
    EXPECT_EQ(std::vector<int>({100, 101, 102}), book_.ListIds(0));

    std::string out = "untouched";
    // 99 and 103 lie just outside the three ids. The two ends of int catch arithmetic that
    // overflows when the base of 100 is taken off; the lowest is written as a subtraction because
    // 2147483648 does not fit an int.
    for (int id : {99, 103, -2147483647 - 1, 2147483647}) {
        EXPECT_EQ(0, book_.Delete(id)) << id;
        EXPECT_EQ(0, book_.Replace(Entry(1, "z@x", "Z", ""), id)) << id;
        EXPECT_EQ(0, book_.GetAddress(id, &out)) << id;
        EXPECT_EQ("", book_.GetName(id)) << id;
    }
    // A failed GetAddress leaves the caller's string as it was.
    EXPECT_EQ("untouched", out);
    EXPECT_EQ(3, book_.GetCount());

    // C moves from 102 down to 101, so an id held from before a deletion may now mean another
    // entry.
    ASSERT_EQ(1, book_.Delete(101));
    EXPECT_EQ(std::vector<int>({100, 101}), book_.ListIds(0));
    EXPECT_EQ("C", book_.GetName(101));
    ASSERT_EQ(1, book_.GetAddress(101, &out));
    EXPECT_EQ("c@x", out);
    EXPECT_EQ(0, book_.CountRow(2));

    // The expected 3 equals the row C was filed under, where Add and Delete answer 1, so success
    // is any result but 0 here. The new entry takes over the id of the place it fills.
    EXPECT_EQ(3, book_.Replace(Entry(2, "k@x", "K", "ｶ", "カ"), 101));
    EXPECT_EQ(101, book_.Find(101)->id);
    ASSERT_EQ(1, book_.GetReading(101, &out));
    EXPECT_EQ("カ", out);
    ASSERT_EQ(1, book_.GetSortReading(101, &out));
    EXPECT_EQ("ｶ", out);

    // With two entries left the next place is 102, the id that C had before the deletion.
    ASSERT_EQ(1, book_.Add(Entry(4, "t@x", "T", "ﾀ")));
    EXPECT_EQ(102, book_.ListIds(4).at(0));
}

TEST_F(AddressBookTest, StoredItemsGiveTheirWholeEntries)
{
    std::vector<uint8_t> two;
    for (const auto& entry : {Entry(2, "a@x", "A", "ｱ"), Entry(3, "b@x", "B", "ｻ")}) {
        AddressBookEntry stored = entry;
        stored.id = 7;  // ids are places, whatever was stored
        const std::vector<uint8_t> bytes = Written(stored);
        two.insert(two.end(), bytes.begin(), bytes.end());
    }
    // An entry takes 368 bytes and a rest too short for one is ignored: 735 bytes are one entry
    // and 367 over. Each Parse replaces what the one before it read, or the counts would add up.
    const struct {
        size_t length;
        int count;
    } cases[] = {{0, 0}, {367, 0}, {368, 1}, {369, 1}, {735, 1}, {736, 2}};
    for (const auto& c : cases) {
        // The copy has exactly the given length, so the second entry's bytes are not there to be
        // read by mistake.
        const std::vector<uint8_t> item(two.begin(), two.begin() + c.length);
        book_.Parse(item.data(), item.size());
        EXPECT_EQ(c.count, book_.GetCount()) << c.length;
        if (c.count > 0) {
            EXPECT_EQ("a@x", book_.Find(100)->address);
        }
        if (c.count > 1) {
            EXPECT_EQ(101, book_.Find(101)->id);
        }
    }
    // The last case leaves both entries in the book, so Build gives all 736 bytes.
    EXPECT_EQ(two.size(), book_.Build().size());
}

TEST(AddressBookItem, SavedOnOnePcIsLoadedOnTheOtherAndAnEmptyBookDeletesIt)
{
    const char* folder = "address_data";
    // The folder outlives a run, so it is emptied first; otherwise the first Load could find an
    // item.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    ServiceDataSender pcA(kUser, 1, folder);
    ServiceDataSender pcB(kUser, 2, folder);
    DataServiceLink linkA(pcA);
    DataServiceLink linkB(pcB);
    // Reads the item through the second PC's link, so it shows what reached the shared folder and
    // not what the first book holds. The single byte 0xFF stands for no item and cannot be
    // mistaken for one, since a saved book is a multiple of 368 bytes.
    auto storedBytes = [&linkB]() {
        DataRequest request(kRecordKindNone, AddressBook::kItemName, kUser);
        request.SetKeys(kUser, 0, 0, 0);
        std::vector<uint8_t> bytes;
        if (linkB.ReadFile(&request, 0) != 0 && request.GetBlockCount() > 0)
            bytes.assign(request.GetBlock(0), request.GetBlock(0) + request.GetBlockLength(0));
        else
            bytes.assign(1, 0xFF);  // no item
        // The blocks are freed on both paths, and only after their bytes have been copied out.
        linkB.FreeBlocks(&request);
        return bytes;
    };

    AddressBook onA(linkA);
    EXPECT_EQ(0, onA.Load(0));
    ASSERT_EQ(1, onA.Load(kUser));  // no item yet: an empty book
    EXPECT_EQ(0, onA.GetCount());
    EXPECT_EQ(1, onA.Save());  // nothing to delete
    ASSERT_EQ(1, onA.Add(Entry(2, "kato@example.jp", "加藤", "ｶﾄｳ", "カトウ")));
    ASSERT_EQ(1, onA.Add(Entry(1, "abe@example.jp", "阿部", "ｱﾍﾞ", "アベ")));
    ASSERT_EQ(1, onA.Save());
    EXPECT_EQ(onA.Build(), storedBytes());
    EXPECT_EQ(2 * AddressBookEntry::kSize, storedBytes().size());

    AddressBook onB(linkB);
    ASSERT_EQ(1, onB.Load(kUser));
    EXPECT_EQ(onA.Build(), onB.Build());
    EXPECT_EQ("阿部", onB.GetName(101));

    // The same id twice empties the book: after the first call the second entry has moved down to
    // 100.
    ASSERT_EQ(1, onB.Delete(100));
    ASSERT_EQ(1, onB.Delete(100));
    ASSERT_EQ(1, onB.Save());
    EXPECT_EQ(std::vector<uint8_t>(1, 0xFF), storedBytes());
    // The first book still holds its two entries from before, so Load must clear them when the
    // item is gone.
    ASSERT_EQ(1, onA.Load(kUser));
    EXPECT_EQ(0, onA.GetCount());
}

}  // namespace
