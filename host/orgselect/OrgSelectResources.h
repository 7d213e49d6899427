#pragma once
// Resource ids of the program's administration panel and its pick dialogs, included by
// OrgSelect.rc and by the code. They keep to their own ranges, apart from the selector
// window's (SelectorResources.h): 186 to 199 for the panel's picture and the pick dialogs, and
// 301 to 309 for strings. A module's own .rc and any other library's keep out of them.

#include "plugins/shared/orgselect/SelectorResources.h"

#define ORGSELECT_FIRST_STRING 301
#define ORGSELECT_LAST_STRING 309
#define ORGSELECT_FIRST_ADMIN_ID 186
#define ORGSELECT_LAST_ADMIN_ID 199

// The program's own icon, a resource of the program's .rc (host/shell/Vantor.rc) that the
// section picker shows as its class icon.
#define IDI_VANTOR 122

#define IDB_ORGSELECT_ADMIN_PANEL 188
#define IDD_ORGSELECT_PICK_SECTION 195
#define IDD_ORGSELECT_PICK_USER 196

// Controls of the pick dialogs.
#define IDC_PICK_BUTTON 1018
#define IDC_PICK_SECTION 1019
#define IDC_PICK_USER 1021

#define IDS_ORGSELECT_TOO_DEEP 301
#define IDS_ORGSELECT_NOTICE 302

#ifndef RC_INVOKED
static_assert(IDB_ORGSELECT_ADMIN_PANEL >= ORGSELECT_FIRST_ADMIN_ID &&
                  IDD_ORGSELECT_PICK_USER <= ORGSELECT_LAST_ADMIN_ID,
              "administration resources within the range");
static_assert(IDS_ORGSELECT_TOO_DEEP >= ORGSELECT_FIRST_STRING &&
                  IDS_ORGSELECT_NOTICE <= ORGSELECT_LAST_STRING,
              "strings within the range");
#endif
