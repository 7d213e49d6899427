#pragma once
// The names of the favourites rows, from the panes' strings: "いつもの" for the root row (30
// open or -30 closed), "いつもの１" to "いつもの３" for lists 31 to 33 (any other id: the
// third, as the selector always named it).

#include <windows.h>

#include <vector>

#include "foundation/RefString.h"
#include "plugins/shared/orgselect/OrgTreeModel.h"

RefString FavouritesName(HINSTANCE instance, int32_t id);
// Names the rows of favourites ids (the root and the lists); the others keep their names.
void NameFavouritesRows(HINSTANCE instance, std::vector<RowPlacement>& rows);
