#pragma once

#include <windows.h>

#include "foundation/ResourceText.h"
#include "host/shell/VantorResources.h"

#include <string>

namespace ShellString {

// A message box with string textId (plus extra) and caption IDS_VANTOR_NOTICE_CAPTION, through the
// message-box seam. Returns the box's answer.
int ShowNotice(HINSTANCE instance, HWND owner, UINT textId, UINT flags, const char* extra = "");

}  // namespace ShellString
