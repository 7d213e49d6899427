#pragma once

#include <windows.h>

// Draws text with DrawTextEx after expanding its TABs to tab stops (TabExpansion.h); the
// base of the plug-ins' painters, tips and print jobs.
class TabTextDrawer {
public:
    virtual ~TabTextDrawer() = default;

    // DrawTextEx's result for the first length bytes (-1: the whole text), TABs expanded.
    int Draw(HDC dc, const char* text, int length, RECT* rect, UINT format,
             DRAWTEXTPARAMS* params) const;
    // DrawTextExA with at most 30000 bytes.
    static int DrawRaw(HDC dc, const char* text, int length, RECT* rect, UINT format,
                       DRAWTEXTPARAMS* params);

    int tabWidth = 8;
    char fill = ' ';
};
