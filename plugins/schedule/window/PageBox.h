#pragma once

#include <windows.h>

#include "plugins/schedule/model/PrintSheet.h"

#include <string>

// One appointment or result box of the printed picture page, at r in the page's pixels, with
// its label in font (the box font of the page).
void DrawPageBox(HDC dc, const PrintBox& box, RECT r, LOGFONTA font);
// The label alone, in font cut to the box's height.
void DrawPageBoxLabel(HDC dc, const std::string& label, const RECT& r, LOGFONTA font);
