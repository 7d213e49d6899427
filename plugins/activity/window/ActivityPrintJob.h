#pragma once

#include <windows.h>

#include "plugins/activity/model/ListAppearance.h"
#include "plugins/activity/window/ActivityPrintSetup.h"

#include <vector>

class ActivityClock;
class ActivityCollection;
class ActivityItem;
class ActivityList;
class ColumnHeader;

// What the printed list is made of: the displayed rows, the header's visible columns and
// titles, the list's date format and lines per row.
struct ActivityPrintSources {
    const ActivityCollection& rows;
    const ColumnHeader& header;
    const ListAppearance& appearance;
    const ActivityList& list;
    const ActivityClock& clock;
};

// One print of the activity list on the default printer: the print dialog (template 136),
// then page after page with the header row, the rows in the screen's columns spread over the
// print area, and the grid of a full page; the abort dialog (template 135) counts the pages.
class ActivityPrintJob {
public:
    // None of the arguments is owned; owner is the activity window.
    ActivityPrintJob(HINSTANCE instance, HWND owner, const ActivityPrintSources& sources);
    ~ActivityPrintJob();

    ActivityPrintJob(const ActivityPrintJob&) = delete;
    ActivityPrintJob& operator=(const ActivityPrintJob&) = delete;

    // 1 when it printed or the user cancelled or stopped it; 0 after a printer notice
    // (PRN0002: no usable printer; PRN0001: no device context at print time, or a document
    // the printer did not take: its start, a page or its end refused).
    int Run();
    // The print-settings dialog alone (template 137); the PRN0002 notice without a printer.
    void RunSettings();

private:
    // Opens the printer for drawing and prints the document on it: 1 when the printer took it
    // (or it was stopped), 0 when not.
    int PrintDocument();
    // The pages in font, up to the last or a stop: 1, or 0 when there is no font or the printer
    // refused a page.
    int PrintPages(HDC dc, HFONT font);
    void PrintPage(HDC dc, int page);
    void PrintHeader(HDC dc);
    void PrintSortMark(HDC dc, int column, RECT* cell);
    void PrintRow(HDC dc, const ActivityItem& item, int top);
    void PrintCell(HDC dc, int column, const ActivityItem& item, RECT cell);
    void PrintDate(HDC dc, int64_t time, RECT cell);
    void PrintGrid(HDC dc);
    void Notice(UINT text);

    HINSTANCE instance_;
    HWND owner_;
    const ActivityPrintSources& sources_;
    ActivityPrintSetup setup_;
    ListAppearance dates_;  // the list's date format, its pattern cut to 31 bytes
    int lines_ = 1;
    PrintArea area_;
    ActivityPrintLayout layout_;
    std::vector<int> columns_;  // the visible columns' ids, in display order
    std::vector<int> widths_;   // and their widths on paper
    HICON check_ = nullptr;
};
