// The printed page's boxes: a public box framed in black, a private one in its own colour and
// moved in, and labels centred in the box, after their leading line breaks, only where they fit.
#include "plugins/schedule/window/PageBox.h"

#include "foundation/GdiOwners.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

class PageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RECT all = {0, 0, 400, 200};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font_, &font_);
        font_.lfHeight = -20;
        font_.lfCharSet = SHIFTJIS_CHARSET;
    }
    // The bounds of the black pixels strictly inside r; empty when there are none.
    RECT InkInside(const RECT& r) const
    {
        RECT ink = {r.right, r.bottom, r.left, r.top};
        for (int y = r.top + 2; y < r.bottom - 1; ++y) {
            for (int x = r.left + 2; x < r.right - 1; ++x) {
                if (GetPixel(dc_, x, y) != kBlack) continue;
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
        }
        return ink;
    }

    const WindowDC screen_{nullptr};
    const MemoryDC dc_{screen_};
    const GdiBitmap bitmap_{CreateCompatibleBitmap(screen_, 400, 200)};
    const SelectedObject selected_{dc_, bitmap_};
    LOGFONTA font_ = {};
};

TEST_F(PageBoxTest, APublicBoxIsFramedInBlackAndItsLabelCentred)
{
    PrintBox box;
    box.colour = RGB(128, 255, 128);
    box.label = "\r\n\r\n会議";
    const RECT r = {10, 10, 210, 110};
    DrawPageBox(dc_, box, r, font_);
    EXPECT_EQ(GetPixel(dc_, 10, 60), kBlack);
    EXPECT_EQ(GetPixel(dc_, 210, 60), kBlack);  // widened by a pixel at the right
    EXPECT_EQ(GetPixel(dc_, 100, 30), box.colour);
    const RECT ink = InkInside(r);
    ASSERT_LT(ink.left, ink.right) << "no label";
    EXPECT_NEAR(ink.left - r.left, r.right + 1 - ink.right, 4);
    EXPECT_NEAR(ink.top - r.top, r.bottom + 1 - ink.bottom, 6);
}

TEST_F(PageBoxTest, APrivateBoxIsMovedInAndFramedInItsOwnColour)
{
    PrintBox box;
    box.isPrivate = 1;
    box.colour = RGB(255, 128, 255);
    box.label = "しーくれっとなの";
    const RECT r = {10, 10, 210, 110};
    DrawPageBox(dc_, box, r, font_);
    EXPECT_EQ(GetPixel(dc_, 10, 60), kWhite);
    EXPECT_EQ(GetPixel(dc_, 11, 60), box.colour);
    EXPECT_EQ(GetPixel(dc_, 209, 60), box.colour);
    EXPECT_EQ(GetPixel(dc_, 210, 60), kWhite);
    const RECT ink = InkInside(r);
    EXPECT_LT(ink.left, ink.right) << "no label";
}

TEST_F(PageBoxTest, ABoxNoWiderThanTwoCharactersHasNoLabel)
{
    PrintBox box;
    box.colour = RGB(255, 255, 0);
    box.label = "会議";
    const RECT r = {10, 10, 30, 110};
    DrawPageBox(dc_, box, r, font_);
    const RECT ink = InkInside(r);
    EXPECT_GE(ink.left, ink.right) << "a label in a narrow box";
}

}  // namespace
