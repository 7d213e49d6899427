/*
 * Supplies the picture ids the selector widgets draw with, and makes a pane arrow send command 0
 * on release, so the receiver must tell arrows from the item.
 */
#include "plugins/orgadmin/window/ChartButtons.h"

#include "plugins/orgadmin/window/OrgChartResources.h"

namespace Lunnet {

SelectorPictures ChartPictures()
{
    SelectorPictures ids;
    ids.user = IDB_ORGCHART_USER;
    ids.section = IDB_ORGCHART_SECTION;
    ids.currentSection = IDB_ORGCHART_SECTION;
    ids.arrow = IDB_ORGCHART_ARROW;
    ids.arrowPressed = IDB_ORGCHART_ARROW_HELD;
    return ids;
}

LRESULT PaneButton::OnLButtonUp(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    return ArrowButtonAction::Release(hwnd, Item(), lParam, 0);
}

}  // namespace Lunnet
