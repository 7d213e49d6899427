#pragma once

#include <windows.h>

#include "plugins/activity/model/ActivityPrintLayout.h"
#include "plugins/shared/printsetup/PrintSetup.h"
#include "plugins/shared/printsetup/PrintSummary.h"

// The activity list's printer: the shared print set-up on the activity plug-in's registry key
// ("...\Mirrel\Printer") with Mirrel's dialogs (templates 135-137 and their controls), whose
// Prepare counts the rows and pages that the list's font on paper and the print area leave
// room for (ActivityPrintLayout). The print and settings dialogs hold the host's timers while
// they are open.
class ActivityPrintSetup : public PrintSetup {
public:
    // Keeps the module (for the dialogs), the activity window that owns them, the number of
    // rows to print and the lines a row has. 1 when a default printer with readable settings
    // exists, else 0.
    // fontHeight: the list's font height on the screen, at which its rows print.
    int Setup(HINSTANCE instance, HWND owner, int itemCount, int linesPerRow, int fontHeight);
    // 1 when printing can go on; else 0 with the error of PrintSummary and no pages.
    int Prepare() override;
    // Whether the last Prepare failed because the printer could no longer be reached.
    bool LostPrinter() const { return error_ == PrintSummary::kNoPrinterInfo; }

    const ActivityPrintLayout& Layout() const { return layout_; }

private:
    int lines_ = 1;
    ActivityPrintLayout layout_;
};
