/*
 * Draws the selector buttons' 3-D edges with one-pixel GDI lines and copies their bitmaps through
 * a temporary memory DC. Each drawing call selects its own objects, puts the old ones back and
 * deletes what it made, so the caller's DC keeps its selections and borrowed bitmaps survive.
 */
#include "host/orgselect/SelectorDrawing.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kGrey = RGB(128, 128, 128);

// Lines stop short of their end point, as LineTo does.
void Line(HDC dc, COLORREF colour, int x1, int y1, int x2, int y2)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    if (pen == nullptr) {
        return;
    }
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    // A pen cannot be deleted properly while it is selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

void DrawFrame3d(HDC dc, const RECT& rect, int sunken)
{
    // The right and bottom of a RECT lie just outside it: for 0 to 16 the last column is r - 1 =
    // 15.
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (sunken) {
        Line(dc, kBlack, l, t, r - 1, t);
        Line(dc, kBlack, l, t, l, b - 1);
        Line(dc, kGrey, l + 1, t + 1, r - 3, t + 1);
        Line(dc, kGrey, l + 1, t + 1, l + 1, b - 3);
        Line(dc, kWhite, l, b - 1, r - 1, b - 1);
        Line(dc, kWhite, r - 1, t, r - 1, b - 1);
        return;
    }
    Line(dc, kWhite, l, t, r - 1, t);
    Line(dc, kWhite, l, t, l, b - 1);
    Line(dc, kBlack, l, b - 1, r - 1, b - 1);
    Line(dc, kBlack, r - 1, t, r - 1, b - 1);
    Line(dc, kGrey, l + 1, b - 2, r - 2, b - 2);
    Line(dc, kGrey, r - 2, t + 1, r - 2, b - 2);
}

SIZE SelectorBitmapSize(HBITMAP bitmap)
{
    BITMAP info = {};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof(info), &info) == 0) {
        return SIZE{0, 0};
    }
    return SIZE{info.bmWidth, info.bmHeight};
}

void DrawSelectorBitmap(HDC dc, HINSTANCE instance, HBITMAP bitmap, int fallbackId, int x, int y,
                        int width, int height)
{
    // Stays null when the caller lent a bitmap, so the cleanup at the end deletes nothing but a
    // bitmap loaded here.
    HBITMAP loaded = nullptr;
    if (bitmap == nullptr) {
        loaded = LoadBitmapA(instance, MAKEINTRESOURCEA(fallbackId));
        bitmap = loaded;
    }
    if (bitmap == nullptr) {
        return;
    }
    HDC memory = CreateCompatibleDC(dc);
    if (memory != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    if (loaded != nullptr) {
        DeleteObject(loaded);
    }
}
