#pragma once
// Resource ids of the organisation selector, included by OrgSelect.rc and by the code. The
// selector's .rc is compiled into every module that links the selector, beside the module's
// own resources, so the selector keeps to its own id range: 160 to 169 for pictures and
// 300 to 309 for strings. A module's own .rc and any other library's keep out of it.

#define ORGSELECT_FIRST_ID 160
#define ORGSELECT_LAST_ID 169
#define ORGSELECT_FIRST_STRING 300
#define ORGSELECT_LAST_STRING 309

#define IDI_ORGSELECT_ORGANISATION 164
#define IDB_ORGSELECT_USER 165
#define IDB_ORGSELECT_ARROW 166
#define IDB_ORGSELECT_ARROW_PRESSED 167
#define IDB_ORGSELECT_SECTION 168
#define IDB_ORGSELECT_CURRENT_SECTION 169

#define IDS_ORGSELECT_TITLE 300

#ifndef RC_INVOKED
static_assert(IDI_ORGSELECT_ORGANISATION >= ORGSELECT_FIRST_ID &&
                  IDB_ORGSELECT_CURRENT_SECTION <= ORGSELECT_LAST_ID,
              "pictures within the selector's range");
static_assert(IDS_ORGSELECT_TITLE >= ORGSELECT_FIRST_STRING &&
                  IDS_ORGSELECT_TITLE <= ORGSELECT_LAST_STRING,
              "strings within the selector's range");
#endif
