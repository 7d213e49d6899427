#pragma once
// The fixed sequences by which a selector window shows its two panes: the path pane sized to
// the path from the root and its rows laid out, the list pane below it sized to the rows that
// fit, its scroll bar set and its rows laid out, then the rows' pressed marks. One piece of code
// for the program's selector (Vantor_SelectUser) and the organisation chart's section chooser,
// whatever window-object variant their panes are built on.

#include <windows.h>

#include <algorithm>
#include <vector>

#include "foundation/GdiOwners.h"
#include "plugins/shared/orgselect/OrgTreeModel.h"

template <class SectionPane, class UserPane>
class SelectorPanesOf {
public:
    // window: the selector whose client area the panes share.
    SelectorPanesOf(HWND window, OrgTreeModel& model, SectionPane& sections, UserPane& users)
        : window_(window), model_(model), sections_(sections), users_(users)
    {
    }

    // Shows the section with the list from its top; marks is 0 when an arrow opened it.
    void ShowSection(int32_t section, int marks)
    {
        model_.BuildSectionPath(section);
        SizeSectionPane();
        LayOutSectionPane();
        model_.FillOrgList(section);
        SizeUserPane();
        users_.Scroll().Set(
            model_.ResetScroll(0, Client(window_).bottom, Client(sections_.GetHwnd()).bottom));
        LayOutUserPane();
        if (marks) {
            RefreshMarks();
        }
        InvalidateRows();
    }

    // Both panes placed again for the window's size, the list's position pulled back so that
    // its last page stays full.
    void Relayout()
    {
        SizeSectionPane();
        LayOutSectionPane();
        SizeUserPane();
        users_.Scroll().Set(
            model_.ClampScroll(users_.Scroll().State(), Client(users_.GetHwnd()).bottom));
        LayOutUserPane();
        RefreshMarks();
    }

    // The list's scroll position changed.
    void OnScrolled()
    {
        LayOutUserPane();
        RefreshMarks();
    }

    // Sets the pressed flags of the rows from the selection; a form that marks nothing (the
    // section pickers) leaves its rows as they are.
    void RefreshMarks()
    {
        const int userRows = std::min(users_.RowCount(), static_cast<int>(model_.Entries().size()));
        std::vector<int32_t> rowIds;
        for (int i = 0; i < userRows; ++i) {
            rowIds.push_back(users_.RowButton(i).Item().id);
        }
        const RowMarks marks = model_.ComputeMarks(rowIds);
        if (marks.sectionRows.empty()) {
            return;
        }
        sections_.SetMarks(marks.sectionRows);
        users_.SetMarks(marks.userRows);
    }

    void InvalidateRows()
    {
        sections_.InvalidateRows();
        users_.InvalidateRows();
    }

private:
    static RECT Client(HWND window)
    {
        RECT client = {};
        GetClientRect(window, &client);
        return client;
    }

    // Moves a pane without repainting it (its rows repaint themselves) and has the selector
    // repaint the part of its client area that the pane no longer covers: the rows drawn
    // there stayed on the screen otherwise, below a list that came shorter or higher.
    void MovePane(HWND pane, const RECT& place)
    {
        RECT before = {};
        GetWindowRect(pane, &before);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&before), 2);
        MoveWindow(pane, place.left, place.top, place.right - place.left, place.bottom - place.top,
                   FALSE);
        if (!IsWindowVisible(pane)) {
            return;
        }
        const GdiRegion uncovered(CreateRectRgnIndirect(&before));
        const GdiRegion covered(CreateRectRgnIndirect(&place));
        if (uncovered && covered &&
            CombineRgn(uncovered, uncovered, covered, RGN_DIFF) > NULLREGION) {
            InvalidateRgn(window_, uncovered, TRUE);
        }
    }

    void SizeSectionPane()
    {
        MovePane(sections_.GetHwnd(),
                 RECT{0, 0, Client(window_).right, model_.SectionPaneHeight()});
        sections_.AddRows(static_cast<int>(model_.Path().size()));
    }

    void LayOutSectionPane()
    {
        sections_.PlaceRows(model_.LayoutSectionRows(Client(sections_.GetHwnd()).right));
    }

    void SizeUserPane()
    {
        const RECT client = Client(window_);
        const int top = model_.SectionPaneHeight();
        MovePane(users_.GetHwnd(),
                 RECT{0, top, client.right, top + model_.UserPaneHeight(top, client.bottom)});
        users_.AddRows(Client(users_.GetHwnd()).bottom / OrgTreeModel::kRowHeight);
    }

    void LayOutUserPane()
    {
        const RECT client = Client(window_);
        RECT sections;
        GetWindowRect(sections_.GetHwnd(), &sections);
        users_.PlaceList(model_.LayoutUserRows(users_.Scroll().State(), client.right, client.bottom,
                                               sections.bottom - sections.top));
    }

    HWND window_;
    OrgTreeModel& model_;
    SectionPane& sections_;
    UserPane& users_;
};
