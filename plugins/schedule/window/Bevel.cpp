/*
 * Fills four strips along the inside of the rectangle with stock brushes, which need no deletion.
 */
#include "plugins/schedule/window/Bevel.h"

void DrawBevel(HDC dc, const RECT& rect, bool pressed)
{
    const HBRUSH light = static_cast<HBRUSH>(GetStockObject(pressed ? BLACK_BRUSH : WHITE_BRUSH));
    const HBRUSH dark = static_cast<HBRUSH>(GetStockObject(pressed ? WHITE_BRUSH : BLACK_BRUSH));
    const RECT top = {rect.left, rect.top, rect.right, rect.top + 1};
    const RECT left = {rect.left, rect.top, rect.left + 1, rect.bottom};
    const RECT bottom = {rect.left, rect.bottom - 2, rect.right, rect.bottom};
    const RECT right = {rect.right - 2, rect.top, rect.right, rect.bottom};
    FillRect(dc, &top, light);
    FillRect(dc, &left, light);
    // The dark strips come after the light ones and overwrite them where they cross, so the upper
    // right and lower left corners are dark.
    FillRect(dc, &bottom, dark);
    FillRect(dc, &right, dark);
}
