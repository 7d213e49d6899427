#pragma once
// Resource ids of the selector panes of the messages plug-in (also carried by the organisation
// plug-in), included by Panes.rc and by the code. Panes.rc is compiled into every module that
// links the panes, beside the module's own resources, so it keeps to its own ids: the bitmaps
// 2001 to 2009 and the strings 176 to 179. A module's own .rc and any other library's keep
// out of them.

#define PANES_FIRST_BITMAP 2001
#define PANES_LAST_BITMAP 2009
#define PANES_FIRST_STRING 176
#define PANES_LAST_STRING 179

#define IDB_PANES_ARROW 2001
#define IDB_PANES_ARROW_PRESSED 2002
#define IDB_PANES_SECTION 2005  // a section, a favourites list or an address book tab
#define IDB_PANES_USER 2007     // a user or an address book entry

// The favourites' names (FavouriteLists::NameString): the root, then the three lists.
#define IDS_PANES_FAVOURITES 176
#define IDS_PANES_FAVOURITES_1 177
#define IDS_PANES_FAVOURITES_2 178
#define IDS_PANES_FAVOURITES_3 179

#ifndef RC_INVOKED
static_assert(IDB_PANES_ARROW >= PANES_FIRST_BITMAP && IDB_PANES_USER <= PANES_LAST_BITMAP,
              "bitmaps within the panes' range");
static_assert(IDS_PANES_FAVOURITES >= PANES_FIRST_STRING &&
                  IDS_PANES_FAVOURITES_3 <= PANES_LAST_STRING,
              "strings within the panes' range");
#endif
