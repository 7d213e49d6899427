#pragma once
// Resource ids of the organisation chart's windows (the panes, their rows and the section
// chooser), included by OrgChart.rc and by the code. OrgChart.rc is compiled into every module
// that links these windows (the organisation plug-in, and the tests' stand-in for it), so it
// keeps to its own ids: pictures 101 to 111 and the strings 1 to 19 and 60 to 68 that the
// windows show. Strings 12 and 20 to 59 and 67 are the plug-in's own (its commands and
// dialogs); the favourites items' names are FavouriteLists'.

#define ORGCHART_FIRST_PICTURE 101
#define ORGCHART_LAST_PICTURE 111

#define IDB_ORGCHART_ARROW 101       // a closed door: an arrow at rest
#define IDB_ORGCHART_ARROW_HELD 102  // an open door: an arrow held
#define IDI_ORGCHART 106             // the chooser's icon
#define IDB_ORGCHART_SECTION 108     // a section, also the shown one
#define IDB_ORGCHART_USER 111

// The favourites menu: "いつもの" + the list number + an ending.
#define IDS_ORGCHART_FAVOURITES 1
#define IDS_ORGCHART_REMOVE_FROM 2
#define IDS_ORGCHART_ADD_TO 3
#define IDS_ORGCHART_END_SECRETARY 4
#define IDS_ORGCHART_MAKE_SECRETARY 5
// The edit menu.
#define IDS_ORGCHART_ADD_SECTION 6
#define IDS_ORGCHART_CHANGE_SECTION 7
#define IDS_ORGCHART_DELETE_SECTION 8
#define IDS_ORGCHART_ADD_USER 9
#define IDS_ORGCHART_CHANGE_USER 10
#define IDS_ORGCHART_DELETE_USER 11
#define IDS_ORGCHART_SECTION_UP 13
#define IDS_ORGCHART_STRIP 14  // the strip's caption "いつもの"
#define IDS_ORGCHART_SECTION_DOWN 15
#define IDS_ORGCHART_COUNT_FAILED 16
#define IDS_ORGCHART_COUNT_FAILED_CAPTION 17
#define IDS_ORGCHART_USER_UP 18
#define IDS_ORGCHART_USER_DOWN 19
#define IDS_ORGCHART_SECTION_FIRST 60
#define IDS_ORGCHART_SECTION_LAST 61
#define IDS_ORGCHART_USER_FIRST 62
#define IDS_ORGCHART_USER_LAST 63
#define IDS_ORGCHART_TITLE 64  // "組織図", the chooser's caption
#define IDS_ORGCHART_DESELECT 65
#define IDS_ORGCHART_TOO_DEEP_TO_MOVE 66
#define IDS_ORGCHART_NOTICE 68  // "FERROWYN 通知"

#ifndef RC_INVOKED
static_assert(IDB_ORGCHART_ARROW >= ORGCHART_FIRST_PICTURE &&
                  IDB_ORGCHART_USER <= ORGCHART_LAST_PICTURE,
              "pictures within the chart's range");
#endif
