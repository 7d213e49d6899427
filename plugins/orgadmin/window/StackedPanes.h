#pragma once
// The organisation chart's four panes stacked in its window from the top without gaps: the
// favourites strip, the favourites pane, the section path and the user list. A rebuild fills
// them for a section in a mode (20 the strip closed, 30 open, 31-33 a list open): the strip and
// favourites entries from the access object's favourites lists, the path from the root to the
// section and the section's users and child sections; each pane then gets its place and rows
// (ChartLayout, ChartRowLayout), the lists their scroll bars from the top, and the rows their
// selected marks. A relayout places everything again for the window's size with the lists kept
// and their scroll positions pulled back so that the last page stays full; a scroll of either
// list lays its rows out again and marks them.

#include <windows.h>

#include <memory>
#include <vector>

#include "foundation/RefString.h"
#include "plugins/orgadmin/model/ChartLayout.h"
#include "plugins/orgadmin/model/OrgLink.h"
#include "plugins/orgadmin/window/ChartPanes.h"

namespace Lunnet {

class StackedPanes {
public:
    // link: the chart's access object; the panes' pictures and texts come from instance.
    StackedPanes(HINSTANCE instance, OrgLink& link);
    ~StackedPanes();
    StackedPanes(const StackedPanes&) = delete;
    StackedPanes& operator=(const StackedPanes&) = delete;

    // The four panes as children of the chart window, at their first places; 1 when all were
    // made.
    int Create(HWND chart);
    void Rebuild(int32_t section, int mode);
    void Relayout();
    // The strip and the favourites pane rebuilt for the mode kept (the favourites pane from its
    // top), the other panes placed again with their lists kept.
    void RebuildFavourites();
    // Every pane laid out again with the lists kept, both lists from their tops: after the
    // rows' colours or marks changed.
    void Reset();
    // The path to the section and its user list rebuilt, the favourites kept; the user list
    // starts at its top, or keeps its position when keepScroll is set.
    void Open(int32_t section, int keepScroll);
    // 1 normal, 2 edit mode: kept by the access object and handed to every row.
    void SetEditFlag(int flag);
    // The rows' selected marks from the selection, and the rows repainted.
    void Mark();
    void Repaint();

    int Mode() const { return mode_; }
    const std::vector<int32_t>& StripEntries() const { return strip_; }
    const std::vector<int32_t>& FavouriteEntries() const { return favourites_; }

    CustomSectionWnd& Strip() { return *stripPane_; }
    CustomUserWnd& Favourites() { return *favouritesPane_; }
    ChartSectionPane& Path() { return *pathPane_; }
    ChartUserPane& UserList() { return *userPane_; }

private:
    ChartArea Area() const;
    ChartEntryCounts Counts() const;
    // Places the panes and lays out every pane's rows; a list whose flag is set starts at its
    // top, the other keeps its position.
    void Place(int resetFavourites, int resetUsers);
    void LayOutFavourites(const ScrollState& scroll);
    void LayOutUsers(const ScrollState& scroll);
    void OnFavouritesScrolled();
    void OnUsersScrolled();

    HINSTANCE instance_;
    OrgLink& link_;
    RefString stripText_;
    ChartRowLayout layout_;
    HWND chart_ = nullptr;
    int mode_ = 20;
    std::vector<int32_t> strip_;
    std::vector<int32_t> favourites_;
    // The ids of the rows each pane shows, in row order.
    ChartRowIds shown_;
    std::unique_ptr<CustomSectionWnd> stripPane_;
    std::unique_ptr<CustomUserWnd> favouritesPane_;
    std::unique_ptr<ChartSectionPane> pathPane_;
    std::unique_ptr<ChartUserPane> userPane_;
};

}  // namespace Lunnet
