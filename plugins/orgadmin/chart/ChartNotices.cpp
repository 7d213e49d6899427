/*
 * Shows the chart's message boxes with texts loaded from the module's string table, and picks the
 * box that fits the outcome of an edit.
 */
#include "plugins/orgadmin/chart/ChartNotices.h"

#include "foundation/MessageBoxSeam.h"
#include "plugins/orgadmin/chart/ChartResources.h"
#include "plugins/orgadmin/model/ChartEdits.h"
#include "plugins/orgadmin/window/OrgChartResources.h"
#include "foundation/ResourceText.h"

namespace ChartNotices {

int Show(HWND owner, HINSTANCE module, int text, int caption, UINT flags)
{
    // The loaded strings are temporaries that live until the whole call ends, so their pointers
    // stay valid while the box is open.
    return ShowMessageBox(owner, LoadText(module, text).c_str(), LoadText(module, caption).c_str(),
                          flags);
}

int ShowWithIcon(HWND owner, HINSTANCE module, const std::string& text, int caption, UINT flags)
{
    return ShowIconMessageBox(owner, text.c_str(), LoadText(module, caption).c_str(), flags, module,
                              IDI_LUNNET_USER);
}

void ShowOutcome(HWND owner, HINSTANCE module, int outcome)
{
    if (outcome == ChartEdits::kNotSaved) {
        Show(owner, module, IDS_LUNNET_WRITE_FAILED, IDS_LUNNET_WRITE_FAILED_CAPTION, MB_ICONERROR);
    } else if (outcome != ChartEdits::kDone) {
        // Any outcome other than kDone and kNotSaved is reported as a refusal.
        Show(owner, module, IDS_LUNNET_REFUSED, IDS_ORGCHART_NOTICE, MB_ICONINFORMATION);
    }
}

}  // namespace ChartNotices
