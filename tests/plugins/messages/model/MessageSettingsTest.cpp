// The messages plug-in's settings: the values the window keeps with their ranges, its texts,
// the mail dialog's part, and the item through the host's real data service on two PCs.
#include "plugins/messages/model/MessageSettings.h"

#include "foundation/DataRequest.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/usersettings/UserSettings.h"
#include "support/NoDataHost.h"
#include "support/ServiceDataSender.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const int32_t kUser = 10002;
const uint32_t kVersion = 0x00010000;  // 1.0

// Each test starts with an item that has no values set and works on it in memory, without Load or
// Save. The members must stay in this order: link_ takes noHost_, and settings_ is built from
// link_.
class MessageSettingsTest : public ::testing::Test {
protected:
    NoDataHost noHost_;
    DataServiceLink link_{noHost_};
    UserSettings settings_ = MessageSettings::Item(link_, kUser, kVersion);
};

TEST_F(MessageSettingsTest, ValuesAreReadIntoTheirRanges)
{
    auto stored = [this](const char* name, int32_t value) { settings_.Set(name, 4, &value); };
    MessageSettings values;
    values.Read(settings_, "了解しました", "できません");
    const MessageSettings defaults;
    EXPECT_EQ(defaults.rowHeight, values.rowHeight);
    EXPECT_EQ(10, values.reloadTime);
    EXPECT_EQ(8, values.displayDays);
    EXPECT_EQ(std::string("了解しました"), values.goodText);
    EXPECT_TRUE(values.organization.empty());

    // Each row stores a raw value and names the field it is read into. A value outside its range
    // moves to the nearest end, such as row height 1 to 2 and 9 to 6, while address book -4 passes
    // unchanged. A stored DisplayDays of 0 stays 0; the 8 above applies only when nothing is
    // stored.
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
    // The previous read gave 6, and the two bytes would make 5 as a little-endian number. Getting
    // 3 shows that Read sets the default again and keeps neither.
    values.Read(settings_, "", "");
    EXPECT_EQ(3, values.rowHeight);
}

TEST_F(MessageSettingsTest, TextsArePasswordInvertedAndAnswersCutToFifteenBytes)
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
    // The ~ operator works on int, so the cast brings the result back to one byte: p, 0x70, is
    // stored as 0x8F. The eight characters fill the buffer without a terminator, so it cannot be
    // compared as a string.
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
    // The cut also applies to a default passed to Read. The eighth character would end at byte 16,
    // so it is dropped whole instead of being split.
    read.Read(empty, "", "あいうえおかきくけ");
    EXPECT_EQ(std::string("あいうえおかき"), read.badText);
}

// The mail settings dialog's save: the mail values are the window's, the others stay as the
// item holds them, and a missing "Organization" is written empty.
TEST_F(MessageSettingsTest, TheMailPartLeavesTheOtherValuesAsStored)
{
    MessageSettings stored;
    stored.rowHeight = 5;
    stored.columnWidths[1] = 140;
    stored.Write(&settings_);
    // Write leaves the reload time out, so it is set by hand here to show that WriteMailPart
    // preserves it.
    int32_t reload = 60;
    settings_.Set("ReloadTime", 4, &reload);

    MessageSettings window;
    // This differs from the stored 5, so a row height written from the window would show up below.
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
    uint32_t size = 9;
    // A null buffer asks for the size only. A result of 1 with size 0 means present but empty,
    // unlike the 0 that Get returns for a missing value. The size starts at 9, so the 0 must come
    // from Get.
    EXPECT_EQ(1, settings_.Get("Organization", &size, nullptr));
    EXPECT_EQ(0u, size);
}

TEST(MessageSettingsItem, SavedOnOnePcIsLoadedOnTheOther)
{
    const char* folder = "settings_data";
    // A folder left by an earlier run could hold a saved item, and the first load on B would then
    // succeed.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    ServiceDataSender pcA(kUser, 1, folder);
    ServiceDataSender pcB(kUser, 2, folder);
    DataServiceLink linkA(pcA);
    DataServiceLink linkB(pcB);

    UserSettings onB = MessageSettings::Item(linkB, kUser, kVersion);
    EXPECT_STREQ("Quelm0100", onB.GetName());
    {
        // The window saves when it chooses: an item let go unsaved writes nothing.
        UserSettings unsaved = MessageSettings::Item(linkA, kUser, kVersion);
        unsaved.Load();
        MessageSettings().Write(&unsaved);
    }
    EXPECT_EQ(0, onB.Load());  // no item yet: the host refuses the read
    UserSettings onA = MessageSettings::Item(linkA, kUser, kVersion);
    MessageSettings values;
    values.sortState = 5;
    values.organization = {200};
    // Write changes only the item in memory; it takes Save to put it into the shared folder, where
    // B can load it.
    values.Write(&onA);
    EXPECT_EQ(1, onA.Save());

    // The refused load above does not spoil the item: the same onB loads once A has saved.
    EXPECT_EQ(1, onB.Load());
    MessageSettings read;
    read.Read(onB, "", "");
    EXPECT_EQ(5, read.sortState);
    EXPECT_EQ(std::vector<int32_t>{200}, read.organization);
}

}  // namespace
