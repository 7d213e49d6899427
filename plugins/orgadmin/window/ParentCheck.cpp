/*
 * Asks the link whether the section may move and shows a notice if not; only an answer of exactly
 * 1 accepts.
 */
#include "plugins/orgadmin/window/ParentCheck.h"

#include "foundation/MessageBoxSeam.h"
#include "plugins/orgadmin/model/OrgLink.h"
#include "plugins/orgadmin/window/OrgChartResources.h"

int AcceptNewParent(HWND owner, HINSTANCE module, OrgLink& link, int32_t section, int32_t newParent)
{
    if (link.CanPlaceSection(section, newParent) == 1) {
        return 1;
    }
    // Both start empty, so a string that fails to load shows as blank.
    char text[256] = "";
    char caption[64] = "";
    LoadStringA(module, IDS_ORGCHART_TOO_DEEP_TO_MOVE, text, sizeof text);
    LoadStringA(module, IDS_ORGCHART_NOTICE, caption, sizeof caption);
    ShowMessageBox(owner, text, caption, MB_ICONINFORMATION);
    return 0;
}
