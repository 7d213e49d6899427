#pragma once
// Resource ids of the organisation selector, included by OrgSelect.rc and by the code. The
// selector's .rc is compiled into every module that links the selector, beside the module's
// own resources, so the selector keeps to its own id range: 160 to 169 for pictures, 186 to 199
// for the administration panel's picture and the pick dialogs, and 300 to 309 for strings. A
// module's own .rc and any other library's keep out of it.

#define ORGSELECT_FIRST_ID 160
#define ORGSELECT_LAST_ID 169
#define ORGSELECT_FIRST_STRING 300
#define ORGSELECT_LAST_STRING 309
#define ORGSELECT_FIRST_ADMIN_ID 186
#define ORGSELECT_LAST_ADMIN_ID 199

#define IDI_ORGSELECT_ORGANISATION 164
#define IDB_ORGSELECT_USER 165
#define IDB_ORGSELECT_ARROW 166
#define IDB_ORGSELECT_ARROW_PRESSED 167
#define IDB_ORGSELECT_SECTION 168
#define IDB_ORGSELECT_CURRENT_SECTION 169

#define IDB_ORGSELECT_ADMIN_PANEL 188
#define IDD_ORGSELECT_PICK_SECTION 195
#define IDD_ORGSELECT_PICK_USER 196

// Controls of the pick dialogs.
#define IDC_PICK_BUTTON 1018
#define IDC_PICK_SECTION 1019
#define IDC_PICK_USER 1021

#define IDS_ORGSELECT_TITLE 300
#define IDS_ORGSELECT_TOO_DEEP 301
#define IDS_ORGSELECT_NOTICE 302

#ifndef RC_INVOKED
static_assert(IDI_ORGSELECT_ORGANISATION >= ORGSELECT_FIRST_ID &&
                  IDB_ORGSELECT_CURRENT_SECTION <= ORGSELECT_LAST_ID,
              "pictures within the selector's range");
static_assert(IDB_ORGSELECT_ADMIN_PANEL >= ORGSELECT_FIRST_ADMIN_ID &&
                  IDD_ORGSELECT_PICK_USER <= ORGSELECT_LAST_ADMIN_ID,
              "administration resources within the selector's range");
static_assert(IDS_ORGSELECT_TITLE >= ORGSELECT_FIRST_STRING &&
                  IDS_ORGSELECT_NOTICE <= ORGSELECT_LAST_STRING,
              "strings within the selector's range");
#endif
