#pragma once
// A row of the organisation chart's four panes (class "WndButton"): its picture, the entry's
// name in the colour of the viewer's rights and its 3-D frame, sunken while held or selected.
// In normal mode a left click (a press and a release over the row) sends WM_COMMAND (0, the
// row's ChartItem) to the chart, the row's grandparent; a user the viewer may not see takes no
// click. The right button opens the favourites menu; in edit mode either button opens the edit
// menu. A menu choice reaches the chart as WM_COMMAND (the choice, the row's ChartItem).

#include <windows.h>

#include "plugins/shared/orgselect/WndButton.h"
#include "plugins/orgadmin/model/ChartItem.h"
#include "plugins/orgadmin/window/LunnetWindow.h"

class OrgLink;
struct ChartMenu;

namespace Lunnet {

class OrgChartButton : public WndButtonOf<LunnetWindow, ChartItem> {
public:
    // link: the chart's access object, asked for the menus (not owned).
    OrgChartButton(HINSTANCE instance, OrgLink& link);

    int EditFlag() const { return editFlag_; }
    void SetEditFlag(int flag) { editFlag_ = flag; }

protected:
    LRESULT OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCaptureChanged(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMouseMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // Opens the menu at the point in the row's client area; its choice comes back as
    // WM_COMMAND to the row.
    void TrackMenu(HWND hwnd, const ChartMenu& menu, LPARAM point);

    OrgLink& link_;
    int editFlag_ = 1;
};

}  // namespace Lunnet
