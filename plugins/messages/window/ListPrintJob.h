#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "plugins/messages/view/ListPrintLayout.h"
#include "plugins/messages/view/TaggedText.h"
#include "plugins/messages/window/ListPrinter.h"
#include "plugins/shared/tabtext/TabTextDrawer.h"

class MessageRecord;
class MessageRows;
class NameCache;
class RowPainter;

// One print of the message list, in its current order and filter, on the default printer:
// the print dialog, then a page after page of a header row with the column titles and the
// sort mark over the rows as the screen shows them (dates, sender, answerer, texts), with a
// drawn ring or cross for the answer; the abort dialog counts the pages and can stop the job.
class ListPrintJob : public TabTextDrawer {
public:
    enum Result { kDone = 0, kPrinterFailed = 1, kNoPrinter = 2 };

    // owner: the message window (the dialogs' owner, enabled and focused again at the end);
    // painter: the dates as the list shows them; names: the acting answerers' names.
    ListPrintJob(HWND owner, HINSTANCE instance, const MessageRows& rows, int sortState,
                 const RowPainter& painter, NameCache& names, int linesPerRow);

    // kDone when printed, cancelled or stopped; kPrinterFailed when the printer could not be
    // opened for drawing or did not take the document (a page or its end failed); kNoPrinter
    // without a default printer with readable settings. weights: the list's four column widths.
    int Print(const int32_t weights[4]);
    // The print settings dialog alone: 1 (OK) or 2 (Cancel), or kNoPrinter.
    int EditSettings();

private:
    // The pages in the list font, up to the last or a stop: 1, or 0 when the font could not be
    // made or the printer refused a page.
    int PrintPages(HDC dc, const ListPrintLayout::Columns& columns);
    void PrintPage(HDC dc, int page, const ListPrintLayout::Columns& columns);
    void PrintHeader(HDC dc, const ListPrintLayout::Columns& columns, int top);
    int PrintRow(HDC dc, const ListPrintLayout::Columns& columns, const MessageRecord& record,
                 int top);
    void PrintMark(HDC dc, const ListPrintLayout::AnswerMark& mark);
    void Cell(HDC dc, const std::string& text, int left, int top, int right, int bottom,
              UINT format);
    std::string LoadText(UINT id, int size) const;

    HWND owner_;
    HINSTANCE instance_;
    const MessageRows& rows_;
    int sortState_;
    const RowPainter& painter_;
    NameCache& names_;
    int lines_;
    TagWords words_;
    ListPrinter printer_;
    // The geometry of the print dialog's last Prepare.
    PrintArea area_;
    RowPages pages_;
};
