#pragma once

#include <windows.h>

#include "foundation/ResourceText.h"

#include <string>

// Ids of the main program's string table (Vantor.rc).
namespace ShellString {

const UINT kPanesRight = 1;
const UINT kPanesLeft = 2;
const UINT kUpdateCheckSettings = 3;
const UINT kDateFormat = 4;
const UINT kNoticeCaption = 30;
const UINT kOrganisationInitFailed = 31;
const UINT kIntervalRange = 32;
const UINT kPermissionsRefused = 33;
const UINT kCleanUpDone = 36;
const UINT kCleanUpRefused = 38;
const UINT kLowMemory = 35;
const UINT kBatteryLow = 37;
const UINT kDemotedByAdministrator = 40;
const UINT kLogoffAllRefused = 48;
const UINT kForcedByAdministrator = 41;
const UINT kWrongPassword = 44;
const UINT kConnectionError = 45;
const UINT kChooseUser = 46;
const UINT kForcedEnd = 47;
const UINT kAdministratorBusy = 50;
const UINT kPasswordLength = 51;
const UINT kPasswordCharacters = 52;
const UINT kPasswordNotChanged = 53;
const UINT kDeletedUser = 54;
const UINT kUsersDialogRefused = 56;
const UINT kEndAfterCleanUp = 57;
const UINT kYearUnsupported = 58;
const UINT kYearLeftRange = 59;
const UINT kDataFolderMissing = 61;
const UINT kConfirmCaption = 80;
const UINT kCleanUpConfirm = 81;
const UINT kLogoffAllConfirm = 91;
const UINT kFirstDateName = 100;
const UINT kFirstDatePattern = 120;

// A message box with string textId (plus extra) and caption string 30, through the
// message-box seam. Returns the box's answer.
int ShowNotice(HINSTANCE instance, HWND owner, UINT textId, UINT flags, const char* extra = "");

}  // namespace ShellString
