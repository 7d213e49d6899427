#pragma once

#include <windows.h>

#include "plugins/activity/model/ActivityItem.h"

#include <cstddef>
#include <string>

class ActivityClock;

// What the activity dialogs (edit and view) do alike with their fields.
namespace ActivityDialogFields {

// The bytes the item's title and details hold.
const size_t kTitleBytes = 80;
const size_t kDetailsBytes = 600;

// The dialog centred on the activity window, or on the desktop while the host is minimised.
void Centre(HWND dialog, HWND owner);
// The edits' limits in characters: names 20, title 80, details 600, dates 11.
void LimitTexts(HWND dialog);
// Title, details and the period: the start as a date (today for 0), the end likewise but
// empty for none.
void ShowTexts(HWND dialog, const ActivityItem& item, const ActivityClock& clock);
// The field's text cut to limit bytes on a character boundary: the edits count characters,
// the item's fields bytes.
std::string Read(HWND dialog, int id, size_t limit);

}  // namespace ActivityDialogFields
