/*
 * Runs one print of the message list from the dialog to the last page. Print() sets up printer_,
 * shows the dialog, copies the print area and page counts it leaves, and hands PrintPages() to
 * PrintDocument() as a callback; each page then draws a header and its rows, every row returning
 * the top of the next. The drawing methods read area_ and pages_, so they depend on Print() having
 * filled them. Text goes through Cell(), which fits single lines to their width. Drawing order
 * matters: a grey fill comes before the lines and text that lie on it.
 */
#include "plugins/messages/window/ListPrintJob.h"

#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/NameCache.h"
#include "foundation/FittedLine.h"
#include "foundation/DrawLine.h"
#include "foundation/GdiOwners.h"
#include "plugins/messages/view/MessageRows.h"
#include "plugins/messages/window/QuelmResources.h"
#include "plugins/messages/window/RowPainter.h"
#include "plugins/shared/printsetup/PrintSetupResources.h"
#include "plugins/shared/printsetup/PrintedIcon.h"

#include <algorithm>

namespace {

const char kDocumentName[] = "Ferrowyn メッセージ";
// DT_NOPREFIX keeps an & in a name or subject as a printed character instead of an underline mark.
const UINT kSingleLine = DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
const UINT kWrapped = DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX;
const UINT kTitle = DT_SINGLELINE | DT_CENTER | DT_NOPREFIX;
const UINT kTitleIds[4] = {IDS_QUELM_COLUMN_SEND_DATE, IDS_QUELM_COLUMN_SENDER,
                           IDS_QUELM_COLUMN_REPLY_DATE, IDS_QUELM_COLUMN_REPLIER};
const int kTitleSize = 16;
// A one-line cell prints smaller down to half the list font's height.
const int kLineFloorPercent = 50;
const int kDateSize = 64;

void FillGrey(HDC dc, int left, int top, int right, int bottom)
{
    const RECT rect = {left, top, right, bottom};
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
}

}  // namespace

ListPrintJob::ListPrintJob(HWND owner, HINSTANCE instance, const MessageRows& rows, int sortState,
                           const RowPainter& painter, NameCache& names, int linesPerRow)
    : owner_(owner),
      instance_(instance),
      rows_(rows),
      sortState_(sortState),
      painter_(painter),
      names_(names),
      lines_(linesPerRow)
{
    words_.urgent = LoadText(IDS_QUELM_TAG_URGENT, kTitleSize);
    words_.secret = LoadText(IDS_QUELM_TAG_SECRET, kTitleSize);
}

std::string ListPrintJob::LoadText(UINT id, int size) const
{
    std::string text(static_cast<size_t>(size), '\0');
    // size counts the terminating zero, so 16 leaves at most 15 bytes of text. A missing string
    // gives length 0 and thus an empty text.
    const int length = LoadStringA(instance_, id, &text[0], size);
    text.resize(static_cast<size_t>(std::max(length, 0)));
    return text;
}

int ListPrintJob::EditSettings()
{
    if (!printer_.Init(instance_, owner_, &rows_, lines_, painter_.TextHeight())) return kNoPrinter;
    return static_cast<int>(printer_.RunSettingsDialog(owner_));
}

int ListPrintJob::Print(const int32_t weights[4])
{
    if (!printer_.Init(instance_, owner_, &rows_, lines_, painter_.TextHeight())) return kNoPrinter;
    // Leaving the dialog any other way than by its print button counts as done, not as a failure.
    if (printer_.RunPrintDialog(owner_) != printer_.GetControls().print) return kDone;
    // The pages are counted again for the paper and margins the dialog left.
    if (!printer_.Prepare()) return kDone;
    area_ = printer_.GetPrintArea();
    pages_ = printer_.Pages();
    const OwnedDC dc(printer_.CreatePrinterDC());
    if (dc == nullptr) return kPrinterFailed;
    printer_.ComputePrintArea(dc);
    const ListPrintLayout::Columns columns =
        ListPrintLayout::ColumnEdges(area_.left, area_.right, weights);
    const int printed =
        printer_.PrintDocument(dc, instance_, owner_, kDocumentName,
                               [&](HDC printer) { return PrintPages(printer, columns); });
    return printed ? kDone : kPrinterFailed;
}

int ListPrintJob::PrintPages(HDC dc, const ListPrintLayout::Columns& columns)
{
    const GdiFont font(printer_.CreateListFont(dc));
    // Without a font the loop does not start and 0 is returned. A stop by the user ends the loop
    // with the value still 1, so this method does not report it as a failure.
    int pagesPrinted = font != nullptr;
    for (int page = 1; pagesPrinted && page <= pages_.pageCount && !PrintSetup::PollAbort();
         ++page) {
        printer_.ShowPageProgress(page);
        if (StartPage(dc) <= 0) return 0;
        // A page starts with the printer's defaults: the font is chosen on every one.
        const SelectedObject selected(dc, font);
        PrintPage(dc, page, columns);
        if (EndPage(dc) <= 0) pagesPrinted = 0;
    }
    return pagesPrinted;
}

void ListPrintJob::PrintPage(HDC dc, int page, const ListPrintLayout::Columns& columns)
{
    SetBkMode(dc, TRANSPARENT);
    PrintHeader(dc, columns, area_.top);
    // Each row gives back where the next begins; a null record is skipped and leaves no gap.
    int top = area_.top + pages_.headerHeight;
    const int first = pages_.FirstRow(page);
    for (int i = first; i < first + pages_.RowsOn(page); ++i) {
        const MessageRecord* record = rows_.Row(i);
        if (record != nullptr) top = PrintRow(dc, columns, *record, top);
    }
    // The frame is drawn last, over the grey fills, and ends under the last printed row, so a
    // partly filled page gets no empty box. The vertical lines at edges 1 and 3 are drawn in the
    // header alone.
    const SelectedObject pen(dc, GetStockObject(BLACK_PEN));
    DrawLine(dc, columns.x[0], top, columns.x[4], top);
    for (int x : {columns.x[0], columns.x[2], columns.x[4]}) DrawLine(dc, x, area_.top, x, top);
}

void ListPrintJob::PrintHeader(HDC dc, const ListPrintLayout::Columns& columns, int top)
{
    const int height = pages_.headerHeight;
    const int* x = columns.x;
    FillGrey(dc, x[0], top, x[4], top + height);
    {
        const SelectedObject pen(dc, GetStockObject(BLACK_PEN));
        DrawLine(dc, x[0], top, x[4], top);
        DrawLine(dc, x[1], top, x[1], top + height);
        DrawLine(dc, x[3], top, x[3], top + height);
    }
    // Titles stand 2 units inside their column: with edges at 100 and 300 the text gets 102 to
    // 298.
    for (int i = 0; i < 4; ++i)
        Cell(dc, LoadText(kTitleIds[i], kTitleSize), x[i] + 2, top + 2, x[i + 1] - 2,
             top + height - 2, kTitle);
    const ListPrintLayout::SortMark mark =
        ListPrintLayout::SortMarkOf(sortState_, columns, top, height, pages_.textHeight);
    if (mark.size <= 0) return;
    const HICON icon = static_cast<HICON>(LoadImageA(
        instance_, MAKEINTRESOURCEA(mark.descending ? IDI_QUELM_SORT_DOWN : IDI_QUELM_SORT_UP),
        IMAGE_ICON, mark.size, mark.size, 0));
    if (icon == nullptr) return;
    PrintIconAsPicture(dc, icon, mark.size, mark.x, mark.y, mark.size);
    // Loaded without LR_SHARED, so the icon belongs to this method and has to be destroyed here.
    DestroyIcon(icon);
}

// One row from top: its first line (dates and names) on grey, its texts below, the answer's
// mark behind the answer. The next row's top.
int ListPrintJob::PrintRow(HDC dc, const ListPrintLayout::Columns& columns,
                           const MessageRecord& record, int top)
{
    const int* x = columns.x;
    const int t = pages_.textHeight;
    const int textTop = top + t + 2;
    // This comes to top + rowHeight. With top 1000, textHeight 40 and rowHeight 200, textTop is
    // 1042 and bottom 1042 + 200 - 40 - 2 = 1200.
    const int bottom = textTop + pages_.rowHeight - t - 2;
    FillGrey(dc, x[0], top, x[4], textTop);
    {
        const SelectedObject pen(dc, GetStockObject(BLACK_PEN));
        DrawLine(dc, x[0], top, x[4], top);
    }
    SetTextColor(dc, RGB(0, 0, 0));
    const int16_t kind = record.GetKind();
    char date[kDateSize] = {};
    painter_.FormatDateTime(record.GetWriteTime().GetValue(), date, sizeof date);
    Cell(dc, date, x[0] + 2, top + 2, x[1] - 1, textTop, kSingleLine);
    const size_t whole = static_cast<size_t>(-1);
    Cell(dc,
         RowTexts::SectionAndName(record.GetSenderSection(), record.GetSenderName(),
                                  kind == MessageRecord::kKindReceivedMail, whole),
         x[1] + 1, top + 2, x[2] - 2, textTop, kSingleLine);
    // A reply time of 0 stands for no answer: the date, the mark and the answer's text are then
    // left out, while the answerer's cell is still printed.
    const bool answered = record.GetReplyTime().GetValue() != 0;
    if (answered) {
        painter_.FormatDateTime(record.GetReplyTime().GetValue(), date, sizeof date);
        Cell(dc, date, x[2] + 2, top + 2, x[3] - 1, textTop, kSingleLine);
    }
    Cell(dc,
         RowTexts::SectionAndName(record.GetReceiverSection(), record.GetReceiverName(),
                                  kind == MessageRecord::kKindMailToSend, whole),
         x[3] + 1, top + 2, x[4] - 2, textTop, kSingleLine);
    if (lines_ <= 0) return bottom;

    const bool mail = record.IsMail();
    if (mail) {
        Cell(dc, record.GetSubject() ? record.GetSubject() : "", x[0] + 2, textTop, x[2] - 2,
             bottom - 1, kSingleLine);
        // The mail's text starts one line lower, under its subject; a record that is not mail has
        // no subject line and uses the whole height.
        Cell(dc, record.GetText() ? record.GetText() : "", x[0] + 2, textTop + t, x[2] - 2,
             bottom - 1, kWrapped);
    } else {
        Cell(dc, ListPrintLayout::MessageText(record, words_), x[0] + 2, textTop, x[2] - 2,
             bottom - 1, kWrapped);
    }
    if (!answered) return bottom;
    PrintMark(dc,
              ListPrintLayout::AnswerMarkOf(x[2], x[4], textTop, lines_, t, record.GetAnswer()));
    if (kind == MessageRecord::kKindMailToSend) {
        // A mail to send gets no answer text; its answer half is filled with grey instead.
        FillGrey(dc, x[2] + 1, textTop, x[4], bottom);
    } else if (kind == MessageRecord::kKindReceivedMail) {
        Cell(dc, record.GetReplySubject() ? record.GetReplySubject() : "", x[2] + 2, textTop,
             x[4] - 2, bottom - 1, kSingleLine);
        Cell(dc, record.GetReplyText() ? record.GetReplyText() : "", x[2] + 2, textTop + t,
             x[4] - 2, bottom - 1, kWrapped);
    } else {
        // The acting answerer's name is looked up only where there is one; otherwise the text is
        // built with an empty name.
        const std::string proxy =
            RowTexts::HasProxy(record) ? names_.UserName(record.GetAnsweredBy()) : std::string();
        Cell(dc, ListPrintLayout::ReplyText(record, words_, proxy), x[2] + 2, textTop, x[4] - 2,
             bottom - 1, kWrapped);
    }
    return bottom;
}

void ListPrintJob::PrintMark(HDC dc, const ListPrintLayout::AnswerMark& mark)
{
    if (mark.shape == ListPrintLayout::AnswerMark::kNone) return;
    GdiRegion shape;
    if (mark.shape == ListPrintLayout::AnswerMark::kRing) {
        shape.Reset(CreateEllipticRgn(mark.left, mark.top, mark.right, mark.bottom));
        // The ring is the outer ellipse less one that is smaller by stroke on each side: left 100,
        // right 200 and stroke 10 cut out 110 to 190. Should the inner region fail, the full
        // ellipse is printed.
        const GdiRegion inner(CreateEllipticRgn(mark.left + mark.stroke, mark.top + mark.stroke,
                                                mark.right - mark.stroke,
                                                mark.bottom - mark.stroke));
        if (shape != nullptr && inner != nullptr) CombineRgn(shape, shape, inner, RGN_DIFF);
    } else {
        POINT bands[2][4];
        for (int band = 0; band < 2; ++band)
            for (int i = 0; i < 4; ++i)
                bands[band][i] = {mark.bands[band][i].x, mark.bands[band][i].y};
        // The other shape is the union of two four-cornered bands, filled in one go; if the second
        // cannot be made, the first is printed alone.
        shape.Reset(CreatePolygonRgn(bands[0], 4, WINDING));
        const GdiRegion second(CreatePolygonRgn(bands[1], 4, WINDING));
        if (shape != nullptr && second != nullptr) CombineRgn(shape, shape, second, RGN_OR);
    }
    if (shape == nullptr) return;
    FillRgn(dc, shape, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
}

// A one-line cell (a date, a name, a title) prints its text smaller where that makes it fit:
// the page's font is the list's scaled to the printer, and its columns the screen's scaled to
// the paper, so a name the screen shows whole could come out cut.
void ListPrintJob::Cell(HDC dc, const std::string& text, int left, int top, int right, int bottom,
                        UINT format)
{
    // The callers' insets can turn a very narrow column inside out, for example edges 10 and 13
    // giving 12 to 11; such a cell prints nothing.
    if (text.empty() || right <= left || bottom <= top) return;
    RECT rect = {left, top, right, bottom};
    const int length = static_cast<int>(text.size());
    if ((format & DT_SINGLELINE) == 0) {
        Draw(dc, text.c_str(), length, &rect, format, nullptr);
        return;
    }
    // fitted has to stay alive until Draw() is done, as it acts on dc for this one line; a
    // temporary would be gone before the text is drawn.
    const FittedLine fitted(dc, text.c_str(), length, right - left, kLineFloorPercent);
    Draw(dc, text.c_str(), length, &rect, format, nullptr);
}
