#include <gtest/gtest.h>

#include "foundation/GdiOwners.h"

namespace {

// GetObjectType answers 0 for a handle that no longer names a GDI object.
bool Alive(HGDIOBJ object)
{
    return GetObjectType(object) != 0;
}

TEST(GdiOwners, EachOwnerDeletesWhatItHoldsWhenItsScopeEnds)
{
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HDC memory = nullptr;
    {
        const GdiPen ownedPen(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
        const GdiBrush ownedBrush(CreateSolidBrush(RGB(0, 0, 255)));
        const MemoryDC ownedDc(nullptr);
        pen = ownedPen;
        brush = ownedBrush;
        memory = ownedDc;
        ASSERT_TRUE(Alive(pen) && Alive(brush));
        ASSERT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(memory));
    }
    EXPECT_FALSE(Alive(pen));
    EXPECT_FALSE(Alive(brush));
    EXPECT_EQ(0u, GetObjectType(memory));
}

TEST(GdiOwners, ResetDeletesTheOldObjectAndKeepsTheNewOne)
{
    GdiBitmap bitmap(CreateBitmap(2, 2, 1, 1, nullptr));
    const HBITMAP first = bitmap;
    bitmap.Reset(CreateBitmap(4, 4, 1, 1, nullptr));
    EXPECT_FALSE(Alive(first));
    EXPECT_TRUE(Alive(bitmap));
    bitmap.Reset();
    EXPECT_EQ(nullptr, bitmap.Get());
}

// A bitmap drawn through a memory DC: the selection puts the DC's own bitmap back, so the
// picture's owner can delete it afterwards.
TEST(GdiOwners, SelectedObjectPutsTheFormerObjectBack)
{
    const MemoryDC dc(nullptr);
    const GdiBitmap picture(CreateBitmap(8, 8, 1, 1, nullptr));
    const HGDIOBJ before = GetCurrentObject(dc, OBJ_BITMAP);
    {
        const SelectedObject selected(dc, picture);
        EXPECT_EQ(picture.Get(), GetCurrentObject(dc, OBJ_BITMAP));
    }
    EXPECT_EQ(before, GetCurrentObject(dc, OBJ_BITMAP));
}

}  // namespace
