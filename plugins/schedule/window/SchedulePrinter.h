#pragma once

#include <windows.h>

#include "plugins/schedule/model/PageRuler.h"
#include "plugins/schedule/model/PrintSheet.h"
#include "plugins/shared/printsetup/PrintSetup.h"

#include <string>
#include <vector>

// What a print job takes from the view when it is made.
struct SchedulePrintView {
    std::vector<PrintColumn> columns;  // the shown columns, first shown first
    int resultView = 0;
    int screenWidth = 0, screenHeight = 0;  // the main window's client size
    LOGFONTA boxFont = {};
    HWND host = nullptr;  // the host's main window, whose timers the print dialogs hold
    // The ruler: first shown time, scale and step; the era and the weekday names.
    TimeScale ruler;
    int eraBase = 0;
    std::string weekdays;
};

// The schedule's printer: counts what there is to print for the print dialog.
class SchedulePrinter : public PrintSetup {
public:
    SchedulePrinter(const SchedulePrintView& view, int mode) : view_(view), mode_(mode) {}
    // Stores instance and owner and takes module index 1; PrintSetup::CheckPrinter.
    int Init(HINSTANCE instance, HWND owner);
    int Prepare() override;
    // The text list's font for dc and the first line of each page (text mode).
    HFONT CreateTextFont(HDC dc) const;
    std::vector<int> TextPages(HDC dc, std::vector<TextListLine>* lines) const;

private:
    const SchedulePrintView& view_;
    int mode_;
};

// One print job: the printer check, the print dialog, the document and its pages.
class SchedulePrintJob {
public:
    enum Mode { kPicture = 0, kText = 1 };
    SchedulePrintJob(HINSTANCE instance, HWND owner, int mode, SchedulePrintView view);
    // 1 when the job ran or the user cancelled or stopped it, 0 after a printer notice (also
    // for a document the printer did not take).
    int Print(HWND mainWindow);

private:
    // Opens the printer for drawing and prints the document on it: 1 when the printer took it
    // (or it was stopped), 0 when not.
    int PrintDocument(HWND mainWindow, SchedulePrinter& printer);
    // 1 when every page was started and ended, 0 when the printer refused one.
    int PrintPicture(HDC dc, SchedulePrinter& printer);
    void PrintRuler(HDC dc, int width, int height, int header);
    int PrintText(HDC dc, SchedulePrinter& printer);
    void Notice(UINT textId, UINT captionId);

    HINSTANCE instance_;
    HWND owner_;
    int mode_;
    SchedulePrintView view_;
};
