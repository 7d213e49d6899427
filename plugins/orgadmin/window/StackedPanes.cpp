/*
 * Fills, places and marks four child panes stacked in one chart window. A change of section, mode
 * or size first rebuilds the entries it affects; Place then takes the panes' places from the
 * client area and the entry counts and lays out the rows, and Mark sets the selected marks last.
 * The ids of the rows laid out go into shown_, which Mark reads, so marking before placing would
 * work on the old rows. The path and the user list live in the access object, the strip and the
 * favourites here. Create must succeed before a rebuild or relayout, which use the panes without a
 * test.
 */
#include "plugins/orgadmin/window/StackedPanes.h"

#include "plugins/orgadmin/model/OrgLink.h"
#include "plugins/orgadmin/window/OrgChartResources.h"
#include "foundation/ResourceText.h"

namespace Lunnet {

namespace {

// The first places of the panes, before the first rebuild moves them.
const int kFirstTops[4] = {0, 51, 101, 151};
// Heights, not bottom edges: the second pane starts as 51 to 131 and overlaps the third, which
// begins at 101, until Place moves them.
const int kFirstHeights[4] = {30, 80, 130, 180};

template <class Row>
std::vector<int32_t> IdsOf(const std::vector<Row>& rows)
{
    std::vector<int32_t> ids;
    for (const Row& row : rows) {
        ids.push_back(row.id);
    }
    return ids;
}

void Move(HWND pane, const PanePlace& place)
{
    MoveWindow(pane, place.x, place.y, place.width, place.height, TRUE);
}

}  // namespace

// layout_ is built from stripText_, so the text must stay declared before it: members are
// initialised in the order of their declaration.
StackedPanes::StackedPanes(HINSTANCE instance, OrgLink& link)
    : instance_(instance),
      link_(link),
      stripText_(LoadText(instance, IDS_ORGCHART_STRIP).c_str()),
      layout_(link, stripText_)
{
}

// The panes go before the window they stand in.
StackedPanes::~StackedPanes() = default;

int StackedPanes::Create(HWND chart)
{
    chart_ = chart;
    stripPane_ = std::make_unique<CustomSectionWnd>(instance_, link_);
    // The scroll callbacks hold this object's address, and the object owns the panes that call
    // them, so it must not move in memory while they live.
    favouritesPane_ =
        std::make_unique<CustomUserWnd>(instance_, link_, [this] { OnFavouritesScrolled(); });
    pathPane_ = std::make_unique<ChartSectionPane>(instance_, link_);
    userPane_ = std::make_unique<ChartUserPane>(instance_, link_, [this] { OnUsersScrolled(); });
    RECT client;
    GetClientRect(chart, &client);
    auto place = [&](int pane) {
        return RECT{0, kFirstTops[pane], client.right, kFirstTops[pane] + kFirstHeights[pane]};
    };
    // The first pane that fails ends the chain and the later ones get no window; the pane objects
    // stay owned here until the destructor.
    if (stripPane_->Create(chart, place(0)) == 0 || favouritesPane_->Create(chart, place(1)) == 0 ||
        pathPane_->Create(chart, place(2)) == 0 || userPane_->Create(chart, place(3)) == 0) {
        return 0;
    }
    // An edit flag not set yet (0) becomes 1, the normal mode; a flag already set is handed to the
    // new panes unchanged.
    SetEditFlag(link_.EditFlag() == 0 ? 1 : link_.EditFlag());
    return 1;
}

void StackedPanes::Rebuild(int32_t section, int mode)
{
    mode_ = mode;
    strip_ = OrgLink::BuildStrip(mode);
    favourites_ = link_.BuildFavouriteEntries(mode);
    // Both lists must be rebuilt before Place runs, because the panes' places come from the entry
    // counts and the rows from the lists themselves.
    link_.BuildPath(section);
    link_.BuildUserList(section);
    Place(1, 1);
    Mark();
}

void StackedPanes::RebuildFavourites()
{
    strip_ = OrgLink::BuildStrip(mode_);
    favourites_ = link_.BuildFavouriteEntries(mode_);
    Place(1, 0);
    Mark();
}

void StackedPanes::Reset()
{
    Place(1, 1);
    Mark();
}

void StackedPanes::Open(int32_t section, int keepScroll)
{
    link_.BuildPath(section);
    link_.BuildUserList(section);
    Place(0, keepScroll ? 0 : 1);
    Mark();
}

void StackedPanes::Relayout()
{
    Place(0, 0);
    Mark();
}

void StackedPanes::SetEditFlag(int flag)
{
    link_.SetEditFlag(flag);
    stripPane_->SetEditFlag(flag);
    favouritesPane_->SetEditFlag(flag);
    pathPane_->SetEditFlag(flag);
    userPane_->SetEditFlag(flag);
}

ChartArea StackedPanes::Area() const
{
    RECT client;
    GetClientRect(chart_, &client);
    return ChartArea{client.left, client.top, client.right, client.bottom};
}

ChartEntryCounts StackedPanes::Counts() const
{
    return ChartEntryCounts{static_cast<int>(strip_.size()), static_cast<int>(favourites_.size()),
                            static_cast<int>(link_.Path().size()),
                            static_cast<int>(link_.UserList().size())};
}

// Works from the top pane down. A pane is moved, gets the number of row buttons its place calls
// for, and then has its rows placed on those buttons, so the three steps keep this order. The
// strip and the path are hidden when the layout reports them as not shown. The two lists go
// through LayOutFavourites and LayOutUsers, which the scroll callbacks share.
void StackedPanes::Place(int resetFavourites, int resetUsers)
{
    const ChartArea area = Area();
    const ChartEntryCounts counts = Counts();
    const ChartPlaces places = ChartLayout::PlacePanes(area, counts);
    const int width = area.right - area.left;

    Move(stripPane_->GetHwnd(), places.strip);
    stripPane_->AddRows(places.strip.rowButtons);
    const ChartPaneRows strip = layout_.Strip(strip_, width);
    ShowWindow(stripPane_->GetHwnd(), strip.shown ? SW_SHOW : SW_HIDE);
    stripPane_->PlaceRows(strip.rows);
    shown_.strip = IdsOf(strip.rows);

    Move(favouritesPane_->GetHwnd(), places.favourites);
    favouritesPane_->AddRows(places.favourites.rowButtons);
    const int favouritesRoom = ChartLayout::FavouritesRoom(area, counts);
    // Without a reset the pane's present position goes into the new scroll state, so it has to be
    // read before LayOutFavourites overwrites that state.
    LayOutFavourites(resetFavourites
                         ? ChartLayout::RebuildScroll(counts.favourites, favouritesRoom)
                         : ChartLayout::ResizeScroll(counts.favourites, favouritesRoom,
                                                     favouritesPane_->Scroll().State().position));

    Move(pathPane_->GetHwnd(), places.path);
    pathPane_->AddRows(places.path.rowButtons);
    const ChartPaneRows path = layout_.Path(width, ChartLayout::PathRoom(area, counts));
    ShowWindow(pathPane_->GetHwnd(), path.shown ? SW_SHOW : SW_HIDE);
    pathPane_->PlaceRows(path.rows);
    shown_.path = IdsOf(path.rows);

    Move(userPane_->GetHwnd(), places.users);
    userPane_->AddRows(places.users.rowButtons);
    const int usersRoom = ChartLayout::UserListRoom(area, counts);
    LayOutUsers(resetUsers ? ChartLayout::RebuildScroll(counts.users, usersRoom)
                           : ChartLayout::ResizeScroll(counts.users, usersRoom,
                                                       userPane_->Scroll().State().position));
}

// The scroll bar and the rows are set from the same state, so the bar agrees with the first row
// shown. The width and room are worked out afresh because a scroll comes here without passing
// through Place.
void StackedPanes::LayOutFavourites(const ScrollState& scroll)
{
    favouritesPane_->Scroll().Set(scroll);
    const int width = Area().right - Area().left;
    const ChartPaneRows rows = layout_.Favourites(favourites_, scroll, width,
                                                  ChartLayout::FavouritesRoom(Area(), Counts()));
    favouritesPane_->PlaceList(rows);
    shown_.favourites = IdsOf(rows.rows);
}

void StackedPanes::LayOutUsers(const ScrollState& scroll)
{
    userPane_->Scroll().Set(scroll);
    const int width = Area().right - Area().left;
    const ChartPaneRows rows =
        layout_.UserList(scroll, width, ChartLayout::UserListRoom(Area(), Counts()));
    userPane_->PlaceList(rows);
    shown_.users = IdsOf(rows.rows);
}

void StackedPanes::OnFavouritesScrolled()
{
    LayOutFavourites(favouritesPane_->Scroll().State());
    Mark();
}

void StackedPanes::OnUsersScrolled()
{
    LayOutUsers(userPane_->Scroll().State());
    // A scroll moves the user list alone: the other panes keep their rows and marks. The pane
    // repaints its rows itself after the scroll.
    userPane_->SetMarks(link_.MarkSelection(shown_).users);
}

void StackedPanes::Mark()
{
    const ChartMarks marks = link_.MarkSelection(shown_);
    stripPane_->SetMarks(marks.strip);
    favouritesPane_->SetMarks(marks.favourites);
    pathPane_->SetMarks(marks.path);
    userPane_->SetMarks(marks.users);
    Repaint();
}

void StackedPanes::Repaint()
{
    stripPane_->InvalidateRows();
    favouritesPane_->InvalidateRows();
    pathPane_->InvalidateRows();
    userPane_->InvalidateRows();
}

}  // namespace Lunnet
