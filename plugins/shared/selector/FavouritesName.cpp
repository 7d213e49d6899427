/*
 * Chooses a string resource by row id and loads it from the given module; NameFavouritesRows
 * applies this to rows already placed.
 */
#include "plugins/shared/selector/FavouritesName.h"

#include "plugins/shared/selector/PaneResources.h"

RefString FavouritesName(HINSTANCE instance, int32_t id)
{
    int string = IDS_PANES_FAVOURITES_3;
    if (id == ORG_FAVOURITES_ROOT || id == -ORG_FAVOURITES_ROOT) {
        string = IDS_PANES_FAVOURITES;
    } else if (id == ORG_FIRST_FAVOURITES) {
        string = IDS_PANES_FAVOURITES_1;
    } else if (id == ORG_FIRST_FAVOURITES + 1) {
        string = IDS_PANES_FAVOURITES_2;
    }
    char name[256] = {};
    // A string that can't be loaded gives an empty name, not an error.
    if (LoadStringA(instance, static_cast<UINT>(string), name, sizeof name) <= 0) {
        name[0] = '\0';
    }
    return RefString(name);
}

void NameFavouritesRows(HINSTANCE instance, std::vector<RowPlacement>& rows)
{
    for (RowPlacement& row : rows) {
        // Only the root has a negative, closed form here; -31, say, keeps its name.
        if (row.id == -ORG_FAVOURITES_ROOT ||
            (row.id >= ORG_FAVOURITES_ROOT && row.id <= ORG_LAST_FAVOURITES)) {
            row.name = FavouritesName(instance, row.id);
        }
    }
}
