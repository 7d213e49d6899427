#pragma once
// The panes of the organisation chart and of its section chooser: columns of 20-pixel rows,
// each a row button with a 16-pixel arrow button at its right, and for the list panes a scroll
// bar at the right edge (ListPaneOf). A pane passes its buttons' WM_COMMAND to its parent and
// does nothing on WM_SIZE and WM_CREATE but make its scroll bar. Pane, kind and class:
//   ChartSectionPane  the chart's section path   rows 1, arrows 2   "Lunnet_SectionWnd"
//   ChartUserPane     the chart's user list      rows 3, arrows 4   "Lunnet_UserWnd"
//   CustomSectionWnd  the favourites strip       rows 5, arrows 2   "Lunnet_CustomSectionWnd"
//   CustomUserWnd     the favourites pane        rows 6, arrows 4   "Lunnet_CustomUserWnd"
//   SectionWnd        the chooser's path         rows 1, arrows 2   "Lunnet_SectionWnd"
//   UserWnd           the chooser's sections     rows 3, arrows 4   "Lunnet_UserWnd"
// The chart's rows are OrgChartButtons with PaneButton arrows, each row y = 20 x rows and 16
// pixels narrower than the pane; the chooser's are WndButtons with ArrowButton arrows, its path
// rows one pixel lower after the first and its list rows 17 pixels narrower.

#include <windows.h>

#include <functional>
#include <memory>

#include "plugins/shared/orgselect/SelectorPane.h"
#include "plugins/orgadmin/model/ChartLayout.h"
#include "plugins/orgadmin/window/ChartButtons.h"
#include "plugins/orgadmin/window/LunnetWindow.h"
#include "plugins/orgadmin/window/OrgChartButton.h"

class OrgCommandSender;
class OrgLink;

// A chart row's entry, open mark, rights and secretary mark on its row button; its id, name
// and open mark on its arrow, whose click the chart reads them from.
void BindRow(ChartItem& button, ChartItem& arrow, const ChartRow& row);

namespace Lunnet {

// One line of the table above.
struct PaneKind {
    const char* className;
    int rowCommand;
    int arrowCommand;
    int pathRows;  // 1: rows placed as the chooser's path; 0: as a list with the inset below
    int inset;     // how much narrower than the pane a list row button is
};

template <class Row, class Arrow>
class LunnetPane : public SelectorPaneOf<LunnetWindow, Row, Arrow> {
public:
    using Base = SelectorPaneOf<LunnetWindow, Row, Arrow>;

    LunnetPane(const PaneKind& kind, HINSTANCE instance)
        : Base(instance, ChartPictures()), kind_(kind)
    {
    }

    // Registers the pane's class and creates it visible at place; 1 when created.
    int Create(HWND parent, const RECT& place)
    {
        return Base::Create(kind_.className, parent, place);
    }
    int AddRow() override
    {
        if (kind_.pathRows) {
            return this->AddPathRow(kind_.rowCommand, kind_.arrowCommand);
        }
        return this->AddListRow(kind_.inset, kind_.rowCommand, kind_.arrowCommand);
    }

protected:
    LRESULT OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        return SendMessageA(GetParent(hwnd), msg, wParam, lParam);
    }
    LRESULT OnSize(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    LRESULT OnCreate(HWND, UINT, WPARAM, LPARAM) override { return 0; }

private:
    const PaneKind& kind_;
};

// A pane of the chart: its rows ask the chart's access object for their menus and draw by the
// chart's mode.
class ChartPane : public LunnetPane<OrgChartButton, PaneButton> {
public:
    ChartPane(const PaneKind& kind, HINSTANCE instance, OrgLink& link);

    // 1 normal, 2 edit mode: handed to every row, and to the rows made later.
    void SetEditFlag(int flag);
    // The ids bound to the shown rows, in row order.
    std::vector<int32_t> ShownIds();

protected:
    std::unique_ptr<OrgChartButton> MakeRowButton() override;
    std::unique_ptr<PaneButton> MakeArrow() override;

private:
    OrgLink& link_;
    int editFlag_ = 1;
};

class ChartSectionPane : public ChartPane {
public:
    ChartSectionPane(HINSTANCE instance, OrgLink& link);
};

class ChartUserPane : public ListPaneOf<ChartPane> {
public:
    ChartUserPane(HINSTANCE instance, OrgLink& link, std::function<void()> onScrolled);
};

class CustomSectionWnd : public ChartPane {
public:
    CustomSectionWnd(HINSTANCE instance, OrgLink& link);
};

class CustomUserWnd : public ListPaneOf<ChartPane> {
public:
    CustomUserWnd(HINSTANCE instance, OrgLink& link, std::function<void()> onScrolled);
};

// A pane of the chooser: its rows ask the host whether their entry is a section.
class ChooserPane : public LunnetPane<WndButton, ArrowButton> {
public:
    ChooserPane(const PaneKind& kind, HINSTANCE instance, OrgCommandSender& sender);

protected:
    std::unique_ptr<WndButton> MakeRowButton() override;
    std::unique_ptr<ArrowButton> MakeArrow() override;

private:
    OrgCommandSender& sender_;
};

class SectionWnd : public ChooserPane {
public:
    SectionWnd(HINSTANCE instance, OrgCommandSender& sender);
};

class UserWnd : public ListPaneOf<ChooserPane> {
public:
    UserWnd(HINSTANCE instance, OrgCommandSender& sender, std::function<void()> onScrolled);
};

}  // namespace Lunnet
