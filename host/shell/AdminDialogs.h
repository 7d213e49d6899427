#pragma once
// The host's settings and administration dialogs, modal and owned by the main window: update
// check (133), date format (157), permissions (159) and the logged-on users of the data server
// (198). Each takes the application and answers as its dialog ends.

#include <windows.h>

class Application;

namespace AdminDialogs {

const UINT kUsersRefreshTimer = 100;
const UINT kUsersRefreshMs = 3000;
// Private to dialog 198: a step failed, the dialog ends and the program returns to normal use.
const UINT UM_USERS_DIALOG_FAILED = WM_USER + 50;

INT_PTR UpdateCheck(Application& application);
INT_PTR DateFormat(Application& application);
// 1 stored, 2 not stored, 0 cancelled.
INT_PTR Permissions(Application& application);
// 2 when it closed.
INT_PTR LoggedOnUsers(Application& application);

// Centres the dialog on the owner, inside the work area, and gives it the focus.
void CenterOverOwner(HWND owner, HWND dialog);

}  // namespace AdminDialogs
