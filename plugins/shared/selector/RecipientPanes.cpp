/*
 * Carries the model's layout over to the four pane windows and binds their rows. Create comes
 * first, because it stores the selector's handle that every later size query needs. Layout then
 * takes the places from the model and, for each pane, moves it, gives it its rows, sets a list's
 * scroll bar and only then places the rows, since a list's rows depend on the bar's position.
 * Marks and painting are not part of Layout: Mark and Repaint are separate calls, while a scroll
 * places and marks through OnScrolled.
 */
#include "plugins/shared/selector/RecipientPanes.h"

#include "plugins/shared/selector/FavouritesName.h"

namespace {

// The FALSE keeps Windows from repainting, so whatever moved has to be invalidated afterwards.
void Move(SlotWindow& pane, const RecipientPane& place)
{
    MoveWindow(pane.GetHwnd(), place.x, place.y, place.width, place.height, FALSE);
}

// Reads the ids back from the buttons and not from the model, so the result has one id for each
// row the pane really has, and marks computed from it fit the rows by index.
template <class Pane>
std::vector<int32_t> BoundIds(Pane& pane)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < pane.RowCount(); ++i) {
        ids.push_back(pane.RowButton(i).Item().id);
    }
    return ids;
}

// The list's scroll bar from the top, or kept where it was with its last page full.
ScrollState ListState(ScrollPanel& bar, int reset, const ScrollState& fromTop, int count,
                      int paneHeight)
{
    return reset ? fromTop
                 : KeepLastPageFull(bar.State(), count, paneHeight, OrgTreeModel::kRowHeight);
}

}  // namespace

// Only the two list panes get a scroll callback, 1 for the favourites and 0 for the organisation.
// Both lambdas capture this, so the object must not change its address.
RecipientPanes::RecipientPanes(HINSTANCE instance, OrgCommandSender& sender,
                               RecipientTreeModel& model)
    : instance_(instance),
      model_(model),
      favouritesPath_(std::make_unique<QuelmCustomSectionWnd>(instance, sender)),
      favouritesList_(
          std::make_unique<QuelmCustomUserWnd>(instance, sender, [this] { OnScrolled(1); })),
      sectionPath_(std::make_unique<AddressSectionWnd>(instance, sender)),
      orgList_(std::make_unique<AddressUserWnd>(instance, sender, [this] { OnScrolled(0); }))
{
}

// The list panes go first: their scroll callbacks reach into this object.
RecipientPanes::~RecipientPanes()
{
    // Left to the members' reverse order of declaration, sectionPath_ would be destroyed between
    // the two lists.
    orgList_.reset();
    favouritesList_.reset();
}

RECT RecipientPanes::SelectorClient() const
{
    RECT client = {};
    GetClientRect(selector_, &client);
    return client;
}

// First places that the layout moves at once.
int RecipientPanes::Create(HWND selector)
{
    selector_ = selector;
    const RECT client = SelectorClient();
    const int width = client.right;
    // The chain stops at the first pane that fails, and the panes after it are then not created.
    return favouritesPath_->Create(selector, 0, 0, width, 50) == 1 &&
                   favouritesList_->Create(selector, 0, 100, width, 50) == 1 &&
                   sectionPath_->Create(selector, 0, 0, width, 50) == 1 &&
                   orgList_->Create(selector, 0, 101, width, client.bottom - 101) == 1
               ? 1
               : 0;
}

void RecipientPanes::Layout(int resetFavourites, int resetOrganisation)
{
    const RECT client = SelectorClient();
    const int width = client.right;
    const int height = client.bottom;
    const RecipientLayout layout = model_.LayoutPanes(width, height);

    Move(*favouritesPath_, layout.favouritesPath);
    favouritesPath_->AddRows(layout.favouritesPath.rows);
    std::vector<RowPlacement> path = model_.FavouritesPathRows(width);
    NameFavouritesRows(instance_, path);
    favouritesPath_->PlaceRows(path);

    Move(*favouritesList_, layout.favouritesList);
    favouritesList_->AddRows(layout.favouritesList.rows);
    // The model's state for position 0 is used only on a reset; otherwise the bar's own state is
    // kept and adjusted to the present row count and pane height.
    favouritesList_->Scroll().Set(ListState(
        favouritesList_->Scroll(), resetFavourites, model_.FavouritesScroll(layout, height, 0),
        static_cast<int>(model_.FavouritesRows().size()), layout.favouritesList.height));
    PlaceFavouritesList(layout, width, height);

    Move(*sectionPath_, layout.sectionPath);
    sectionPath_->AddRows(layout.sectionPath.rows);
    const UserPanePlacement sections = model_.SectionPathRows(width, height, layout);
    ShowWindow(sectionPath_->GetHwnd(), sections.shown ? SW_SHOW : SW_HIDE);
    sectionPath_->PlaceRows(sections.rows);

    Move(*orgList_, layout.orgList);
    orgList_->AddRows(layout.orgList.rows);
    orgList_->Scroll().Set(
        ListState(orgList_->Scroll(), resetOrganisation, model_.OrgScroll(layout, height, 0),
                  static_cast<int>(model_.Entries().size()), layout.orgList.height));
    PlaceOrgList(layout, width, height);
}

void RecipientPanes::PlaceFavouritesList(const RecipientLayout& layout, int width, int height)
{
    UserPanePlacement list =
        model_.FavouritesListRows(favouritesList_->Scroll().State(), width, height, layout);
    // The model lays favourites rows out without names, so they are named before the pane receives
    // them.
    NameFavouritesRows(instance_, list.rows);
    favouritesList_->PlaceList(list);
}

void RecipientPanes::PlaceOrgList(const RecipientLayout& layout, int width, int height)
{
    orgList_->PlaceList(model_.OrgListRows(orgList_->Scroll().State(), width, height, layout));
}

// Places only the scrolled list's rows again; no pane window moves. The rows may now stand for
// other ids, so the earlier marks no longer fit and Mark has to come last.
void RecipientPanes::OnScrolled(int favourites)
{
    const RECT client = SelectorClient();
    const RecipientLayout layout = model_.LayoutPanes(client.right, client.bottom);
    if (favourites) {
        PlaceFavouritesList(layout, client.right, client.bottom);
    } else {
        PlaceOrgList(layout, client.right, client.bottom);
    }
    Mark();
}

// Must run after the rows are bound: the ids come from the buttons, and marks taken before would
// belong to the former entries.
void RecipientPanes::Mark()
{
    RecipientRows rows;
    rows.favouritesPath = BoundIds(*favouritesPath_);
    rows.favouritesList = BoundIds(*favouritesList_);
    rows.sectionPath = BoundIds(*sectionPath_);
    rows.orgList = BoundIds(*orgList_);
    const RecipientMarks marks = model_.MarkRows(rows);
    favouritesPath_->SetMarks(marks.favouritesPath);
    favouritesList_->SetMarks(marks.favouritesList);
    sectionPath_->SetMarks(marks.sectionPath);
    orgList_->SetMarks(marks.orgList);
}

void RecipientPanes::Repaint()
{
    favouritesPath_->InvalidateRows();
    favouritesList_->Refresh();
    sectionPath_->InvalidateRows();
    orgList_->Refresh();
}
