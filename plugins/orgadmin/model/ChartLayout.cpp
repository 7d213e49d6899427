/*
 * Computes pane rectangles, scroll states and row contents as plain values, without touching a
 * window. ChartLayout works from the client area and the entry counts alone: the room functions
 * give the height left for a pane, and that height feeds both the scroll state and the row
 * building. ChartRowLayout then turns entry ids into rows, asking the OrgLink for names, rights
 * and secretary marks. Favourites and user list share ListRows, while the strip and the path have
 * no scroll position and build a row for each entry.
 */
#include "plugins/orgadmin/model/ChartLayout.h"

#include <algorithm>
#include <string>

#include "plugins/orgadmin/model/OrgLink.h"

namespace {

const int kRow = ChartLayout::kRowHeight;
const int kArrow = ChartLayout::kArrowWidth;

// All the rows when they end above the bottom, else the whole rows that fit (none below it).
int FittingHeight(int y, int rows, int bottom)
{
    const int height = rows * kRow;
    // Rows that end exactly at the bottom fall through to the division and get the same height.
    // With y 40, bottom 95 and 3 rows, 60 does not fit, and 55 / 20 * 20 gives 40, two whole rows.
    // A y past the bottom gives 0 instead of a negative height.
    if (y + height < bottom) return height;
    return std::max(bottom - y, 0) / kRow * kRow;
}

}  // namespace

ChartPlaces ChartLayout::PlacePanes(const ChartArea& area, const ChartEntryCounts& counts)
{
    const int width = area.right - area.left;
    ChartPlaces places;
    int y = area.top;
    places.strip = {area.left, y, width, counts.strip * kRow, counts.strip};
    y += counts.strip * kRow;
    const int favourites = FittingHeight(y, counts.favourites, area.bottom);
    places.favourites = {area.left, y, width, favourites, counts.favourites};
    y += counts.favourites * kRow;
    places.path = {area.left, y, width, counts.path * kRow, counts.path};
    y += counts.path * kRow;
    const int users = FittingHeight(y, counts.users, area.bottom);
    // The button count follows the clipped height, not the entries, since ListRows never yields
    // more rows than fit in the room. A long user list therefore needs no more buttons than can be
    // seen.
    places.users = {area.left, y, width, users, users / kRow};
    return places;
}

int ChartLayout::FavouritesRoom(const ChartArea& area, const ChartEntryCounts& counts)
{
    return std::max(area.bottom - area.top - counts.strip * kRow, 0);
}

int ChartLayout::PathRoom(const ChartArea& area, const ChartEntryCounts& counts)
{
    // Leaves out the path's own rows, since this is the room the path itself starts in;
    // UserListRoom subtracts them as well.
    return std::max(area.bottom - area.top - (counts.strip + counts.favourites) * kRow, 0);
}

int ChartLayout::UserListRoom(const ChartArea& area, const ChartEntryCounts& counts)
{
    const int above = counts.strip + counts.favourites + counts.path;
    return std::max(area.bottom - area.top - above * kRow, 0);
}

ScrollState ChartLayout::RebuildScroll(int entries, int room)
{
    return ResizeScroll(entries, room, 0);
}

ScrollState ChartLayout::ResizeScroll(int entries, int room, int position)
{
    ScrollState state;
    // An empty list gives a maximum of -1, with the position held at 0 below.
    state.maximum = entries - 1;
    state.page = std::max(room, 0) / kRow;
    state.position = std::max(position, 0);
    // Pulls the position back when the page would run past the last entry. With 10 entries, a room
    // of 100 and position 7, the page is 5 and 10 < 12, so the position becomes 5. With 3 entries
    // the difference is negative and the position becomes 0.
    if (entries < state.page + state.position) {
        state.position = std::max(entries - state.page, 0);
    }
    return state;
}

RefString ChartRowLayout::ListText(int32_t id)
{
    RefString text = stripText_;
    // Turns the list id into its number from 1: id 32 gives 32 - 31 + 1 = 2.
    text += std::to_string(id - ORG_FIRST_FAVOURITES + 1).c_str();
    return text;
}

ChartPaneRows ChartRowLayout::Strip(const std::vector<int32_t>& entries, int width)
{
    ChartPaneRows pane;
    if (entries.empty()) return pane;
    pane.shown = 1;
    for (size_t i = 0; i < entries.size(); ++i) {
        ChartRow row;
        row.id = entries[i];
        row.y = kRow * static_cast<int>(i);
        row.arrowX = width - kArrow;
        // The first entry is the strip's own row and takes the bare caption without a number or an
        // arrow. The entries after it must be list ids, because ListText computes their number
        // from the id.
        if (i == 0) {
            row.name = stripText_;
            // The strip's row is marked open only while it stands alone; once a list row follows,
            // that row carries the mark.
            row.current = row.id == OrgLink::kStripOpen && entries.size() == 1 ? 1 : 0;
            row.buttonWidth = width;
        } else {
            row.name = ListText(row.id);
            row.current = 1;
            row.buttonWidth = width - kArrow;
            row.arrowShown = 1;
        }
        pane.rows.push_back(row);
    }
    return pane;
}

ChartPaneRows ChartRowLayout::Favourites(const std::vector<int32_t>& entries,
                                         const ScrollState& scroll, int width, int room)
{
    return ListRows(entries, scroll, width, room, true);
}

ChartPaneRows ChartRowLayout::UserList(const ScrollState& scroll, int width, int room)
{
    return ListRows(link_.UserList(), scroll, width, room, false);
}

ChartPaneRows ChartRowLayout::Path(int width, int room)
{
    ChartPaneRows pane;
    if (room <= 0) return pane;
    pane.shown = 1;
    OrgLink::RightsScope scope(link_);
    const std::vector<int32_t>& path = link_.Path();
    for (size_t i = 0; i < path.size(); ++i) {
        ChartRow row;
        row.id = path[i];
        row.name = link_.GetName(row.id);
        row.section = 1;
        row.rights = link_.GetSectionRights(row.id);
        row.y = kRow * static_cast<int>(i);
        // The last section of the path is the one being shown: it is marked open, has no arrow,
        // and its button takes the full width. The sections above it give up kArrow pixels for
        // theirs.
        row.current = i + 1 == path.size() ? 1 : 0;
        row.arrowShown = row.current ? 0 : 1;
        row.arrowX = width - kArrow;
        row.buttonWidth = row.current ? width : width - kArrow;
        pane.rows.push_back(row);
    }
    return pane;
}

// The favourites pane gives its list rows (31-33) their caption and an arrow; the user list
// gives arrows to sections.
ChartPaneRows ChartRowLayout::ListRows(const std::vector<int32_t>& entries,
                                       const ScrollState& scroll, int width, int room,
                                       bool favourites)
{
    ChartPaneRows pane;
    const int visible = room / kRow;
    // A room lower than one row leaves the pane hidden, with no rows and no scroll bar.
    if (visible <= 0) return pane;
    pane.shown = 1;
    const int count = static_cast<int>(entries.size());
    pane.scrollShown = visible < count ? 1 : 0;
    pane.scrollX = width - kArrow;
    pane.scrollHeight = visible * kRow;
    // The scroll bar takes the rightmost kArrow pixels, so arrows and buttons move left by that
    // much. While it shows, a row's arrow starts two kArrow widths from the right edge, and a row
    // without an arrow ends where the bar begins.
    const int inset = pane.scrollShown ? kArrow : 0;
    // Keeps the index inside the list for a position that no longer suits it. A position past the
    // end becomes count, and the loop then adds no rows.
    const int first = std::min(std::max(scroll.position, 0), count);
    OrgLink::RightsScope scope(link_);
    for (int r = 0; r < visible && first + r < count; ++r) {
        ChartRow row;
        row.id = entries[static_cast<size_t>(first + r)];
        row.y = kRow * r;
        // List ids are recognised first, so such a row is never marked as a section and never asks
        // for a name or rights; it keeps the default rights of 1.
        const bool list = favourites && OrgLink::IsListId(row.id);
        row.section = !list && OrgLink::IsSectionId(row.id) ? 1 : 0;
        if (list) {
            row.name = ListText(row.id);
        } else {
            row.name = link_.GetName(row.id);
            // Sections and users have separate rights queries. The secretary mark applies to users
            // alone, so a section gets 0 without asking.
            row.rights = row.section ? link_.GetSectionRights(row.id) : link_.GetPermission(row.id);
            row.secretary = row.section ? 0 : link_.IsLinkedTo(row.id);
        }
        row.arrowShown = favourites ? (list ? 1 : 0) : row.section;
        row.arrowX = width - kArrow - inset;
        row.buttonWidth = row.arrowShown ? row.arrowX : width - inset;
        pane.rows.push_back(row);
    }
    return pane;
}
