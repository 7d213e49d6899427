#pragma once
// The organisation chart's message boxes: texts and captions from its string table, through the
// message box seam.

#include <windows.h>

#include "foundation/ResourceText.h"

#include <string>

namespace ChartNotices {

// The box's answer (IDOK, IDCANCEL...).
int Show(HWND owner, HINSTANCE module, int text, int caption, UINT flags);
// The same with the chart's user icon.
int ShowWithIcon(HWND owner, HINSTANCE module, const std::string& text, int caption, UINT flags);
// What became of a change that was not done (ChartEdits): refused by the host, or made but not
// saved; nothing for one that was done.
void ShowOutcome(HWND owner, HINSTANCE module, int outcome);

}  // namespace ChartNotices
