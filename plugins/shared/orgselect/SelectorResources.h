#pragma once
// Resource ids of the program's organisation selector window, included by Selector.rc and by
// the code. Selector.rc is compiled into every module that links the selector window (the
// program, and the plug-ins that carry it), beside the module's own resources, so it keeps to
// its own ids: 160 to 169 for pictures and the string 300. A module's own .rc and any other
// library's keep out of them; the administration's resources (OrgSelectResources.h) have
// ranges of their own.

#define SELECTOR_FIRST_ID 160
#define SELECTOR_LAST_ID 169

#define IDI_ORGSELECT_ORGANISATION 164
#define IDB_ORGSELECT_USER 165
#define IDB_ORGSELECT_ARROW 166
#define IDB_ORGSELECT_ARROW_PRESSED 167
#define IDB_ORGSELECT_SECTION 168
#define IDB_ORGSELECT_CURRENT_SECTION 169

#define IDS_ORGSELECT_TITLE 300

#ifndef RC_INVOKED
#include "plugins/shared/orgselect/SelectorDrawing.h"

static_assert(IDI_ORGSELECT_ORGANISATION >= SELECTOR_FIRST_ID &&
                  IDB_ORGSELECT_CURRENT_SECTION <= SELECTOR_LAST_ID,
              "pictures within the selector's range");

// The pictures of the program's selector panes.
inline SelectorPictures ProgramSelectorPictures()
{
    SelectorPictures ids;
    ids.user = IDB_ORGSELECT_USER;
    ids.section = IDB_ORGSELECT_SECTION;
    ids.currentSection = IDB_ORGSELECT_CURRENT_SECTION;
    ids.arrow = IDB_ORGSELECT_ARROW;
    ids.arrowPressed = IDB_ORGSELECT_ARROW_PRESSED;
    return ids;
}
#endif
