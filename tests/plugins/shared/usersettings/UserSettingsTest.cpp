// The settings item in the host's real data service: kept across starts and PCs, and read
// only as far as its entries are whole and sound.
#include "plugins/shared/usersettings/UserSettings.h"

#include "foundation/ByteOrder.h"
#include "foundation/DataRequest.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int32_t kOwner = 10002;
// The item's name ends in two digits for each half of this value, here "0100". The names written
// out in WriteItem depend on it and must change with it.
const uint32_t kVersion = 0x00010000;  // 1.0

class UserSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The service keeps its data in this folder, so what an earlier test or run stored would
        // otherwise be loaded here.
        fs::remove_all(kFolder);
        fs::create_directory(kFolder);
    }

    // Writes item as the stored settings block of the owner: the schedule's or the activity
    // plug-in's.
    void WriteItem(const std::vector<uint8_t>& item, int kind = kRecordKindSchedule)
    {
        // Writes through the link and not through UserSettings, so that damaged items can be
        // stored too. The name must equal the one UserSettings builds from the plug-in name and
        // kVersion, or Load would not find the item.
        DataRequest request(kind, kind == kRecordKindSchedule ? "Dravik0100" : "Mirrel0100",
                            kOwner);
        request.SetKeys(kOwner, 0, 0, 0);
        request.AddBlock(item.data(), static_cast<unsigned>(item.size()));
        ASSERT_EQ(1, link_.WriteFile(&request));
        request.Clear();
    }

    // An entry as stored: size, the key in 16 bytes (keyBytes of them given), the data.
    static void PutEntry(std::vector<uint8_t>& out, uint32_t size, const char* key, size_t keyBytes,
                         const std::string& data)
    {
        // The size is written as given and not checked against the data, which lets a test store a
        // wrong one. A true size counts itself, the key and the data: 4 + 16 + 4 is 24.
        ByteOrder::Append32(&out, size);
        // The field starts as zeros, so a shorter key ends in NULs. With keyBytes 16 no NUL is
        // left, which is how the unsound keys are made; more than 16 would write past the field.
        std::vector<uint8_t> field(16, 0);
        std::memcpy(field.data(), key, keyBytes);
        out.insert(out.end(), field.begin(), field.end());
        out.insert(out.end(), data.begin(), data.end());
    }

    static constexpr const char* kFolder = "settings_data";
    // Declared before link_, which is built over it. The second argument tells the PCs apart:
    // another sender with 2 on the same folder plays the second PC.
    ServiceDataSender pc_{kOwner, 1, kFolder};
    DataServiceLink link_{pc_};
};

TEST_F(UserSettingsTest, ValuesSurviveARestartAndAreSharedByTwoPcs)
{
    {
        UserSettings settings(link_, 1, "Dravik", kOwner, kVersion);
        EXPECT_STREQ("Dravik0100", settings.GetName());
        settings.Load();
        const int32_t fontSize = -18;
        EXPECT_EQ(1, settings.Set("FontSize", sizeof fontSize, &fontSize));
        // A length of 0 with a pointer that is not null stores an empty value, which is different
        // from having no such key.
        EXPECT_EQ(1, settings.Set("UserArray", 0, ""));
    }  // saved here
    // A new sender, link and settings object share only the folder with the first ones, so the
    // values below must have come through the stored item.
    ServiceDataSender other(kOwner, 2, kFolder);
    DataServiceLink otherLink(other);
    UserSettings settings(otherLink, 1, "Dravik", kOwner, kVersion);
    settings.Load();
    int32_t fontSize = 0;
    uint32_t length = sizeof fontSize;
    ASSERT_EQ(1, settings.Get("FontSize", &length, &fontSize));
    EXPECT_EQ(-18, fontSize);
    // Starts at 99 so that the 0 expected afterwards proves Get wrote it. A null buffer asks for
    // the length alone.
    length = 99;
    EXPECT_EQ(1, settings.Get("UserArray", &length, nullptr));
    EXPECT_EQ(0u, length);
    EXPECT_EQ(0, settings.Get("Missing", &length, nullptr));
}

TEST_F(UserSettingsTest, SetReplacesAtTheEndAndGetAsksForRoom)
{
    UserSettings settings(link_, 1, "Dravik", kOwner, kVersion);
    const int32_t one[2] = {10002, 10003};
    const int32_t two[3] = {10004, 10005, 10006};
    EXPECT_EQ(1, settings.Set("UserArray", sizeof one, one));
    EXPECT_EQ(1, settings.Set("ViewUser", 4, "\4\0\0\0"));
    EXPECT_EQ(1, settings.Set("UserArray", sizeof two, two));
    EXPECT_EQ(2, settings.GetCount());

    int32_t small[2] = {7, 7};
    uint32_t length = sizeof small;
    // Get returns 1 although nothing is copied: the value has 12 bytes and the buffer 8. The
    // caller has to compare the length it gets back with its room before using the buffer.
    EXPECT_EQ(1, settings.Get("UserArray", &length, small));
    EXPECT_EQ(sizeof two, length);
    EXPECT_EQ(7, small[0]);  // too small: untouched

    // The key field has 16 bytes including the NUL, so 15 characters are the longest key. A longer
    // one is refused, not cut.
    EXPECT_EQ(0, settings.Set("SixteenCharsLong", 4, "abcd"));
    EXPECT_EQ(1, settings.Set("FifteenCharsLon", 4, "abcd"));
    EXPECT_EQ(0, settings.Set(nullptr, 4, "abcd"));
    EXPECT_EQ(0, settings.Set("ViewUser", 4, nullptr));
    EXPECT_EQ(0, settings.Get("UserArra", &length, nullptr));  // exact keys only
    EXPECT_EQ(0, settings.Get("viewuser", &length, nullptr));
    EXPECT_EQ(0, settings.Get("ViewUser", nullptr, nullptr));
}

// The entries read are those that are whole and sound; what follows a bad size is dropped.
TEST_F(UserSettingsTest, OnlyWholeSoundEntriesAreLoaded)
{
    struct Case {
        const char* what;
        // Only an upper limit: reading ends at this count or at the end of the bytes, whichever
        // comes first.
        uint32_t count;
        std::vector<std::vector<uint8_t>> entries;
        // Taken off the end of the finished item, so a cut of 2 leaves the last entry short while
        // its size still says 24.
        size_t cutBytes;
        // A bad size hides where the next entry starts, so all that follows is lost: 19 is less
        // than the 20 bytes of size and key, and C after it is not read. A bad key with a good
        // size loses only its own entry, so A and C give 2.
        int loaded;
    };
    auto entry = [](uint32_t size, const char* key, size_t keyBytes, const std::string& data) {
        std::vector<uint8_t> out;
        PutEntry(out, size, key, keyBytes, data);
        return out;
    };
    const auto a = entry(24, "A", 1, "1111");
    const auto b = entry(24, "B", 1, "2222");
    const auto c = entry(24, "C", 1, "3333");
    const Case cases[] = {
        {"count says 5, three are there", 5, {a, b, c}, 0, 3},
        {"count beyond any data", 0xFFFFFFFF, {a, b}, 0, 2},
        {"last entry cut", 3, {a, b, c}, 2, 2},
        {"count below the entries", 1, {a, b, c}, 0, 1},
        {"size below 20", 3, {a, entry(19, "B", 1, "222"), c}, 0, 1},
        {"size 0", 2, {entry(0, "A", 1, ""), b}, 0, 0},
        {"size past the block", 2, {a, entry(4000, "B", 1, "2222")}, 0, 1},
        {"key without NUL", 2, {a, entry(24, "BBBBBBBBBBBBBBBB", 16, "2222")}, 0, 1},
        {"key without NUL, then one", 3, {a, entry(20, "BBBBBBBBBBBBBBBB", 16, ""), c}, 0, 2},
        {"empty data", 1, {entry(20, "E", 1, "")}, 0, 1},
        {"a key twice", 3, {a, entry(24, "A", 1, "9999"), b}, 0, 2},
    };
    // Each case as the schedule's item and as the activity plug-in's.
    for (int kind : {kRecordKindSchedule, kRecordKindActivity}) {
        for (const Case& test : cases) {
            std::vector<uint8_t> item;
            ByteOrder::Append32(&item, test.count);
            for (const auto& e : test.entries) item.insert(item.end(), e.begin(), e.end());
            item.resize(item.size() - test.cutBytes);
            WriteItem(item, kind);
            UserSettings settings(link_, kind, kind == kRecordKindSchedule ? "Dravik" : "Mirrel",
                                  kOwner, kVersion);
            // Load reports that an item was there, not that entries were sound: it is nonzero also
            // for the size 0 case, which loads none.
            EXPECT_NE(0, settings.Load()) << test.what;
            EXPECT_EQ(test.loaded, settings.GetCount()) << test.what << " kind " << kind;
            // The next pass starts with WriteItem, which replaces what is saved here.
            settings.Save();
        }
        // Shorter than its count, empty, or 3 bytes long: nothing.
        for (const std::vector<uint8_t>& item :
             {std::vector<uint8_t>{1, 0}, std::vector<uint8_t>{}, std::vector<uint8_t>{5, 0, 0}}) {
            // The count alone takes 4 bytes, so none of these items can hold one. Only the number
            // of entries is checked, not what Load returns.
            WriteItem(item, kind);
            UserSettings settings(link_, kind, kind == kRecordKindSchedule ? "Dravik" : "Mirrel",
                                  kOwner, kVersion);
            settings.Load();
            EXPECT_EQ(0, settings.GetCount()) << item.size() << " kind " << kind;
        }
    }
}

// The stored bytes of a built item: count, then each entry's size, key and data in place.
TEST_F(UserSettingsTest, TwoEntriesOfTwentyFourAndThirtySixBytesMakeAnItemOfSixtyFour)
{
    UserSettings settings(link_, 1, "Dravik", kOwner, kVersion);
    const int32_t rows = 3;
    ASSERT_EQ(1, settings.Set("RowHeight", 4, &rows));
    ASSERT_EQ(1, settings.Set("Sign", 16, "signature text.."));
    const std::vector<uint8_t> item = settings.Build();
    // The count takes 4 bytes and the entries 24 and 36. The first entry therefore starts at 4
    // with its data at 24, and the second at 28 with its data at 48.
    ASSERT_EQ(64u, item.size());
    EXPECT_EQ(2u, ByteOrder::ReadU32(item.data()));
    EXPECT_EQ(24u, ByteOrder::ReadU32(item.data() + 4));
    // Comparing all 16 bytes also checks that the rest of the key field is zero.
    EXPECT_EQ(0, std::memcmp(item.data() + 8, "RowHeight\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(3u, ByteOrder::ReadU32(item.data() + 24));
    EXPECT_EQ(36u, ByteOrder::ReadU32(item.data() + 28));
    EXPECT_EQ(0, std::memcmp(item.data() + 32, "Sign\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(0, std::memcmp(item.data() + 48, "signature text..", 16));

    // A Set of a key already there moves it to the end.
    ASSERT_EQ(1, settings.Set("RowHeight", 4, &rows));
    const std::vector<uint8_t> moved = settings.Build();
    EXPECT_STREQ("Sign", reinterpret_cast<const char*>(moved.data() + 8));
    // Sign now comes first, from 4 to 40, so the key of RowHeight starts after its size, at 44.
    EXPECT_STREQ("RowHeight", reinterpret_cast<const char*>(moved.data() + 44));
}

// An item cut anywhere keeps the entries that are whole before the cut.
TEST_F(UserSettingsTest, AnItemCutAtEveryLengthKeepsItsWholeEntries)
{
    std::vector<uint8_t> whole;
    ByteOrder::Append32(&whole, 2);
    PutEntry(whole, 24, "A", 1, "1111");
    PutEntry(whole, 24, "B", 1, "2222");
    UserSettings settings(link_, 1, "Dravik", kOwner, kVersion);
    EXPECT_EQ(0, settings.Parse(nullptr, 0));
    // The buffer always holds both entries and its count says 2, so only the length passed can
    // stop Parse. The item has 52 bytes: up to 27 give no entry, 28 to 51 one, and 52 both.
    for (uint32_t length = 0; length <= whole.size(); ++length) {
        const int expected = length == whole.size() ? 2 : length >= 4 + 24 ? 1 : 0;
        EXPECT_EQ(expected, settings.Parse(whole.data(), length)) << length;
    }
}

// Saved on request: what is set after the last Save goes with the object, unwritten.
TEST_F(UserSettingsTest, OnRequestOnlyWhatIsSavedIsWritten)
{
    const auto saving = UserSettings::Saving::kOnRequest;
    {
        UserSettings settings(link_, 2, "Quelm", kOwner, kVersion, saving);
        settings.Load();
        EXPECT_EQ(1, settings.Set("RowHeight", 4, "\3\0\0\0"));
    }
    UserSettings again(link_, 2, "Quelm", kOwner, kVersion, saving);
    // The first object was destroyed without a Save, so there is no item and Load returns 0.
    EXPECT_EQ(0, again.Load());
    EXPECT_EQ(0, again.GetCount());
    EXPECT_EQ(1, again.Set("RowHeight", 4, "\4\0\0\0"));
    EXPECT_EQ(1, again.Save());
    EXPECT_EQ(1, again.Load());
    EXPECT_EQ(1, again.Set("Sign", 2, "ab"));
    EXPECT_EQ(2, again.GetCount());
    // Read while again still holds Sign in memory: only RowHeight was there at the Save, so one
    // entry is found.
    UserSettings last(link_, 2, "Quelm", kOwner, kVersion, saving);
    EXPECT_EQ(1, last.Load());
    EXPECT_EQ(1, last.GetCount());
}

// A damaged item that holds a key twice: the first is the value, and a Set replaces it for
// good, also after the next start.
TEST_F(UserSettingsTest, AKeyStoredTwiceKeepsItsFirstValueAndTakesTheNextSet)
{
    std::vector<uint8_t> item;
    ByteOrder::Append32(&item, 2);
    PutEntry(item, 24, "FontSize", 8, "1111");
    PutEntry(item, 24, "FontSize", 8, "2222");
    WriteItem(item);
    // One byte more than the value, so that the zero behind the four characters ends the string
    // for EXPECT_STREQ.
    char value[5] = {};
    uint32_t length = 4;
    {
        UserSettings settings(link_, 1, "Dravik", kOwner, kVersion);
        settings.Load();
        ASSERT_EQ(1, settings.Get("FontSize", &length, value));
        EXPECT_STREQ("1111", value);
        // Set puts the new value at the end, so both old copies have to go. If "2222" stayed, it
        // would stand first and be the value again.
        EXPECT_EQ(1, settings.Set("FontSize", 4, "3333"));
        ASSERT_EQ(1, settings.Get("FontSize", &length, value));
        EXPECT_STREQ("3333", value);
    }  // saved here
    UserSettings settings(link_, 1, "Dravik", kOwner, kVersion);
    settings.Load();
    ASSERT_EQ(1, settings.Get("FontSize", &length, value));
    EXPECT_STREQ("3333", value);
    EXPECT_EQ(1, settings.GetCount());
}

TEST_F(UserSettingsTest, TheNameFollowsTheHostVersionAndFitsItsTwentyBytes)
{
    EXPECT_STREQ("Dravik0203",
                 UserSettings(link_, kRecordKindSchedule, "Dravik", kOwner, 0x00020003).GetName());
    // Twenty bytes hold 19 characters and the NUL. The version keeps its four digits and the
    // plug-in name is cut to 15 letters, so names that differ only after the fifteenth give the
    // same item name.
    EXPECT_STREQ("ABCDEFGHIJKLMNO0100",
                 UserSettings(link_, kRecordKindSchedule, "ABCDEFGHIJKLMNOPQRST", kOwner, kVersion)
                     .GetName());
}

}  // namespace
