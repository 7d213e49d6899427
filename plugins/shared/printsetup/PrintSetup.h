#pragma once

#include <windows.h>
#include <winspool.h>

#include "plugins/shared/printsetup/PrintGeometry.h"
#include "plugins/shared/printsetup/PrintSetupResources.h"
#include "plugins/shared/printsetup/PrintSummary.h"
#include "plugins/shared/printsetup/RowPages.h"

#include <functional>
#include <string>
#include <vector>

// The printer set-up and print-job service of the plug-ins that print: the default printer
// and its DEVMODE (paper and orientation), the margins, the settings kept per plug-in in the
// registry, the print, settings and abort dialogs, and the print area in printer pixels. A
// plug-in derives its printer from it and supplies Prepare.
//
// The paper and orientation chosen here live in the DEVMODE this object holds and reach the
// printer only through the device context made from it: the printer's own defaults, which
// every other program shares, are never written.
class PrintSetup {
public:
    enum Module { kSchedule = 1, kMessages = 2, kActivity = 3 };
    // The dialog templates in the module's resources; each plug-in may bring its own.
    struct Templates {
        int print = IDD_PRINTSETUP_PRINT, settings = IDD_PRINTSETUP_SETTINGS,
            abort = IDD_PRINTSETUP_ABORT;
    };
    // The controls the dialogs are read and written by: those of PrintSetupResources.h, or a
    // plug-in's own where its templates name others. The print dialog ends with the id of its
    // print button; the abort dialog's button is Cancel (2) in every template.
    struct Controls {
        int summary = IDC_PRINTSETUP_SUMMARY, print = IDC_PRINTSETUP_PRINT,
            settings = IDC_PRINTSETUP_SETTINGS;
        int paper = IDC_PRINTSETUP_PAPER, portrait = IDC_PRINTSETUP_PORTRAIT,
            landscape = IDC_PRINTSETUP_LANDSCAPE;
        int top = IDC_PRINTSETUP_TOP, bottom = IDC_PRINTSETUP_BOTTOM, left = IDC_PRINTSETUP_LEFT,
            right = IDC_PRINTSETUP_RIGHT;
        int printer = IDC_PRINTSETUP_PRINTER;
        int progress = IDC_PRINTSETUP_PROGRESS;
    };

    PrintSetup();
    virtual ~PrintSetup();
    PrintSetup(const PrintSetup&) = delete;
    PrintSetup& operator=(const PrintSetup&) = delete;

    // The one PrintSetup of the module that the dialogs work on, or null.
    static PrintSetup* Current();

    void SetModule(int moduleIndex, HINSTANCE instance, HWND owner);
    void SetTemplates(const Templates& templates) { templates_ = templates; }
    void SetControls(const Controls& controls) { controls_ = controls; }
    const Controls& GetControls() const { return controls_; }
    // The host's main window: its timers are held while a print or settings dialog is open,
    // so that no tick reaches the plug-in meanwhile (none: they are not held).
    void SetTimerHost(HWND host) { timerHost_ = host; }

    int ReadDefaultPrinter();
    // A device context of the default printer made with the held DEVMODE (read, with the
    // stored paper and orientation, when none is held); null when there is no printer.
    HDC CreatePrinterDC();
    int CheckPrinter();
    int LoadPrinterInfo();
    void FreePrinterInfo();
    bool HasPrinterInfo() const { return info_ != nullptr; }
    int EditPrinterProperties();
    void UpdatePaperName();

    int LoadPaperSettings();
    int LoadMargins();
    int SavePaperSettings();
    int SaveMargins();

    void ComputePrintArea(HDC printer);
    const PrintArea& GetPrintArea() const { return area_; }
    const PrintMargins& GetMargins() const { return margins_; }
    void SetMargins(const PrintMargins& margins) { margins_ = margins; }
    int GetItemCount() const { return itemCount_; }
    int GetPageCount() const { return pageCount_; }
    int GetRowsPerPage() const { return rowsPerPage_; }
    int GetTextHeight() const { return textHeight_; }
    int GetRowHeight() const { return rowHeight_; }
    int GetHeaderHeight() const { return headerHeight_; }
    // The held DEVMODE's orientation and paper size (0 when none is held).
    int GetOrientation() const;
    int GetPaperSize() const;
    void SetPaper(int paperSize, int orientation);
    // The paper sizes the printer offers (DC_PAPERS), in the driver's order.
    std::vector<int> SupportedPapers() const;

    // What is to be printed and the page count; non-zero when there is something to print.
    virtual int Prepare();

    // The print dialog: the print button's id or 2 (cancel); the settings dialog: 1 or 2.
    INT_PTR RunPrintDialog(HWND owner);
    INT_PTR RunSettingsDialog(HWND owner);
    std::string SummaryText();

    // Prints the document `name` under the abort dialog over owner, which is disabled
    // meanwhile and gets its input and focus back after: printPages prints the pages on the
    // printer and answers how many (0 when one failed). 1 when printed or stopped by the user;
    // 0 when the printer refused the document, a page failed or the printer refused its end,
    // as when it went away meanwhile.
    int PrintDocument(HDC printer, HINSTANCE instance, HWND owner, const char* name,
                      const std::function<int(HDC)>& printPages);
    void ShowPageProgress(int page);
    // Between two pages: handles the waiting messages as the abort procedure does (not every
    // driver calls it) and tells whether the user stopped the job in the abort dialog, where
    // a page loop ends.
    static bool PollAbort();

    // The list's font as the screen shows it (its height in screen pixels); CreateListFont
    // makes it at that size on the printer.
    void SetScreenFont(const LOGFONTA& font) { screenFont_ = font; }
    HFONT CreateListFont(HDC printer) const;

protected:
    // Prepare of a list of rows: the print area and the text height of the list's font
    // (CreateListFont) laid out as RowPages with the row padding, kept in *pages and in the
    // accessors' values; 1 when printing can go on, else 0 with the error and no pages.
    int PrepareRows(int linesPerRow, int rowPadding, int itemCount, RowPages* pages);

    int error_ = PrintSummary::kNone;
    int textHeight_ = 0;
    int itemCount_ = 0;
    int rowsPerPage_ = 0;
    PrintArea area_;
    int pageCount_ = 0;
    int rowHeight_ = 0;
    int headerHeight_ = 0;
    HINSTANCE instance_ = nullptr;
    HWND owner_ = nullptr;

private:
    const char* RegistryKeyName() const;
    DEVMODEA* DevMode() const;
    // Opening either dialog: the printer, the margins, the stored paper; 1 when read.
    int LoadAll();
    // A dialog of the set-up; the host's timers are held from the first one's opening to its
    // end, also while the settings dialog runs from the print dialog.
    INT_PTR RunDialog(int templateId, HWND owner, DLGPROC proc);
    void BeginAbortDialog(HDC printer, HINSTANCE instance, HWND owner);
    int EndAbortDialog();
    // Closes a document begun under the abort dialog: cancelled when the user stopped it, else
    // ended. 0 when a page failed (pagesPrinted 0) or the printer refused the document's end;
    // 1 otherwise.
    int FinishDocument(HDC printer, int pagesPrinted);

    BYTE* info_ = nullptr;     // PRINTER_INFO_2 and its DEVMODE in one block
    char paperName_[64] = "";  // the stored paper's name, for the summary
    PrintMargins margins_;     // the margins kept in the registry
    // The default printer's device and port names (the "device" profile entry).
    char device_[256] = "";
    char port_[256] = "";
    int module_ = kSchedule;    // the plug-in printing: its registry key (Module)
    Templates templates_;       // the plug-in's dialog templates
    Controls controls_;         // their controls' ids
    HWND timerHost_ = nullptr;  // the host whose timers the dialogs hold; null none
    int openDialogs_ = 0;       // the set-up's dialogs open, nested
    LOGFONTA screenFont_ = {};  // the list's font on the screen, scaled for the printer
};
