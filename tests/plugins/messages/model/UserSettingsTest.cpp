// The settings item: its block, the values the window keeps with their ranges, and the
// item through the host's real data service on two PCs.
#include "plugins/messages/model/MessageSettings.h"

#include "foundation/DataRequest.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "support/NoDataHost.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

const int32_t kUser = 10002;
const uint32_t kVersion = 0x00010000;  // 1.0

// Puts the least significant byte first whatever the machine's own byte order, so the expected
// blocks do not depend on it: 24 becomes 18 00 00 00.
std::vector<uint8_t> Le32(uint32_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

// An entry as stored: size, name in 16 bytes, value.
std::vector<uint8_t> StoredEntry(uint32_t size, const char* name, size_t nameBytes,
                                 const std::vector<uint8_t>& value)
{
    // The size is written as given and not worked out from the value, so that a case can state a
    // size that disagrees with the bytes. A true one is 4 + 16 + the value's length, 24 for a
    // 4-byte value.
    std::vector<uint8_t> entry = Le32(size);
    // The zero fill ends a shorter name with NUL, while nameBytes of 16 leaves the name without
    // one. More than 16 would write past the field.
    std::vector<uint8_t> field(16, 0);
    std::memcpy(field.data(), name, nameBytes);
    entry.insert(entry.end(), field.begin(), field.end());
    entry.insert(entry.end(), value.begin(), value.end());
    return entry;
}

// Gives each test an empty settings item that needs no data service, since these tests work on the
// block and its values in memory. The members are initialised in the order they are declared and
// each takes the one before it, so noHost_, link_ and settings_ must keep that order.
class UserSettingsTest : public ::testing::Test {
protected:
    NoDataHost noHost_;
    DataServiceLink link_{noHost_};
    UserSettings settings_ = MessageSettings::Item(link_, kUser, kVersion);

    // Returns how many entries the item took from the block. An empty block is passed as null with
    // length 0, because data() of an empty vector need not be null.
    int Parse(const std::vector<uint8_t>& block)
    {
        return settings_.Parse(block.empty() ? nullptr : block.data(),
                               static_cast<uint32_t>(block.size()));
    }
};

// The block is a 4-byte count followed by the entries: 4 + 24 + 36 = 64. The second entry starts
// at 4 + 24 = 28, and its value 20 bytes later at 48, after its size and name.
TEST_F(UserSettingsTest, TwoEntriesOfTwentyFourAndThirtySixBytesMakeABlockOfSixtyFour)
{
    const int32_t rows = 3;
    ASSERT_EQ(1, settings_.Set("RowHeight", 4, &rows));
    ASSERT_EQ(1, settings_.Set("Sign", 16, "signature text.."));
    const std::vector<uint8_t> block = settings_.Build();
    ASSERT_EQ(64u, block.size());
    EXPECT_EQ(Le32(2), std::vector<uint8_t>(block.begin(), block.begin() + 4));
    EXPECT_EQ(Le32(24), std::vector<uint8_t>(block.begin() + 4, block.begin() + 8));
    EXPECT_STREQ("RowHeight", reinterpret_cast<const char*>(block.data() + 8));
    EXPECT_EQ(Le32(36), std::vector<uint8_t>(block.begin() + 28, block.begin() + 32));
    EXPECT_EQ(0, std::memcmp(block.data() + 48, "signature text..", 16));
    EXPECT_STREQ("Quelm0100", settings_.GetName());
}

// Names sit 4 bytes into their entry, so the first is at 4 + 4 = 8 and the second at 4 + 24 + 4 =
// 32. Setting "A" again moves it behind "B" instead of changing it in place.
TEST_F(UserSettingsTest, SetReplacesAtTheEndAndGetCopiesOnlyIntoRoom)
{
    const int32_t one = 1;
    const int32_t two = 2;
    settings_.Set("A", 4, &one);
    settings_.Set("B", 4, &one);
    settings_.Set("A", 4, &two);
    const std::vector<uint8_t> block = settings_.Build();
    EXPECT_STREQ("B", reinterpret_cast<const char*>(block.data() + 8));
    EXPECT_STREQ("A", reinterpret_cast<const char*>(block.data() + 32));

    // Two bytes are too few for the 4-byte value: Get still returns 1 and reports the size needed,
    // but leaves the buffer as it was.
    uint8_t small[2] = {7, 7};
    uint32_t size = sizeof small;
    EXPECT_EQ(1, settings_.Get("A", &size, small));
    EXPECT_EQ(4u, size);
    EXPECT_EQ(7, small[0]);
    EXPECT_EQ(0, settings_.Get("a", &size, nullptr));  // names match exactly

    EXPECT_EQ(1, settings_.Set("Sign", 3, "abc"));
    size = 0;
    EXPECT_EQ(1, settings_.Get("Sign", &size, nullptr));
    EXPECT_EQ(3u, size);
    // The name field has 16 bytes and must keep one for the NUL, so 15 letters are the longest
    // name that Set takes.
    EXPECT_EQ(1, settings_.Set("FifteenLetters_", 4, &one));
    EXPECT_EQ(0, settings_.Set("SixteenLetters__", 4, &one));
    EXPECT_EQ(0, settings_.Set(nullptr, 4, &one));
    EXPECT_EQ(0, settings_.Set("A", 4, nullptr));
}

TEST_F(UserSettingsTest, BadBlocksKeepTheWholeEntriesBeforeTheFault)
{
    const std::vector<uint8_t> a = StoredEntry(24, "A", 1, Le32(1));
    const std::vector<uint8_t> b = StoredEntry(24, "B", 1, Le32(2));
    auto block = [](uint32_t count, std::initializer_list<std::vector<uint8_t>> entries) {
        std::vector<uint8_t> bytes = Le32(count);
        for (const auto& entry : entries) bytes.insert(bytes.end(), entry.begin(), entry.end());
        return bytes;
    };
    // Sizes 0 and 19 are smaller than the 20 bytes of size and name, and 40 runs past the 24 bytes
    // left, so parsing ends with the first entry kept. A count that is too high does no harm, as
    // the data runs out first. A name that fills all 16 bytes does not end the parse: two of those
    // three entries are still counted.
    const struct {
        std::vector<uint8_t> bytes;
        int entries;
        const char* what;
    } cases[] = {
        {block(2, {a, b}), 2, "two entries"},
        {block(3, {a, b}), 2, "a count of 3 with two entries"},
        {block(0xFFFFFFFF, {a, b}), 2, "a count beyond the data"},
        {block(2, {a, StoredEntry(0, "B", 1, {})}), 1, "a size of 0"},
        {block(2, {a, StoredEntry(19, "B", 1, {})}), 1, "a size of 19"},
        {block(3, {a, StoredEntry(20, "SixteenLetters__", 16, {}), b}), 2, "a name without NUL"},
        {block(2, {a, StoredEntry(40, "B", 1, Le32(2))}), 1, "a size past the block"},
        {{}, 0, "no block"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.entries, Parse(c.bytes)) << c.what;

    const std::vector<uint8_t> whole = block(2, {a, b});
    // Every cut short of the full 52 bytes is tried. Below 28 bytes, the count and one entry,
    // nothing is whole; from 28 to 51 only the first entry is.
    for (size_t length = 0; length < whole.size(); ++length) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
        EXPECT_EQ(length >= 4 + 24 ? 1 : 0, Parse(cut)) << length;
    }
}

TEST_F(UserSettingsTest, ValuesAreReadIntoTheirRanges)
{
    auto stored = [this](const char* name, int32_t value) { settings_.Set(name, 4, &value); };
    MessageSettings values;
    // With nothing stored, the numbers come from the defaults of MessageSettings and the answer
    // texts from the arguments.
    values.Read(settings_, "了解しました", "できません");
    const MessageSettings defaults;
    EXPECT_EQ(defaults.rowHeight, values.rowHeight);
    EXPECT_EQ(10, values.reloadTime);
    EXPECT_EQ(8, values.displayDays);
    EXPECT_EQ(std::string("了解しました"), values.goodText);
    EXPECT_TRUE(values.organization.empty());

    // Each row stores one number and names the member it must arrive in. Most out-of-range numbers
    // go to the nearest limit, as 9 becomes 6 for RowHeight, but a ReloadTime of 0 becomes the
    // default 10, and AddressBook passes -4 through unchanged.
    const struct {
        const char* name;
        int32_t stored;
        int32_t MessageSettings::*field;
        int32_t read;
    } cases[] = {
        {"RowHeight", 1, &MessageSettings::rowHeight, 2},
        {"RowHeight", 9, &MessageSettings::rowHeight, 6},
        {"ReloadTime", 0, &MessageSettings::reloadTime, 10},
        {"ReloadTime", 600, &MessageSettings::reloadTime, 600},
        {"DisplayDays", 0, &MessageSettings::displayDays, 0},
        {"DisplayDays", 32, &MessageSettings::displayDays, 31},
        {"DisplayDays", -1, &MessageSettings::displayDays, 0},
        {"SortState", 8, &MessageSettings::sortState, 7},
        {"SortState", -3, &MessageSettings::sortState, 0},
        {"Dispatch", 0, &MessageSettings::dispatch, 1},
        {"Dispatch", 100, &MessageSettings::dispatch, 99},
        {"DeleteTerm", 11, &MessageSettings::deleteTerm, 10},
        {"AddressBook", -4, &MessageSettings::addressBook, -4},
    };
    // The item is not emptied between rows: a repeated name replaces its earlier value, and the
    // other names stay stored.
    for (const auto& c : cases) {
        stored(c.name, c.stored);
        values.Read(settings_, "", "");
        EXPECT_EQ(c.read, values.*c.field) << c.name << " " << c.stored;
    }
    for (int32_t width : {0, -5}) {
        for (const char* key : MessageSettings::kColumnKeys) stored(key, width);
        values.Read(settings_, "", "");
        for (int32_t read : values.columnWidths) EXPECT_EQ(1, read) << width;
    }
    // A value of another size than 4 bytes is no number: the default stands.
    settings_.Set("RowHeight", 2, "\x05\x00");
    // Until this read values.rowHeight is 6, from the 9 the table stored last, so the 3 shows that
    // Read puts the default back and does not merely leave the field alone.
    values.Read(settings_, "", "");
    EXPECT_EQ(3, values.rowHeight);
}

TEST_F(UserSettingsTest, TextsArePasswordInvertedAndAnswersCutToFifteenBytes)
{
    MessageSettings values;
    values.password = "pop3pass";
    values.sign = "--\r\n署名";
    values.organization = {10002, 110, 31};
    values.goodText = "了解";
    values.Write(&settings_);
    uint32_t size = 8;
    char stored[8] = {};
    ASSERT_EQ(1, settings_.Get("Password", &size, stored));
    // The stored byte is the complement of the character: 'p' is 0x70 and is kept as 0x8F. The
    // cast brings the int result of ~ back to char for the comparison.
    EXPECT_EQ(static_cast<char>(~'p'), stored[0]);
    EXPECT_EQ(0, settings_.Get("ReloadTime", &size, nullptr));  // only read, never written

    MessageSettings read;
    read.Read(settings_, "", "");
    EXPECT_EQ("pop3pass", read.password);
    EXPECT_EQ(values.sign, read.sign);
    EXPECT_EQ(values.organization, read.organization);
    EXPECT_EQ("了解", read.goodText);

    // A default answer of nine double-byte characters keeps seven: 14 of 15 bytes.
    const UserSettings empty = MessageSettings::Item(link_, kUser, kVersion);
    // The expected length depends on the literals having two bytes per character. In UTF-8 these
    // take three, and 15 bytes would hold five of them.
    read.Read(empty, "", "あいうえおかきくけ");
    EXPECT_EQ(std::string("あいうえおかき"), read.badText);
}

// The mail settings dialog's save: the mail values are the window's, the others stay as the
// item holds them, and a missing "Organization" is written empty.
TEST_F(UserSettingsTest, TheMailPartLeavesTheOtherValuesAsStored)
{
    MessageSettings stored;
    stored.rowHeight = 5;
    stored.columnWidths[1] = 140;
    stored.Write(&settings_);
    // Set directly, because Write leaves ReloadTime out and the test needs a stored value that the
    // mail part could disturb.
    int32_t reload = 60;
    settings_.Set("ReloadTime", 4, &reload);

    // Differs from the stored settings both in mail values and in rowHeight and organization, so
    // that a value written from the wrong side shows up below.
    MessageSettings window;
    window.rowHeight = 2;
    window.dispatch = 3;
    window.password = "pw-bob";
    window.sign = "山田";
    window.organization = {10001};
    window.WriteMailPart(&settings_, "了解しました", "できません");

    MessageSettings read;
    read.Read(settings_, "", "");
    EXPECT_EQ(5, read.rowHeight);
    EXPECT_EQ(140, read.columnWidths[1]);
    EXPECT_EQ(60, read.reloadTime);
    EXPECT_EQ(3, read.dispatch);
    EXPECT_EQ("pw-bob", read.password);
    EXPECT_EQ("山田", read.sign);
    EXPECT_TRUE(read.organization.empty());
    // Starts at a number other than 0, so that the 0 expected below must come from Get.
    uint32_t size = 9;
    EXPECT_EQ(1, settings_.Get("Organization", &size, nullptr));
    EXPECT_EQ(0u, size);
}

TEST(UserSettingsItem, SavedOnOnePcIsLoadedOnTheOther)
{
    const char* folder = "settings_data";
    // An item left by an earlier run would let the first Load succeed.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    ServiceDataSender pcA(kUser, 1, folder);
    ServiceDataSender pcB(kUser, 2, folder);
    DataServiceLink linkA(pcA);
    DataServiceLink linkB(pcB);

    UserSettings onB = MessageSettings::Item(linkB, kUser, kVersion);
    EXPECT_EQ(0, onB.Load());  // no item yet: the host refuses the read
    UserSettings onA = MessageSettings::Item(linkA, kUser, kVersion);
    MessageSettings values;
    values.sortState = 5;
    values.organization = {200};
    // Write changes only the item in memory; Save is what passes it to the data service, where the
    // other PC can load it.
    values.Write(&onA);
    EXPECT_EQ(1, onA.Save());

    // Loads into the same object whose first Load was refused, so a failed load must not keep a
    // later one from working.
    EXPECT_EQ(1, onB.Load());
    MessageSettings read;
    read.Read(onB, "", "");
    EXPECT_EQ(5, read.sortState);
    EXPECT_EQ(std::vector<int32_t>{200}, read.organization);
}

// The window saves when it chooses: a settings object let go unsaved writes nothing.
TEST(UserSettingsItem, WhatIsNotSavedIsNotWritten)
{
    const char* folder = "settings_unsaved";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    ServiceDataSender pc(kUser, 1, folder);
    DataServiceLink link(pc);
    {
        // The inner block destroys the settings object before the item is loaded again, so a save
        // made on destruction would be caught too.
        UserSettings settings = MessageSettings::Item(link, kUser, kVersion);
        settings.Load();
        MessageSettings values;
        values.Write(&settings);
    }
    UserSettings again = MessageSettings::Item(link, kUser, kVersion);
    EXPECT_EQ(0, again.Load());
    EXPECT_EQ(0, again.GetCount());
}

}  // namespace
