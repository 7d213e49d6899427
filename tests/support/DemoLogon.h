#pragma once

#include <windows.h>

#include "host/shell/VantorResources.h"

// The demo user whom the tests log on, offered by the logon dialog as the last user.
namespace DemoLogon {
const int kUserId = 10002;  // 佐々木美咲, 人事課 (110)
const char kPassword[] = "user02";
const int kPasswordEdit = IDC_VANTOR_PASSWORD;

// Logs the offered user on when the program's logon dialog comes.
inline int TypePassword(HWND dialog)
{
    SetDlgItemTextA(dialog, kPasswordEdit, kPassword);
    return IDOK;
}
}  // namespace DemoLogon
