#include <gtest/gtest.h>

#include "foundation/MessageBoxSeam.h"
#include "support/MessageBoxDriver.h"

namespace {

TEST(MessageBoxThroughSeam, RealBoxShowsJapaneseTextAndCaptionAndIsAnswered)
{
    // Japanese texts are only right under code page 932.
    ASSERT_EQ(932u, GetACP());
    MessageBoxDriver driver(IDNO);
    ASSERT_TRUE(driver.IsHooked());
    EXPECT_EQ(IDNO, ShowMessageBox(nullptr, "予定を削除しますか？", "FERROWYN 通知",
                                   MB_YESNO | MB_ICONQUESTION));
    driver.SetAnswer(IDOK);
    EXPECT_EQ(IDOK, ShowMessageBox(nullptr, "保存しました", "FERROWYN 確認", MB_OK));
    ASSERT_EQ(2u, driver.Boxes().size());
    EXPECT_EQ("FERROWYN 通知", driver.Boxes()[0].caption);
    EXPECT_EQ("予定を削除しますか？", driver.Boxes()[0].text);
    EXPECT_EQ("FERROWYN 確認", driver.Boxes()[1].caption);
    EXPECT_EQ("保存しました", driver.Boxes()[1].text);
}

}  // namespace
