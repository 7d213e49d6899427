/*
 * Maps a chart row's kind, id, rights and marks to its drawing and to its answer to a mouse press.
 * The functions keep no state, so the same item and mode give the same result. LookOf takes the
 * name's colour from RightsColour unless the row is a strip, path or list row, and PressOf relies
 * on HasMenu in edit mode.
 */
#include "plugins/orgadmin/model/ChartRowLook.h"

#include "foundation/protocol/OrgCommandBlock.h"

namespace {

bool IsUser(int32_t id)
{
    return id >= ORG_FIRST_USER && id <= ORG_LAST_USER;
}

bool IsList(int32_t id)
{
    return id >= ORG_FIRST_FAVOURITES && id <= ORG_LAST_FAVOURITES;
}

// The strip's own rows (20 closed, 30 open) and the three lists.
bool IsStripOrList(int32_t id)
{
    return id == 20 || id == ORG_FAVOURITES_ROOT || IsList(id);
}

}  // namespace

uint32_t ChartRowLook::RightsColour(const ChartItem& item)
{
    // The secretary mark is tested first, so a secretary with rights 0 gets kSecretaryHidden
    // rather than kHidden. A section with rights 0 that has no mark stays black, since the grey is
    // for users.
    if (item.secretary) return item.rights != 0 ? kSecretary : kSecretaryHidden;
    return IsUser(item.id) && item.rights == 0 ? kHidden : kBlack;
}

RowLook ChartRowLook::LookOf(const ChartItem& item, int editFlag)
{
    RowLook look;
    // An unbound row keeps the defaults: no picture, not bold, colour 0.
    if (item.id == -1) return look;
    const RowPicture openOrSection = item.current ? RowPicture::kOpenSection : RowPicture::kSection;
    // Ids below the users' are sections, the root and the favourites lists.
    const RowPicture byId = item.id < ORG_FIRST_USER ? RowPicture::kSection : RowPicture::kUser;
    switch (item.command) {
    case kFavouritesPathRowCommand:
        look.bold = 1;
        // Only the strip changes with the mode; the other kinds look the same in edit mode.
        look.colour = editFlag == kEditMode ? kHidden : kBlue;
        look.picture = openOrSection;
        return look;
    case kSectionRowCommand:
        look.bold = 1;
        look.colour = kBlue;
        look.picture = openOrSection;
        return look;
    case kFavouritesRowCommand:
        look.picture = byId;
        // The favourites pane mixes lists with entries. A list has no rights to show, so it
        // returns before RightsColour.
        if (IsList(item.id)) {
            look.bold = 1;
            look.colour = kBlue;
            return look;
        }
        look.colour = RightsColour(item);
        return look;
    default:
        look.picture = byId;
        look.colour = RightsColour(item);
        return look;
    }
}

RowPress ChartRowLook::PressOf(const ChartItem& item, int editFlag)
{
    if (item.id == -1) return RowPress::kNothing;
    // The mode comes before the rights, so a user with rights 0 still opens the edit menu in edit
    // mode while a press in normal mode does nothing.
    if (editFlag == kEditMode) return HasMenu(item) ? RowPress::kEditMenu : RowPress::kNothing;
    if (IsUser(item.id) && item.rights == 0) return RowPress::kNothing;
    return RowPress::kCapture;
}

int ChartRowLook::HasMenu(const ChartItem& item)
{
    return item.id != -1 && !IsStripOrList(item.id) ? 1 : 0;
}
