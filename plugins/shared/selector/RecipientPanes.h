#pragma once
// The recipient selector's four panes stacked in the selector window: the favourites path and
// list, the organisation path and list. They show what the RecipientTreeModel lays out: each
// pane at its place with as many rows as it needs, the rows bound to their ids and names and
// pressed by their marks, each list's scroll bar where its rows do not fit. A scroll of either
// list lays its rows out again for the new position and marks them.

#include <windows.h>

#include <memory>

#include "plugins/shared/selector/QuelmPanes.h"
#include "plugins/shared/selector/RecipientTreeModel.h"

class OrgCommandSender;

class RecipientPanes {
public:
    // The panes ask the sender whether an entry is a section; the model is the selector's.
    RecipientPanes(HINSTANCE instance, OrgCommandSender& sender, RecipientTreeModel& model);
    ~RecipientPanes();
    RecipientPanes(const RecipientPanes&) = delete;
    RecipientPanes& operator=(const RecipientPanes&) = delete;

    // The four panes as children of the selector window; 1 when all were created.
    int Create(HWND selector);
    // Places the panes and their rows in the selector's client area. A list whose flag is set
    // starts from its top; the other keeps its position, moved up so that its last page stays
    // full.
    void Layout(int resetFavourites, int resetOrganisation);
    // Presses the rows of every pane by the model's marks.
    void Mark();
    void Repaint();

    QuelmCustomSectionWnd& FavouritesPath() { return *favouritesPath_; }
    QuelmCustomUserWnd& FavouritesList() { return *favouritesList_; }
    AddressSectionWnd& SectionPath() { return *sectionPath_; }
    AddressUserWnd& OrgList() { return *orgList_; }

private:
    void PlaceFavouritesList(const RecipientLayout& layout, int width, int height);
    void PlaceOrgList(const RecipientLayout& layout, int width, int height);
    // A list pane scrolled: its rows follow the new position.
    void OnScrolled(int favourites);
    RECT SelectorClient() const;

    HINSTANCE instance_;
    RecipientTreeModel& model_;
    HWND selector_ = nullptr;
    std::unique_ptr<QuelmCustomSectionWnd> favouritesPath_;
    std::unique_ptr<QuelmCustomUserWnd> favouritesList_;
    std::unique_ptr<AddressSectionWnd> sectionPath_;
    std::unique_ptr<AddressUserWnd> orgList_;
};
