#pragma once
// The two small dialogs in which the administrator names the section (dialog 195) or the user
// (dialog 196) that an administration operation applies to. Both end with 1 (OK, the picked id
// in *result) or 2 (Cancel, *result untouched); OK stays disabled until something was picked.

#include <windows.h>

namespace PickDialogs {

// The section comes from the popup picker; operation (VantorSectionPickerWnd::Operation): 0 create
// a section under the pick (which must leave room for one more level), 1 change or move it, 2
// delete it, 3 create a user in it.
INT_PTR PickSection(HWND parent, HWND mainWindow, HINSTANCE instance, int operation, int* result);
INT_PTR PickUser(HWND parent, HWND mainWindow, HINSTANCE instance, int* result);

}  // namespace PickDialogs
