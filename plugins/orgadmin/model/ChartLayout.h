#pragma once
// Where the organisation chart's four panes go and what their rows show. The panes stack from
// the top without gaps: the favourites strip, the favourites pane, the section path and the
// user list, each of 20-pixel rows; the favourites pane and the user list scroll when their
// rows do not fit. A pane's y counts every entry of the panes above it, so below a list that
// does not fit the other panes lie past the bottom and show nothing.

#include <cstdint>
#include <vector>

#include "foundation/RefString.h"
#include "plugins/shared/orgselect/OrgTreeModel.h"
#include "foundation/ListScroll.h"

class OrgLink;

// The chart window's client rectangle.
struct ChartArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The entries of each pane's list.
struct ChartEntryCounts {
    int strip = 0;
    int favourites = 0;
    int path = 0;
    int users = 0;
};

// A pane's place and the row buttons it must have at least.
struct PanePlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int rowButtons = 0;
};

struct ChartPlaces {
    PanePlace strip;
    PanePlace favourites;
    PanePlace path;
    PanePlace users;
};

// One row of a pane: RowPlacement's place, name and arrow, its open mark in `current`, and
// the colour of the viewer's rights and the secretary mark.
struct ChartRow : RowPlacement {
    int rights = 1;
    int secretary = 0;
};

// The rows a pane shows (its other row buttons are hidden) and its scroll bar, 16 pixels wide
// at scrollX from the pane's top.
using ChartPaneRows = PanePlacement<ChartRow>;

class ChartLayout {
public:
    static const int kRowHeight = OrgTreeModel::kRowHeight;
    static const int kArrowWidth = OrgTreeModel::kButtonWidth;

    static ChartPlaces PlacePanes(const ChartArea& area, const ChartEntryCounts& counts);
    // The room below the panes above the favourites pane and the user list, never below 0.
    static int FavouritesRoom(const ChartArea& area, const ChartEntryCounts& counts);
    static int PathRoom(const ChartArea& area, const ChartEntryCounts& counts);
    static int UserListRoom(const ChartArea& area, const ChartEntryCounts& counts);

    // A scrolling pane's bar: range 0 to entries - 1, a page of the whole rows of the room.
    // A rebuild starts at 0; a resize keeps the position, pulled back so that the last page
    // is full.
    static ScrollState RebuildScroll(int entries, int room);
    static ScrollState ResizeScroll(int entries, int room, int position);
};

// The rows of each pane, named and coloured through the organisation. stripText is the
// favourites' caption ("いつもの"); a list's rows add its number.
class ChartRowLayout {
public:
    ChartRowLayout(OrgLink& link, const RefString& stripText) : link_(link), stripText_(stripText)
    {
    }

    ChartPaneRows Strip(const std::vector<int32_t>& entries, int width);
    // The favourites pane's entries from the scroll position, in a room of that height.
    ChartPaneRows Favourites(const std::vector<int32_t>& entries, const ScrollState& scroll,
                             int width, int room);
    // The link's path and user list.
    ChartPaneRows Path(int width, int room);
    ChartPaneRows UserList(const ScrollState& scroll, int width, int room);

private:
    ChartPaneRows ListRows(const std::vector<int32_t>& entries, const ScrollState& scroll,
                           int width, int room, bool favourites);
    RefString ListText(int32_t id);

    OrgLink& link_;
    RefString stripText_;
};
