// The hover tip's text and the writer's name in it and in the change dialogs' title, with the
// names from the host's real organisation commands.
#include "plugins/schedule/model/HoverTip.h"
#include "plugins/schedule/model/WriterNames.h"

#include "host/data/OrgFixture.h"
#include "plugins/shared/orgselect/FakeOrganisation.h"
#include "foundation/LocalTime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class HoverTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PutOrganisation(files_);
        ASSERT_EQ(1, org_.Init("data", 1));
    }
    static int32_t At(int day, int hour, int minute)
    {
        return LocalTime::Make(2026, 12, day, hour, minute, 0);
    }
    OrgMemoryFiles files_;
    OrgData org_{files_};
    DispatchingSender sender_{org_};
    WriterNames names_{sender_};
};

TEST_F(HoverTipTest, TheWriterIsNamedWhenHeIsNotTheColumnsUser)
{
    EXPECT_EQ("", names_.TitleSuffix(10002, 10002));
    EXPECT_EQ(" 記入-佐藤花子", names_.TitleSuffix(10001, 10002));
    EXPECT_EQ(" 記入者 不明", names_.TitleSuffix(12345, 10002));
    EXPECT_EQ("\n", names_.TipLine(10002, 10002));
    EXPECT_EQ("記入 山田太郎\n", names_.TipLine(10000, 10002));
    EXPECT_EQ("?\n", names_.TipLine(12345, 10002));
}

TEST_F(HoverTipTest, TheTipShowsThePeriodTheWriterAndWhatTheViewerMaySee)
{
    AppointmentRecord record = {};
    record.start = At(14, 9, 0);
    record.end = At(14, 10, 30);
    std::strcpy(record.text, "定例会議");
    const std::string writer = names_.TipLine(10000, 10002);
    const char* pattern = "%Y/%m/%d";
    EXPECT_EQ("2026/12/14 09:00-2026/12/14 10:30\n記入 山田太郎\n定例会議",
              HoverTip::Text({&record, 0, 0, writer}, pattern, 0, 0));
    EXPECT_EQ("2026/12/14 09:00-2026/12/14 10:30\n\n定例会議",
              HoverTip::Text({&record, 0, 0, "\n"}, pattern, 0, 0));
    EXPECT_EQ("2026/12/14 10:30", HoverTip::DateTime(record.end, pattern, 0));

    // A result: its period (a running one until now), the writer, then the plan.
    record.resultStart = At(14, 9, 15);
    const std::string result = HoverTip::Text({&record, 1, 0, "?\n"}, pattern, 0, At(15, 8, 5));
    EXPECT_EQ("2026/12/14 09:15-2026/12/15 08:05\n?\n2026/12/14 09:00-2026/12/14 10:30\n定例会議",
              result);

    // A private text: its owner reads it behind the header, others read nothing.
    const char secret[9] = {0, '\t', 0, 0, 0x34, 0x12, 0, 0, 0};
    std::memcpy(record.text, secret, sizeof secret);
    std::strcpy(record.text + 8, "秘密");
    EXPECT_EQ("2026/12/14 09:00-2026/12/14 10:30\n\n秘密",
              HoverTip::Text({&record, 0, 1, "\n"}, pattern, 0, 0));
    EXPECT_EQ("2026/12/14 09:00-2026/12/14 10:30\n\n",
              HoverTip::Text({&record, 0, 0, "\n"}, pattern, 0, 0));

    // At most 120 bytes of the text; the era pattern writes 令和 years.
    std::memset(record.text, 'a', 128);
    record.text[128] = '\0';
    const std::string long_ = HoverTip::Text({&record, 0, 0, "\n"}, pattern, 0, 0);
    EXPECT_EQ(std::string(120, 'a'), long_.substr(long_.size() - 120));
    EXPECT_EQ('\n', long_[long_.size() - 121]);
    // A double-byte character across the 120th byte is left out whole.
    std::memcpy(record.text + 119, "会議", 4);
    const std::string cut = HoverTip::Text({&record, 0, 0, "\n"}, pattern, 0, 0);
    EXPECT_EQ(std::string(119, 'a'), cut.substr(cut.size() - 119));
    EXPECT_EQ('\n', cut[cut.size() - 120]);
    EXPECT_EQ(0u, HoverTip::Text({&record, 0, 0, "\n"}, "平成%y年%m月%d日", 1988, 0)
                      .find("令和08年12月14日 09:00-"));
}

}  // namespace
