/*
 * Fits the shared print set-up to the activity list by handing it the font, the dialog templates
 * and the control ids. Setup has to run before Prepare, which counts pages from the row count and
 * lines per row that Setup stored.
 */
#include "plugins/activity/window/ActivityPrintSetup.h"

#include "plugins/activity/window/MirrelResources.h"

int ActivityPrintSetup::Setup(HINSTANCE instance, HWND owner, int itemCount, int linesPerRow,
                              int fontHeight)
{
    LOGFONTA face = {};
    face.lfHeight = fontHeight;
    face.lfCharSet = SHIFTJIS_CHARSET;
    lstrcpynA(face.lfFaceName, "ＭＳ Ｐゴシック", LF_FACESIZE);
    SetScreenFont(face);
    SetModule(kActivity, instance, owner);
    Templates templates;
    templates.print = IDD_MIRREL_PRINT;
    templates.settings = IDD_MIRREL_PRINT_SETTINGS;
    templates.abort = IDD_MIRREL_PRINT_ABORT;
    SetTemplates(templates);
    Controls controls;
    controls.summary = IDC_MIRREL_PRINT_SUMMARY;
    controls.print = IDC_MIRREL_PRINT_RUN;
    controls.settings = IDC_MIRREL_PRINT_SETTINGS;
    controls.paper = IDC_MIRREL_PAPER;
    controls.portrait = IDC_MIRREL_PORTRAIT;
    controls.landscape = IDC_MIRREL_LANDSCAPE;
    controls.top = IDC_MIRREL_MARGIN_TOP;
    controls.bottom = IDC_MIRREL_MARGIN_BOTTOM;
    controls.left = IDC_MIRREL_MARGIN_LEFT;
    controls.right = IDC_MIRREL_MARGIN_RIGHT;
    controls.printer = IDC_MIRREL_PRINTER;
    controls.progress = IDC_MIRREL_PRINT_PROGRESS;
    SetControls(controls);
    // The activity window sits in the host's main window, whose timers a dialog holds.
    SetTimerHost(owner != nullptr ? GetParent(owner) : nullptr);
    // Stored before the printer is checked, so they are set even when this returns 0.
    itemCount_ = itemCount;
    lines_ = linesPerRow;
    return CheckPrinter();
}

// The rows' text is measured in the list's font scaled to the page (SetScreenFont).
int ActivityPrintSetup::Prepare()
{
    // PrepareRows fills layout_ through the pointer, so Layout() is to be read after this call and
    // again after each later one, as when the paper or margins have changed.
    return PrepareRows(lines_, ActivityPrintLayout::kRowPadding, itemCount_, &layout_);
}
