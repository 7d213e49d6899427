// One activity as the clipboard carries it: the 804 bytes written from an item, a block read
// without trusting it, and the new activity a paste makes with the organisation's answers.
#include "plugins/activity/model/ActivityClipBlock.h"

#include "ActivityTestSupport.h"
#include "foundation/ByteOrder.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// 20 double-byte characters: 40 bytes.
std::string Wide(int characters)
{
    std::string text;
    for (int i = 0; i < characters; ++i) text += "営";
    return text;
}

ActivityItem::Values Sample()
{
    ActivityItem::Values values;
    values.completed = 1;
    values.important = 1;
    values.requester.user = 10003;
    values.requester.section = 102;
    values.worker.user = 10002;
    values.worker.section = 100;
    values.worker.SetNames("外部", "田中");
    values.workerFreeText = 1;
    values.start = 1700000000;
    values.end = -1;
    values.title = Wide(80);
    values.details = std::string(700, 'd');
    return values;
}

std::string Text(const std::vector<uint8_t>& block, size_t at, size_t size)
{
    const char* text = reinterpret_cast<const char*>(&block[at]);
    return std::string(text, strnlen(text, size));
}

TEST(ActivityClipBlock, TheBlockCarriesTheFieldsAtTheirPlaces)
{
    std::vector<uint8_t> block(ActivityClipBlock::kSize, 0xEE);
    ActivityClipBlock::Write(Sample(), block.data());
    EXPECT_EQ(1u, ByteOrder::ReadU16(&block[2]));
    EXPECT_EQ(1u, ByteOrder::ReadU16(&block[4]));
    EXPECT_EQ(10003, ByteOrder::ReadI32(&block[8]));
    EXPECT_EQ(10002, ByteOrder::ReadI32(&block[12]));
    EXPECT_EQ(0, ByteOrder::ReadI32(&block[16]));
    EXPECT_EQ("", Text(block, 20, 21));  // the requester was picked: no names
    EXPECT_EQ(1, ByteOrder::ReadI32(&block[64]));
    EXPECT_EQ("外部", Text(block, 68, 21));
    EXPECT_EQ("田中", Text(block, 89, 21));
    EXPECT_EQ(1700000000, ByteOrder::ReadI32(&block[112]));
    EXPECT_EQ(-1, ByteOrder::ReadI32(&block[116]));
    EXPECT_EQ(Wide(40), Text(block, 120, 81));  // 80 bytes of whole characters
    EXPECT_EQ(std::string(602, 'd'), Text(block, 201, 603));
    for (size_t at : {0u, 1u, 6u, 7u, 62u, 63u, 110u, 111u, 200u, 803u})
        EXPECT_EQ(0, block[at]) << at;

    ActivityClipBlock read;
    ASSERT_EQ(1, ActivityClipBlock::Read(block.data(), block.size(), &read));
    EXPECT_EQ(1, read.completed);
    EXPECT_EQ(10003, read.requester.user);
    EXPECT_STREQ("田中", read.worker.userName);
    EXPECT_EQ(Wide(40), read.title);
    EXPECT_EQ(std::string(602, 'd'), read.details);
}

// Plain text, short blocks, bad flags; and texts that fill their fields to the last byte.
TEST(ActivityClipBlock, ABlockIsReadWithoutTrust)
{
    std::vector<uint8_t> good(ActivityClipBlock::kSize, 0);
    ActivityClipBlock::Write(Sample(), good.data());
    ActivityClipBlock read;
    EXPECT_EQ(0, ActivityClipBlock::Read(good.data(), 803, &read));
    const char plain[] = "plain text";
    EXPECT_EQ(
        0, ActivityClipBlock::Read(reinterpret_cast<const uint8_t*>(plain), sizeof plain, &read));
    EXPECT_EQ(1, ActivityClipBlock::Read(good.data(), 900, &read));
    const struct {
        size_t at;
        int width;
    } flags[] = {{2, 2}, {4, 2}, {16, 4}, {64, 4}};
    for (const auto& flag : flags) {
        for (uint32_t value : {2u, 0xFFFFFFFFu}) {
            std::vector<uint8_t> bad = good;
            if (flag.width == 2)
                ByteOrder::Write16(&bad[flag.at], value);
            else
                ByteOrder::Write32(&bad[flag.at], value);
            EXPECT_EQ(0, ActivityClipBlock::Read(bad.data(), bad.size(), &read)) << flag.at;
        }
    }

    // 804 bytes without a zero byte but for the flags: every text ends inside its field.
    std::vector<uint8_t> full(ActivityClipBlock::kSize, 'x');
    for (size_t at : {2u, 4u, 16u, 64u}) ByteOrder::Write32(&full[at], 0);
    ByteOrder::Write16(&full[4], 0);
    ASSERT_EQ(1, ActivityClipBlock::Read(full.data(), full.size(), &read));
    EXPECT_EQ(std::string(20, 'x'), read.requester.sectionName);
    EXPECT_EQ(std::string(20, 'x'), read.worker.userName);
    EXPECT_EQ(std::string(80, 'x'), read.title);
    EXPECT_EQ(std::string(602, 'x'), read.details);
    // A double-byte character across byte 20 of a name, and across byte 80 of the title.
    std::memcpy(&full[41 + 19], "営", 2);
    std::memcpy(&full[120 + 79], "営", 2);
    ASSERT_EQ(1, ActivityClipBlock::Read(full.data(), full.size(), &read));
    EXPECT_EQ(std::string(19, 'x'), read.requester.userName);
    EXPECT_EQ(std::string(79, 'x'), read.title);
}

TEST(ActivityClipBlock, APasteTakesTheOrganisationsSectionsAndNamesButTheTypedOnes)
{
    TestOrganisation org;
    OrgQueryProxy proxy(org);
    std::vector<uint8_t> bytes(ActivityClipBlock::kSize, 0);
    ActivityClipBlock::Write(Sample(), bytes.data());
    ActivityClipBlock block;
    ASSERT_EQ(1, ActivityClipBlock::Read(bytes.data(), bytes.size(), &block));
    ActivityItem::Values values;
    ASSERT_EQ(1, block.ToValues(proxy, 10002, &values));
    EXPECT_EQ(ActivityItem::kNew, values.state);
    EXPECT_EQ(10002, values.updatedBy);
    EXPECT_EQ(102, values.requester.section);
    EXPECT_STREQ("第一課", values.requester.sectionName);
    EXPECT_STREQ("高橋次郎", values.requester.userName);
    EXPECT_EQ(100, values.worker.section);  // typed in: the ids are the organisation's
    EXPECT_STREQ("外部", values.worker.sectionName);
    EXPECT_STREQ("田中", values.worker.userName);
    EXPECT_EQ(1, values.workerFreeText);
    EXPECT_EQ(1, values.completed);
    EXPECT_EQ(Wide(40), values.title);

    // An unknown user, a deleted one: no paste.
    for (int32_t gone : {54321, 10005, 0, -1}) {
        ActivityClipBlock other = block;
        other.worker.user = gone;
        EXPECT_EQ(0, other.ToValues(proxy, 10002, &values)) << gone;
    }

    // Whom a paste is for: a party, or one who acts for a party; never both parties typed in.
    EXPECT_TRUE(block.PassesPartyCheck(10002, {}));
    EXPECT_TRUE(block.PassesPartyCheck(10003, {}));
    EXPECT_FALSE(block.PassesPartyCheck(10001, {}));
    EXPECT_TRUE(block.PassesPartyCheck(10001, {10003}));
    ActivityClipBlock typed = block;
    typed.requesterFreeText = typed.workerFreeText = 1;
    EXPECT_FALSE(typed.PassesPartyCheck(10002, {}));
}

}  // namespace
