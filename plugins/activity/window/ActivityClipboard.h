#pragma once

#include <windows.h>

#include "plugins/activity/model/ActivityItem.h"

class ActivityClipBlock;

// One activity on the system clipboard, as ActivityClipBlock's 804 bytes under CF_TEXT.
namespace ActivityClipboard {

// Places the activity's block for owner, replacing what the clipboard held: 1, or 0 when
// nothing was placed (another program holds the clipboard).
int Copy(HWND owner, const ActivityItem::Values& values);
// The clipboard's block, read and checked (ActivityClipBlock::Read): 1, or 0 when the
// clipboard cannot be opened, holds no CF_TEXT block or one that is refused.
int Read(HWND owner, ActivityClipBlock* block);

}  // namespace ActivityClipboard
