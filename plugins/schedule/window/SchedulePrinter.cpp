/*
 * Prints the shown schedule columns either as a one-page picture or as a text list over several
 * pages. A job owns a copy of the view; its printer object refers to that copy, counts items and
 * pages for the print dialog, and supplies the print area and the list font. Control runs from the
 * printer check through the dialog and a second count to the document, whose callback draws the
 * pages in the job's mode. The print area must be computed on a printer DC before fonts, page
 * breaks or page geometry are taken from it. Picture printing maps screen positions onto the page,
 * while the list is measured and drawn with the same rules.
 */
#include "plugins/schedule/window/SchedulePrinter.h"

#include "foundation/DrawLine.h"
#include "foundation/GdiOwners.h"
#include "foundation/GdiSelection.h"
#include "foundation/MessageBoxSeam.h"
#include "plugins/schedule/window/DravikResources.h"
#include "plugins/schedule/window/PageBox.h"
#include "plugins/schedule/window/TimeRulerPainter.h"
#include "plugins/schedule/window/ScheduleStrings.h"
#include "plugins/shared/printsetup/PrintSetupResources.h"

#include <algorithm>
#include <utility>

namespace {

const char kDocumentName[] = "Ferrowyn スケジューラ";
// Shared by measuring and drawing, so that wrapped text takes the height that was counted for it.
// DT_NOPREFIX prints an ampersand as it is.
const UINT kTextFlags = DT_WORDBREAK | DT_NOPREFIX;

// The page's height of a screen y: screen heights are scaled over the window's height less
// the page buttons' strip.
int PageY(int y, int headerHeight, int pageHeight, int screenHeight)
{
    // With a header of 20, a page of 1020 and a screen height of 520, the span is 500 and y 250
    // lands at 21 + 1000 * 250 / 500 = 521. A y inside the bottom strip lands beyond the page, so
    // callers must cut the result to the page height.
    const int span = std::max(1, screenHeight - 20);
    return headerHeight + 1 +
           static_cast<int>(static_cast<long long>(pageHeight - headerHeight) *
                            std::max(0, std::min(y, screenHeight)) / span);
}

struct PageGeometry {
    int w, h, ruler, header;
};

PageGeometry GeometryOf(const PrintArea& area)
{
    // Starts from a fifteenth of the width and a thirtieth of the height, then shrinks the larger
    // part until the ruler is twice the header. A 4500 by 3000 area starts with 300 and 100, and
    // the ruler drops to 200.
    PageGeometry g = {area.Width(), area.Height(), area.Width() / 15, area.Height() / 30};
    if (2 * g.header < g.ruler)
        g.ruler = 2 * g.header;
    else
        g.header = g.ruler / 2;
    return g;
}

}  // namespace

int SchedulePrinter::Init(HINSTANCE instance, HWND owner)
{
    // Module and timer host are set before the check, whose result decides whether Print opens the
    // dialog at all.
    SetModule(kSchedule, instance, owner);
    SetTimerHost(view_.host);
    return CheckPrinter();
}

HFONT SchedulePrinter::CreateTextFont(HDC) const
{
    LOGFONTA font = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    const int width = std::max(1, view_.screenWidth);
    const int height = std::max(1, view_.screenHeight - 20);
    const int byWidth = font.lfHeight * area_.right / width;
    const int byHeight = font.lfHeight * area_.bottom / height;
    // Heights are negative when they mean character height, so the maximum is then the smaller
    // font. From -11, a 4000 by 6000 page and a 1000 by 600 screen span give -44 and -110, and -44
    // is taken. The caller owns the font returned below.
    font.lfHeight = std::max(byWidth, byHeight);
    font.lfCharSet = SHIFTJIS_CHARSET;
    return CreateFontIndirectA(&font);
}

std::vector<int> SchedulePrinter::TextPages(HDC dc, std::vector<TextListLine>* lines) const
{
    *lines = TextListLines(view_.columns, view_.resultView);
    std::vector<int> heights;
    for (const TextListLine& line : *lines) {
        SIZE times = {};
        // Measures in the font selected in dc, so the caller must select the list font first.
        GetTextExtentPoint32A(dc, line.times.c_str(), static_cast<int>(line.times.size()), &times);
        RECT box = {area_.left + times.cx, 0, area_.right, 0};
        // An empty text is measured as one blank, as PrintText draws it, so the line still has a
        // height.
        const char* text = line.text.empty() ? " " : line.text.c_str();
        heights.push_back(DrawTextA(dc, text, -1, &box, kTextFlags | DT_CALCRECT));
    }
    return PaginateLines(heights, area_.Height());
}

int SchedulePrinter::Prepare()
{
    const OwnedDC dc(CreatePrinterDC());
    if (dc == nullptr) {
        error_ = PrintSummary::kNoPrinterInfo;
        return 0;
    }
    ComputePrintArea(dc);
    itemCount_ = CountPrintItems(view_.columns, view_.resultView);
    rowsPerPage_ = 0;
    pageCount_ = 1;
    // A picture stays at one page. The list font is needed here because the page count depends on
    // how the texts wrap in it.
    if (mode_ == SchedulePrintJob::kText && itemCount_ > 0 && area_.HasRoom()) {
        const GdiSelection font(dc, CreateTextFont(dc));
        std::vector<TextListLine> lines;
        pageCount_ = static_cast<int>(TextPages(dc, &lines).size());
    }
    // Tested before the room on the page, so an empty schedule is reported as such even when the
    // area is too small as well.
    if (itemCount_ == 0) {
        error_ = PrintSummary::kNothingToPrint;
        pageCount_ = 0;
        return 0;
    }
    if (area_.HasRoom()) return 1;
    error_ = PrintSummary::kAreaTooSmall;
    pageCount_ = 0;
    return 0;
}

SchedulePrintJob::SchedulePrintJob(HINSTANCE instance, HWND owner, int mode, SchedulePrintView view)
    : instance_(instance), owner_(owner), mode_(mode), view_(std::move(view))
{
}

void SchedulePrintJob::Notice(UINT textId, UINT captionId)
{
    ShowMessageBox(owner_, LoadScheduleString(instance_, textId).c_str(),
                   LoadScheduleString(instance_, captionId).c_str(), MB_OK);
}

int SchedulePrintJob::Print(HWND mainWindow)
{
    SchedulePrinter printer(view_, mode_);
    if (!printer.Init(instance_, owner_)) {
        Notice(IDS_DRAVIK_PRINTER_MISSING, IDS_DRAVIK_PRINTER_CAPTION);
        return 0;
    }
    // Leaving the dialog in another way than by its print button counts as done: the result is 1
    // and no notice appears.
    if (printer.RunPrintDialog(mainWindow) != IDC_PRINTSETUP_PRINT) return 1;
    // The pages are counted again for the paper the dialog left.
    if (!printer.Prepare()) return 1;
    // A printer that cannot be opened for drawing, or a document the printer did not take (its
    // start, a page or its end refused, as when the printer went away meanwhile), is told as a
    // printer missing at print time.
    if (PrintDocument(mainWindow, printer)) return 1;
    Notice(IDS_DRAVIK_PRINTER_FAILED, IDS_DRAVIK_PRINTER_FAILED_CAPTION);
    return 0;
}

int SchedulePrintJob::PrintDocument(HWND mainWindow, SchedulePrinter& printer)
{
    const OwnedDC dc(printer.CreatePrinterDC());
    if (dc == nullptr) return 0;
    // The area is taken again from the DC that is drawn on, since the callback's fonts and page
    // breaks are worked out from it.
    printer.ComputePrintArea(dc);
    return printer.PrintDocument(dc, instance_, mainWindow, kDocumentName, [&](HDC page) {
        return mode_ == kText ? PrintText(page, printer) : PrintPicture(page, printer);
    });
}

// Every page of the list is printed; a list that runs past the first page goes on.
int SchedulePrintJob::PrintText(HDC dc, SchedulePrinter& printer)
{
    const GdiFont font(printer.CreateTextFont(dc));
    const SelectedObject selected(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const PrintArea& area = printer.GetPrintArea();
    std::vector<TextListLine> lines;
    const std::vector<int> starts = printer.TextPages(dc, &lines);
    // A flag, not a count: it turns 0 when a page cannot be started or ended, which also ends the
    // loop.
    int pagesPrinted = 1;
    for (size_t page = 0; pagesPrinted && page < starts.size(); ++page) {
        printer.ShowPageProgress(static_cast<int>(page) + 1);
        if (StartPage(dc) <= 0) {
            pagesPrinted = 0;
            break;
        }
        // Selected for each page, so the text does not depend on StartPage keeping the font.
        SelectObject(dc, font);
        const size_t end = page + 1 < starts.size() ? starts[page + 1] : lines.size();
        int y = area.top;
        for (size_t i = starts[page]; i < end; ++i) {
            const TextListLine& line = lines[i];
            SIZE times = {};
            GetTextExtentPoint32A(dc, line.times.c_str(), static_cast<int>(line.times.size()),
                                  &times);
            TextOutA(dc, area.left, y, line.times.c_str(), static_cast<int>(line.times.size()));
            RECT box = {area.left + times.cx, y, area.right, area.bottom};
            const char* text = line.text.empty() ? " " : line.text.c_str();
            // DrawTextA returns the height it used, which moves y to the next line.
            y += DrawTextA(dc, text, -1, &box, kTextFlags);
        }
        if (EndPage(dc) <= 0) pagesPrinted = 0;
    }
    return pagesPrinted;
}

int SchedulePrintJob::PrintPicture(HDC dc, SchedulePrinter& printer)
{
    const PrintArea& area = printer.GetPrintArea();
    const PageGeometry g = GeometryOf(area);
    const int count = static_cast<int>(view_.columns.size());
    // Leaves before StartPage, so no blank page comes out; the job still counts as done.
    if (count == 0 || view_.screenWidth <= 0 || view_.screenHeight <= 0) return 1;
    // The division drops a remainder: a width of 1000 with a ruler of 66 and 4 columns gives 233
    // each, leaving 2 pixels at the right.
    const int columnWidth = (g.w - g.ruler) / count;
    printer.ShowPageProgress(1);
    if (StartPage(dc) <= 0) return 0;
    // From here on, coordinates count from the print area's corner, not the DC's origin.
    SetViewportOrgEx(dc, area.left, area.top, nullptr);
    SetBkMode(dc, TRANSPARENT);

    LOGFONTA pageFont = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof pageFont, &pageFont);
    pageFont.lfHeight = -PageFontHeight(g.header, view_.ruler.pitch, g.h, view_.screenHeight);
    pageFont.lfCharSet = SHIFTJIS_CHARSET;
    GdiFont font(CreateFontIndirectA(&pageFont));
    const HGDIOBJ oldFont = SelectObject(dc, font);
    // A user name wider than its cell shrinks the page font for every column.
    for (const PrintColumn& column : view_.columns) {
        SIZE size = {};
        GetTextExtentPoint32A(dc, column.name.c_str(), static_cast<int>(column.name.size()), &size);
        if (size.cx <= columnWidth || size.cx == 0) continue;
        // A name 300 wide in a column of 200 takes the font from -30 to -20. Later names are
        // measured in the reduced font, so it can only shrink further.
        pageFont.lfHeight =
            static_cast<LONG>(static_cast<long long>(pageFont.lfHeight) * columnWidth / size.cx);
        // The old font goes back in first, because GDI cannot properly delete a font that is still
        // selected.
        SelectObject(dc, oldFont);
        font.Reset(CreateFontIndirectA(&pageFont));
        SelectObject(dc, font);
    }
    RECT page = {0, 0, g.w, g.h};
    FillRect(dc, &page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (view_.resultView) {
        // The results' strip: the right 2/5 of each column.
        const GdiBrush grey(CreateSolidBrush(RGB(240, 240, 240)));
        const int strip = columnWidth * 2 / 5;
        for (int k = 0; k < count; ++k) {
            const int x1 = g.ruler + (k + 1) * columnWidth;
            RECT results = {x1 - strip, g.header + 1, x1, g.h};
            FillRect(dc, &results, grey);
        }
    }
    PrintRuler(dc, g.ruler, g.h, g.header);

    // The box font is the screen's, scaled as the page font is to the screen's -15.
    LOGFONTA boxLog = view_.boxFont;
    // A box font of -12 with a page font of -30 becomes -12 * -30 / -15 = -24. A height of 0 asks
    // for a default size and cannot be scaled, so the page font's height is used.
    boxLog.lfHeight =
        boxLog.lfHeight == 0
            ? pageFont.lfHeight
            : static_cast<LONG>(static_cast<long long>(boxLog.lfHeight) * pageFont.lfHeight / -15);
    boxLog.lfCharSet = SHIFTJIS_CHARSET;
    for (int k = 0; k < count; ++k) {
        const PrintColumn& column = view_.columns[k];
        const int x0 = g.ruler + k * columnWidth;
        RECT cell = {x0 + 1, 0, x0 + columnWidth, g.header};
        SelectObject(dc, font);
        DrawTextA(dc, column.name.c_str(), -1, &cell,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_CENTER);
        for (const PrintBox& box : column.boxes) {
            if (box.isResult && !view_.resultView) continue;
            RECT r;
            r.top = std::max(g.header, PageY(box.screen.top, g.header, g.h, view_.screenHeight));
            r.bottom = std::min(g.h, PageY(box.screen.bottom, g.header, g.h, view_.screenHeight));
            const BoxSpan span = PageBoxSpan(box.screen, column.screen, x0, columnWidth);
            r.left = span.left;
            r.right = span.right;
            // Drops boxes outside the shown period: above it, top and bottom both map to just
            // under the header; below it, the cut bottom lies above the top.
            if (r.right <= r.left || r.bottom <= r.top) continue;
            DrawPageBox(dc, box, r, boxLog);
        }
    }
    SelectObject(dc, oldFont);

    // The frame and column lines come after the fills and boxes, so that these do not cover them.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    const int lines[][4] = {
        {0, 0, 0, g.h}, {g.ruler, 0, g.ruler, g.h},   {g.w - 1, 0, g.w - 1, g.h},
        {0, 0, g.w, 0}, {0, g.header, g.w, g.header}, {0, g.h - 1, g.w, g.h - 1}};
    for (const auto& line : lines) {
        DrawLine(dc, line[0], line[1], line[2], line[3]);
    }
    for (int x = g.ruler + columnWidth; x < g.w; x += columnWidth) {
        DrawLine(dc, x, 0, x, g.h);
    }
    SelectObject(dc, oldPen);
    return EndPage(dc) > 0 ? 1 : 0;
}

// The ruler column: the unit rows in its right half, the groups in its left half, labelled
// in the page font with the screen ruler's labels and day colours.
void SchedulePrintJob::PrintRuler(HDC dc, int width, int height, int header)
{
    PageRulerInput input;
    input.scale = view_.ruler;
    input.headerHeight = header;
    input.pageHeight = height;
    input.screenHeight = view_.screenHeight;
    input.eraBase = view_.eraBase;
    input.weekdays = view_.weekdays;
    const PageRulerLayout layout = LayOutPageRuler(input);
    const TimeRulerPainter painter(view_.weekdays, view_.host);
    const int half = width / 2;
    const GdiPen dotted(CreatePen(PS_DOT, 1, RGB(128, 128, 128)));
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    DrawLine(dc, half, header, half, height);
    for (const PageRulerCell& row : layout.units) {
        SelectObject(dc, row.solidTop ? GetStockObject(BLACK_PEN) : dotted.Get());
        DrawLine(dc, half, row.top, width, row.top);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DrawLine(dc, half, row.bottom, width, row.bottom);
        // A day value of 0 means no special day colour, and the label is black.
        const COLORREF colour = row.colourDay ? painter.DayColour(row.colourDay) : RGB(0, 0, 0);
        painter.Label(dc, row.label, {half, row.top, width, row.bottom}, colour);
    }
    for (const PageRulerCell& group : layout.groups) {
        DrawLine(dc, 0, group.bottom, half, group.bottom);
        const COLORREF colour = group.colourDay ? painter.DayColour(group.colourDay) : RGB(0, 0, 0);
        painter.Label(dc, group.label, {0, group.top, half, group.bottom}, colour);
    }
    // The dotted pen is deleted on return, so it must not stay selected. The text colour is then
    // reset, because PrintPicture draws the user names after the ruler's coloured labels.
    SelectObject(dc, oldPen);
    SetTextColor(dc, RGB(0, 0, 0));
}
