#include "plugins/activity/window/ActivityPrintJob.h"

#include "foundation/DrawLine.h"
#include "foundation/FittedLine.h"
#include "foundation/GdiOwners.h"
#include "foundation/MessageBoxSeam.h"
#include "plugins/activity/model/ActivityCollection.h"
#include "plugins/activity/model/HeaderColumns.h"
#include "plugins/activity/window/ActivityDialogFields.h"
#include "plugins/activity/window/ActivityList.h"
#include "plugins/activity/window/ColumnHeader.h"
#include "plugins/activity/window/MirrelResources.h"
#include "plugins/activity/window/RowDrawContext.h"
#include "plugins/shared/printsetup/PrintedIcon.h"
#include "foundation/ShiftJisCut.h"
#include "foundation/ResourceText.h"

#include <algorithm>
#include <string>

namespace {

const char kDocumentName[] = "PrintActivity";
// The date pattern a job keeps: at most 31 bytes of whole characters.
const size_t kPatternBytes = 32;
const UINT kTextFormat = DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK;
const UINT kLineFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
// The check icon's own size, at which it is drawn before it is stretched onto the page.
const int kIconSide = 32;
// The sort marks' size on the screen's header, at which they are drawn before they are
// stretched.
const int kSortIconSide = 16;
// A title wider than its cell prints smaller, down to half the list font's height.
const int kPrintFloorPercent = 50;

}  // namespace

ActivityPrintJob::ActivityPrintJob(HINSTANCE instance, HWND owner,
                                   const ActivityPrintSources& sources)
    : instance_(instance), owner_(owner), sources_(sources)
{
    char pattern[kPatternBytes] = {};
    ShiftJisCut::Copy(pattern, sizeof pattern, sources.appearance.DatePattern());
    dates_.SetDateFormat(sources.appearance.EraBase(), pattern);
    lines_ = sources.list.Lines();
    const HeaderColumns& columns = sources.header.Columns();
    for (int p = 0; p < columns.VisibleCount(); ++p) columns_.push_back(columns.ColumnAt(p));
}

ActivityPrintJob::~ActivityPrintJob() = default;

void ActivityPrintJob::Notice(UINT text)
{
    ShowMessageBox(owner_, LoadText(instance_, text).c_str(),
                   LoadText(instance_, IDS_MIRREL_PRINTER_CAPTION).c_str(), MB_OK | MB_ICONWARNING);
}

void ActivityPrintJob::RunSettings()
{
    if (setup_.Setup(instance_, owner_, sources_.rows.RowCount(), lines_,
                     sources_.appearance.FontHeight()) != 1) {
        Notice(IDS_MIRREL_PRINTER_MISSING);
        return;
    }
    setup_.RunSettingsDialog(owner_);
}

int ActivityPrintJob::Run()
{
    if (setup_.Setup(instance_, owner_, sources_.rows.RowCount(), lines_,
                     sources_.appearance.FontHeight()) != 1) {
        Notice(IDS_MIRREL_PRINTER_MISSING);
        return 0;
    }
    if (setup_.RunPrintDialog(owner_) != IDC_MIRREL_PRINT_RUN) return 1;
    // The pages are counted again for the paper and margins the dialog left; a printer gone
    // since the dialog is told, not passed over in silence.
    if (!setup_.Prepare()) {
        if (!setup_.LostPrinter()) return 1;
        Notice(IDS_MIRREL_PRINTER_GONE);
        return 0;
    }
    layout_ = setup_.Layout();
    area_ = setup_.GetPrintArea();
    const HeaderColumns& columns = sources_.header.Columns();
    std::vector<int> screen;
    for (int p = 0; p < columns.VisibleCount(); ++p) screen.push_back(columns.WidthAt(p));
    widths_ = PrintColumnWidths(area_.Width(), screen);
    // A printer that cannot be opened for drawing, or a document the printer did not take (a
    // page, its start or its end refused, as when the printer went away meanwhile), is told
    // as a printer missing at print time.
    const int printed = PrintDocument();
    if (!printed) Notice(IDS_MIRREL_PRINTER_GONE);
    return printed;
}

int ActivityPrintJob::PrintDocument()
{
    const OwnedDC dc(setup_.CreatePrinterDC());
    if (dc == nullptr) return 0;
    check_ = LoadIconA(instance_, MAKEINTRESOURCEA(IDI_MIRREL_CHECK));
    const GdiFont font(setup_.CreateListFont(dc));
    return setup_.PrintDocument(dc, instance_, owner_, kDocumentName,
                                [&](HDC printer) { return PrintPages(printer, font); });
}

int ActivityPrintJob::PrintPages(HDC dc, HFONT font)
{
    if (font == nullptr) return 0;
    const SelectedObject selected(dc, font);
    SetBkMode(dc, TRANSPARENT);
    // The abort dialog's messages are handled between pages: not every driver calls the
    // abort procedure, and a stop pressed there ends the job at the page it is on.
    int pagesPrinted = 1;
    for (int page = 1; pagesPrinted && page <= layout_.pageCount && !PrintSetup::PollAbort();
         ++page) {
        setup_.ShowPageProgress(page);
        if (StartPage(dc) <= 0) return 0;
        PrintPage(dc, page);
        if (EndPage(dc) <= 0) pagesPrinted = 0;
    }
    return pagesPrinted;
}

void ActivityPrintJob::PrintPage(HDC dc, int page)
{
    PrintHeader(dc);
    const int first = layout_.FirstRow(page);
    const int count = layout_.RowsOn(page);
    const int top = area_.top + layout_.headerHeight;
    for (int j = 0; j < count && first + j < sources_.rows.RowCount(); ++j)
        PrintRow(dc, *sources_.rows.RowAt(first + j), top + j * layout_.rowHeight);
    PrintGrid(dc);
}

// Grey across the area; in each cell the sort mark at the right, as the screen's header shows
// it, and the title centred when it fits, smaller where that makes it fit, else from its left,
// cut after its last whole character that fits.
void ActivityPrintJob::PrintHeader(HDC dc)
{
    RECT band = {area_.left, area_.top, area_.right, area_.top + layout_.headerHeight};
    FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    int x = area_.left;
    for (size_t p = 0; p < columns_.size(); ++p) {
        char title[256] = {};
        sources_.header.GetTitle(columns_[p], sizeof title, title);
        RECT cell = {x, band.top, x + widths_[p], band.bottom};
        PrintSortMark(dc, columns_[p], &cell);
        const FittedLine fitted(dc, title, -1, cell.right - cell.left, kPrintFloorPercent);
        DrawTextA(dc, title, fitted.WholeLength(), &cell,
                  kLineFormat | (fitted.Fits() ? DT_CENTER : DT_LEFT));
        x += widths_[p];
    }
}

// The sort mark of the column, a square as high as the text at the cell's right, which it
// takes from the title; nothing for a column without one or a cell too narrow for it.
void ActivityPrintJob::PrintSortMark(HDC dc, int column, RECT* cell)
{
    const HICON mark = sources_.header.SortIcon(sources_.header.Columns().SortOf(column));
    const int side = std::min(layout_.textHeight, static_cast<int>(cell->bottom - cell->top));
    const int margin = side / 4;
    if (mark == nullptr || side <= 0 || cell->right - cell->left < side + 2 * margin) return;
    PrintIconAsPicture(dc, mark, kSortIconSide, cell->right - margin - side,
                       cell->top + (cell->bottom - cell->top - side) / 2, side);
    cell->right -= side + 2 * margin;
}

void ActivityPrintJob::PrintRow(HDC dc, const ActivityItem& item, int top)
{
    RowDrawContext context;
    context.Begin(dc);
    const int bottom = top + layout_.rowHeight;
    if (item.Data().important && !item.IsCompleted()) {
        context.SelectBrush(RowDrawContext::kPaleYellow);
        PatBlt(dc, area_.left, top + 2, area_.Width(), layout_.rowHeight - 4, PATCOPY);
    }
    context.SetTextColourIndex(RowDrawContext::kBlack);
    int x = area_.left;
    for (size_t p = 0; p < columns_.size(); ++p) {
        PrintCell(dc, columns_[p], item, RECT{x + 2, top + 2, x + widths_[p] - 2, bottom - 2});
        x += widths_[p];
    }
}

void ActivityPrintJob::PrintCell(HDC dc, int column, const ActivityItem& item, RECT cell)
{
    const ActivityItem::Values& values = item.Data();
    const int width = cell.right - cell.left;
    const int height = cell.bottom - cell.top;
    if (width <= 0 || height <= 0) return;
    switch (column) {
    case HeaderColumns::kCheck: {
        if (!item.IsCompleted() || check_ == nullptr) return;
        const int side = std::min(width, height);
        PrintIconAsPicture(dc, check_, kIconSide, cell.left + (width - side) / 2,
                           cell.top + (height - side) / 2, side);
        return;
    }
    case HeaderColumns::kRequester:
    case HeaderColumns::kWorker: {
        const ActivityParty& party =
            column == HeaderColumns::kRequester ? values.requester : values.worker;
        const bool oneLine = lines_ < 2;
        const std::string text =
            std::string(party.sectionName) + (oneLine ? " " : "\r\n") + party.userName;
        DrawTextA(dc, text.c_str(), -1, &cell,
                  DT_NOPREFIX | DT_END_ELLIPSIS | (oneLine ? DT_SINGLELINE | DT_VCENTER : 0));
        return;
    }
    case HeaderColumns::kTitle: DrawTextA(dc, values.title.c_str(), -1, &cell, kTextFormat); return;
    case HeaderColumns::kDetails:
        DrawTextA(dc, values.details.c_str(), -1, &cell, kTextFormat);
        return;
    case HeaderColumns::kStart: PrintDate(dc, values.start, cell); return;
    default:
        if (values.end != -1) PrintDate(dc, values.end, cell);
        return;
    }
}

// One line, centred, smaller where that makes it fit; right-aligned when wider than the cell
// even so, as the screen shows it, so that its end stays on the page: the whole characters at
// its end that fit.
void ActivityPrintJob::PrintDate(HDC dc, int64_t time, RECT cell)
{
    char text[ListAppearance::kPatternSize] = {};
    if (dates_.FormatDate(sources_.clock, time, text, sizeof text) <= 0) return;
    const FittedLine fitted(dc, text, -1, cell.right - cell.left, kPrintFloorPercent);
    DrawTextA(dc, text + fitted.TailStart(), -1, &cell,
              kLineFormat | (fitted.Fits() ? DT_CENTER : DT_RIGHT));
}

// The whole page's grid, also below the last row of a last page.
void ActivityPrintJob::PrintGrid(HDC dc)
{
    const int bottom = layout_.TableBottom(area_.top);
    DrawLine(dc, area_.left, area_.top, area_.right, area_.top);
    for (int i = 0; i <= layout_.rowsPerPage; ++i) {
        const int y = area_.top + layout_.headerHeight + i * layout_.rowHeight;
        DrawLine(dc, area_.left, y, area_.right, y);
    }
    int x = area_.left;
    for (int width : widths_) {
        DrawLine(dc, x, area_.top, x, bottom);
        x += width;
    }
    DrawLine(dc, area_.right, area_.top, area_.right, bottom);
}
