#include "plugins/messages/window/ListPrinter.h"

#include "plugins/messages/view/MessageRows.h"

int ListPrinter::Init(HINSTANCE instance, HWND owner, const MessageRows* rows, int linesPerRow)
{
    SetModule(kMessages, instance, owner);
    SetTimerHost(owner != nullptr ? GetParent(owner) : nullptr);
    rows_ = rows;
    lines_ = linesPerRow;
    return CheckPrinter();
}

// The rows are measured with the printer's own default font.
int ListPrinter::Prepare()
{
    const HDC dc = CreatePrinterDC();
    if (dc == nullptr) {
        error_ = PrintSummary::kNoPrinterInfo;
        pageCount_ = 0;
        return 0;
    }
    ComputePrintArea(dc);
    TEXTMETRICA metrics = {};
    if (!GetTextMetricsA(dc, &metrics)) metrics.tmHeight = 0;
    DeleteDC(dc);
    const int count = rows_ != nullptr ? rows_->Count() : 0;
    pages_ = RowPages::Compute(metrics.tmHeight, lines_, kRowPadding, area_, count);
    textHeight_ = pages_.textHeight;
    headerHeight_ = pages_.headerHeight;
    rowHeight_ = pages_.rowHeight;
    itemCount_ = pages_.itemCount;
    rowsPerPage_ = pages_.rowsPerPage;
    pageCount_ = pages_.pageCount;
    error_ = pages_.error;
    return pages_.Printable() ? 1 : 0;
}
