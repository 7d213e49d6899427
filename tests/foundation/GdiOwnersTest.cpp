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

// A region handed to SetWindowRgn is the system's: the owner gives it up and deletes nothing.
TEST(GdiOwners, ReleaseGivesTheObjectUpUndeleted)
{
    HRGN given = nullptr;
    {
        GdiRegion region(CreateRectRgn(0, 0, 4, 4));
        given = region.Release();
        EXPECT_EQ(nullptr, region.Get());
    }
    EXPECT_TRUE(Alive(given));
    const GdiRegion taker(given);  // whom it went to deletes it
}

// A printer's DC is made once and deleted with its owner; one made again in its place deletes
// the first.
TEST(GdiOwners, AnOwnedDcIsDeletedWhenReplacedAndWhenItsScopeEnds)
{
    HDC first = nullptr;
    HDC second = nullptr;
    {
        OwnedDC dc(CreateCompatibleDC(nullptr));
        first = dc;
        dc.Reset(CreateCompatibleDC(nullptr));
        second = dc;
        EXPECT_EQ(0u, GetObjectType(first));
        EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(second));
    }
    EXPECT_EQ(0u, GetObjectType(second));
}

// A window's DC draws on that window, its client area or the whole of it with its frame; the
// screen's (null window) on none.
TEST(GdiOwners, AWindowDcIsTheDcOfItsWindow)
{
    const HWND window = CreateWindowExA(0, "STATIC", "dc", WS_POPUP | WS_BORDER, 0, 0, 40, 30,
                                        nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, window);
    {
        const WindowDC client(window);
        const WindowDC whole(window, WindowDC::kWholeWindow);
        for (HDC dc : {client.Get(), whole.Get()}) {
            ASSERT_NE(nullptr, dc);
            EXPECT_EQ(window, WindowFromDC(dc));
        }
        POINT clientOrigin = {};
        POINT wholeOrigin = {};
        GetDCOrgEx(client, &clientOrigin);
        GetDCOrgEx(whole, &wholeOrigin);
        EXPECT_EQ(wholeOrigin.x + 1, clientOrigin.x) << "the border lies outside the client area";
        const WindowDC screen(nullptr);
        ASSERT_NE(nullptr, screen.Get());
        EXPECT_GT(GetDeviceCaps(screen, LOGPIXELSY), 0);
    }
    DestroyWindow(window);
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

// Rows copying two pictures: each stays selected until the other is asked for, and once the
// source released it the DC holds its own bitmap again and the picture can be deleted.
TEST(GdiOwners, ABitmapSourceKeepsItsPictureSelectedUntilAnotherIsAskedFor)
{
    const WindowDC screen(nullptr);
    GdiBitmap first(CreateCompatibleBitmap(screen, 8, 8));
    const GdiBitmap second(CreateCompatibleBitmap(screen, 8, 8));
    HDC dc = nullptr;
    HGDIOBJ own = nullptr;
    {
        BitmapSource source(screen);
        EXPECT_EQ(nullptr, source.With(nullptr));
        dc = source.With(first);
        ASSERT_NE(nullptr, dc);
        EXPECT_EQ(first.Get(), GetCurrentObject(dc, OBJ_BITMAP));
        EXPECT_EQ(dc, source.With(first));
        EXPECT_EQ(dc, source.With(second));
        EXPECT_EQ(second.Get(), GetCurrentObject(dc, OBJ_BITMAP));
        EXPECT_EQ(dc, source.With(first));
        source.Release();
        own = GetCurrentObject(dc, OBJ_BITMAP);
        EXPECT_NE(first.Get(), own);
        EXPECT_NE(second.Get(), own);
        const HBITMAP released = first;
        first.Reset(CreateCompatibleBitmap(screen, 4, 4));
        EXPECT_FALSE(Alive(released));
        EXPECT_EQ(dc, source.With(first));
    }
    // The DC went with the source; the pictures stay their owners'.
    EXPECT_EQ(0u, GetObjectType(dc));
    EXPECT_TRUE(Alive(first));
    EXPECT_TRUE(Alive(second));
}

}  // namespace
