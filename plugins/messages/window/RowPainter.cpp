/*
 * Paints the visible rows of the message list, each with a header line, a message side and a reply
 * side. Paint computes the layout once, fills the background, draws the grid, passes the rows that
 * need drawing to PaintRow and puts the focus frame on top. The text height governs the layout,
 * the font and the cached character widths together, so a new size takes SetFontSize and then
 * ApplyFontSize. Measuring works only while Paint has the font selected in the DC, and the row's
 * text colour is shared state that the tagged texts change and put back.
 */
#include "plugins/messages/window/RowPainter.h"

#include "foundation/DrawLine.h"
#include "foundation/GdiOwners.h"
#include "foundation/GdiSelection.h"
#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/model/NameCache.h"
#include "plugins/messages/view/MessageRows.h"
#include "plugins/messages/view/RowColours.h"
#include "plugins/messages/view/RowDates.h"
#include "plugins/messages/window/QuelmResources.h"
#include "foundation/ShiftJisCut.h"

#include <cstring>

namespace {

using RowGeometry::Box;

// Indexed by the font size less one. The values are positive, which GDI takes as the height of the
// character cell, so the same number can serve as the line height.
const int kHeights[] = {11, 12, 14, 16, 18};
const size_t kPatternLimit = 255;
// DT_NOPREFIX keeps an ampersand in a name or a message as it is; DrawText would otherwise
// underline the character after it.
const UINT kSingleLine = DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
const UINT kWrapped = DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX;

RECT RectOf(const Box& box)
{
    return {box.left, box.top, box.right, box.bottom};
}

// A run of one colour as the tab expander would draw it character by character: each TAB is
// eight blanks.
std::string Expanded(const char* text, size_t length)
{
    // Most runs have no TAB and are copied whole.
    if (std::memchr(text, '\t', length) == nullptr) return std::string(text, length);
    std::string out;
    for (size_t at = 0; at < length; ++at) {
        // A two-byte character is copied as a pair, so its second byte is not examined by itself.
        // A lead byte that ends the run has no partner and is copied alone by the last branch.
        if (ShiftJisCut::IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < length) {
            out.append(text + at, 2);
            ++at;
        } else if (text[at] == '\t') {
            // Always eight blanks, whatever the column: "a", TAB, "b" becomes ten bytes.
            // CharacterWidth measures a TAB by the same eight blanks, and the two must agree or
            // the runs after a TAB would be misplaced.
            out.append(8, ' ');
        } else {
            out += text[at];
        }
    }
    return out;
}

}  // namespace

void RowPainter::Measurer::Reset(HDC dc, int lineHeight)
{
    // The cached widths are kept from one paint to the next, as they depend on the font;
    // ApplyFontSize discards them by assigning a new Measurer.
    dc_ = dc;
    lineHeight_ = lineHeight;
}

int RowPainter::Measurer::CharacterWidth(const char* character, int length)
{
    // The bytes 0x82 0xA0 give the key 0x82A0, a single 0x41 gives 0x41. Lead bytes are never
    // zero, so the two kinds of key cannot collide. The casts stop bytes above 0x7F from becoming
    // negative.
    const unsigned key = length == 2 ? static_cast<unsigned char>(character[0]) << 8 |
                                           static_cast<unsigned char>(character[1])
                                     : static_cast<unsigned char>(character[0]);
    const auto found = widths_.find(key);
    if (found != widths_.end()) return found->second;
    SIZE size = {};
    if (length == 1 && character[0] == '\t') {
        GetTextExtentPoint32A(dc_, "        ", 8, &size);
    } else {
        GetTextExtentPoint32A(dc_, character, length, &size);
    }
    widths_.emplace(key, size.cx);
    return size.cx;
}

int RowPainter::Measurer::Narrowest()
{
    // The scan of the 95 printable ASCII characters is done once per font; it also fills the width
    // cache for them.
    if (narrowest_ > 0) return narrowest_;
    int narrowest = 0;
    for (int byte = 0x20; byte < 0x7F; ++byte) {
        const char character = static_cast<char>(byte);
        const int width = CharacterWidth(&character, 1);
        if (narrowest == 0 || width < narrowest) narrowest = width;
    }
    // At least 1, even when nothing could be measured, so that callers get a usable width.
    narrowest_ = narrowest > 0 ? narrowest : 1;
    return narrowest_;
}

RowPainter::RowPainter(HINSTANCE module, const MessageRows& rows, NameCache& names, int32_t ownUser)
    : module_(module),
      rows_(rows),
      names_(names),
      ownUser_(ownUser),
      pattern_(RowDates::kDefaultPattern)
{
    // Face, weight and character set come from the system's GUI font; only the height is replaced.
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof logFont_, &logFont_);
    logFont_.lfHeight = textHeight_;
    font_.Reset(CreateFontIndirectA(&logFont_));
    // The index is the answer as PaintStamp maps it: 0 for no, 1 for yes.
    stamps_[0].picture.Reset(LoadBitmapA(module, MAKEINTRESOURCEA(IDB_QUELM_STAMP_NO)));
    stamps_[1].picture.Reset(LoadBitmapA(module, MAKEINTRESOURCEA(IDB_QUELM_STAMP_YES)));
    char word[32] = {};
    LoadStringA(module, IDS_QUELM_TAG_URGENT, word, sizeof word);
    words_.urgent = word;
    LoadStringA(module, IDS_QUELM_TAG_SECRET, word, sizeof word);
    words_.secret = word;
}

int RowPainter::SetDateFormat(int eraOffset, const char* pattern)
{
    // A null pattern changes nothing, the era offset included. Otherwise the pattern is copied, at
    // most kPatternLimit bytes of it, and the next paint uses it.
    if (pattern == nullptr) return 0;
    pattern_.assign(pattern, ShiftJisCut::WholeLength(pattern, kPatternLimit));
    eraOffset_ = eraOffset;
    return 1;
}

int RowPainter::SetFontSize(int index)
{
    // The range check protects the index into kHeights. The size is only noted here: font, line
    // height and layout stay as they are until ApplyFontSize.
    if (index < 1 || index > 5) return 0;
    sizeIndex_ = index;
    return 1;
}

int RowPainter::ApplyFontSize()
{
    // Size 3, for example, gives kHeights[2], 14 pixels.
    textHeight_ = kHeights[sizeIndex_ - 1];
    logFont_.lfHeight = textHeight_;
    // The former font can be replaced here because Paint takes it out of the DC before returning.
    font_.Reset(CreateFontIndirectA(&logFont_));
    // The cached widths and the narrowest width belong to the former font and would misplace
    // coloured runs in the new one.
    measurer_ = Measurer();
    return font_ != nullptr ? 1 : 0;
}

int RowPainter::FormatDateTime(int32_t time, char* out, size_t size) const
{
    if (out == nullptr) return 0;
    // The text is bounded by size, so a small buffer receives a shortened date and the result is
    // still 1.
    ShiftJisCut::Copy(out, size, RowDates::Format(time, pattern_.c_str(), eraOffset_).c_str());
    return 1;
}

bool RowPainter::Paint(HDC dc, const RECT& client, const RowGeometry::Edges& edges, int lines,
                       int first, int end, int currentHalf, int currentRow)
{
    if (dc == nullptr || lines < 1 || currentHalf < 0 || currentRow < 0) return false;
    const RowGeometry::Layout layout({client.left, client.top, client.right, client.bottom}, edges,
                                     textHeight_, lines);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const GdiBrush band(CreateSolidBrush(RowColours::kBand));
    for (const Box& box : layout.Bands()) {
        const RECT rect = RectOf(box);
        FillRect(dc, &rect, band);
    }
    PaintGrid(dc, layout);

    SetBkMode(dc, TRANSPARENT);
    // Selected before any row is drawn, since the widths are measured with whatever font the DC
    // holds at that moment.
    const HGDIOBJ oldFont = SelectObject(dc, font_);
    measurer_.Reset(dc, textHeight_);
    // Only the rows that reach into the DC's clipping region, not its box: a one-row scroll
    // repaints the uncovered strip at the bottom and the selection's cells at the top, and the
    // rows between keep their pixels.
    // One memory DC for each stamp, for the whole paint: making one costs more than a row's
    // text, and so does selecting a stamp into it, done once however many rows show it.
    BitmapSource stamps[2] = {BitmapSource(dc), BitmapSource(dc)};
    const int shownRows = layout.VisibleRows();
    const int rowPixels = layout.RowHeight();
    // i is the row's index in the list and shown its place on the screen: with first 10 and six
    // visible rows, rows 10 to 15 are drawn at places 0 to 5. The loop also stops at end, which is
    // exclusive, and at the last row.
    for (int i = first < 0 ? 0 : first, shown = 0;
         i < end && i < rows_.Count() && shown < shownRows; ++i, ++shown) {
        const int top = client.top + shown * rowPixels;
        const RECT row = {client.left, top, client.right, top + rowPixels};
        // Skipping still advances shown, so the rows below keep their places; the same holds for a
        // row without a record.
        if (!RectVisible(dc, &row)) continue;
        const MessageRecord* record = rows_.Row(i);
        if (record) PaintRow(dc, stamps, layout, *record, layout.LineTop(shown));
    }
    // Restored before returning, so the caller's DC does not keep a font that ApplyFontSize may
    // replace.
    SelectObject(dc, oldFont);

    // Drawn after the rows so that no cell covers it. The frame wants a place on the screen, not a
    // list index: current row 12 with first 10 is place 2.
    for (const RowGeometry::Layout::Ring& ring :
         layout.FocusFrame(currentHalf, currentRow - first)) {
        const Box& b = ring.box;
        {
            // The inner scope ends this pen's selection before the pen for the other two sides is
            // made.
            const GdiSelection pen(dc, CreatePen(PS_SOLID, 1, ring.topLeft));
            DrawLine(dc, b.left, b.bottom, b.left, b.top);
            DrawLine(dc, b.left, b.top, b.right + 1, b.top);
        }
        const GdiSelection pen(dc, CreatePen(PS_SOLID, 1, ring.bottomRight));
        DrawLine(dc, b.right, b.top + 1, b.right, b.bottom + 1);
        DrawLine(dc, b.left, b.bottom, b.right, b.bottom);
    }
    return true;
}

void RowPainter::PaintGrid(HDC dc, const RowGeometry::Layout& layout)
{
    // The grid has two colours: one pen of each for the whole grid.
    const GdiPen black(CreatePen(PS_SOLID, 1, RowColours::kBlack));
    const GdiPen silver(CreatePen(PS_SOLID, 1, RowColours::kSilver));
    // Selecting the first pen also yields the DC's own pen, which is kept for the end.
    const HGDIOBJ old = SelectObject(dc, black);
    for (const RowGeometry::Line& line : layout.Grid()) {
        // Every colour but black is drawn in silver, so a third grid colour would need a pen of
        // its own here.
        SelectObject(dc, line.colour == RowColours::kBlack ? black.Get() : silver.Get());
        DrawLine(dc, line.x1, line.y1, line.x2, line.y2);
    }
    // The DC's pen goes back before black and silver are destroyed, as GDI does not delete a pen
    // that is still selected.
    SelectObject(dc, old);
}

void RowPainter::PaintRow(HDC dc, BitmapSource* stamps, const RowGeometry::Layout& layout,
                          const MessageRecord& record, int lineTop)
{
    const int ownRow = RowColours::IsOwnRow(record, ownUser_);
    // The grey goes under both halves of the header line and must be filled before the texts are
    // drawn on it.
    if (ownRow) {
        for (int half = 0; half < 2; ++half) {
            const RECT rect = RectOf(layout.OwnHeaderLine(half, lineTop));
            FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        }
    }
    // Kept in a member because PaintTagged switches colours within a text and needs this one to
    // return to.
    rowColour_ = RowColours::TextColour(record, ownUser_);
    SetTextColor(dc, rowColour_);
    PaintHeaderLine(dc, layout, record, lineTop);
    PaintMessageSide(dc, layout, record, lineTop, ownRow);
    // A reply time of zero means no answer: the stamp and the reply side are left out, and
    // PaintHeaderLine leaves out the reply date by the same test.
    if (record.GetReplyTime().GetValue() == 0) return;
    PaintStamp(dc, stamps, layout.Stamp(lineTop), record.GetAnswer());
    PaintReplySide(dc, layout, record, lineTop, ownRow);
}

void RowPainter::PaintHeaderLine(HDC dc, const RowGeometry::Layout& layout,
                                 const MessageRecord& record, int lineTop)
{
    const int16_t kind = record.GetKind();
    PaintDate(dc, layout.HeaderCell(RowGeometry::kSendDate, lineTop),
              record.GetWriteTime().GetValue());
    const Box sender = layout.HeaderCell(RowGeometry::kSender, lineTop);
    // The flag is true for the sender of a received mail and, in the replier cell below, for the
    // receiver of a mail to send.
    PaintCell(dc, sender,
              RowTexts::SectionAndName(record.GetSenderSection(), record.GetSenderName(),
                                       kind == MessageRecord::kKindReceivedMail, Visible(sender)));
    if (record.GetReplyTime().GetValue() != 0)
        PaintDate(dc, layout.HeaderCell(RowGeometry::kReplyDate, lineTop),
                  record.GetReplyTime().GetValue());
    const Box replier = layout.HeaderCell(RowGeometry::kReplier, lineTop);
    PaintCell(dc, replier,
              RowTexts::SectionAndName(record.GetReceiverSection(), record.GetReceiverName(),
                                       kind == MessageRecord::kKindMailToSend, Visible(replier)));
}

void RowPainter::PaintMessageSide(HDC dc, const RowGeometry::Layout& layout,
                                  const MessageRecord& record, int lineTop, int ownRow)
{
    const Box box = layout.MessageText(lineTop);
    // Mails show subject and body as plain text; only the other kinds go through the tag composer.
    if (record.IsMail()) {
        PaintMail(dc, box, record.GetSubject(), record.GetText());
        return;
    }
    RowTexts::MessageSide(record, ownRow, words_, Visible(box), &messageText_);
    PaintTagged(dc, box, messageText_);
}

void RowPainter::PaintReplySide(HDC dc, const RowGeometry::Layout& layout,
                                const MessageRecord& record, int lineTop, int ownRow)
{
    const int16_t kind = record.GetKind();
    // A mail to send has no reply text to show, so its reply side is a grey area.
    if (kind == MessageRecord::kKindMailToSend) {
        const RECT rect = RectOf(layout.SentMailFill(lineTop));
        FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        return;
    }
    const Box box = layout.ReplyText(lineTop);
    if (kind == MessageRecord::kKindReceivedMail) {
        PaintMail(dc, box, record.GetReplySubject(), record.GetReplyText());
        return;
    }
    // The acting answerer's name is looked up only when the record has one; otherwise an empty
    // string is passed on.
    const std::string proxy =
        RowTexts::HasProxy(record) ? names_.UserName(record.GetAnsweredBy()) : std::string();
    RowTexts::ReplySide(record, ownRow, words_, proxy, Visible(box), &replyText_);
    PaintTagged(dc, box, replyText_);
}

void RowPainter::PaintStamp(HDC dc, BitmapSource* stamps, const Box& box, int answer)
{
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    // Any non-zero answer, 2 as well as 1, takes the second stamp.
    const int which = answer == 0 ? 0 : 1;
    Stamp& stamp = stamps_[which];
    BitmapSource& source = stamps[which];
    if (stamp.picture == nullptr || width <= 0 || height <= 0) return;
    // Stretched once per size: the rows copy the stretched picture.
    if (stamp.scaled == nullptr || stamp.width != width || stamp.height != height) {
        // The picture stretched before may be selected, and GDI would not delete it.
        source.Release();
        // Made compatible with the target DC: a new memory DC holds a monochrome bitmap, and one
        // compatible with that would lose the colours.
        stamp.scaled.Reset(CreateCompatibleBitmap(dc, width, height));
        stamp.width = width;
        stamp.height = height;
        BITMAP size = {};
        GetObjectA(stamp.picture, sizeof size, &size);
        const MemoryDC from(dc);
        const MemoryDC to(dc);
        const HGDIOBJ oldFrom = SelectObject(from, stamp.picture);
        const HGDIOBJ oldTo = SelectObject(to, stamp.scaled);
        // This mode drops surplus pixel lines; the default mode would combine them and darken the
        // shrunken picture.
        SetStretchBltMode(to, COLORONCOLOR);
        StretchBlt(to, 0, 0, width, height, from, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
        SelectObject(from, oldFrom);
        // A bitmap can be selected into only one DC at a time, so the stretched one must leave
        // this DC before source.With takes it below.
        SelectObject(to, oldTo);
    }
    const HDC stretched = source.With(stamp.scaled);
    if (stretched == nullptr) return;
    BitBlt(dc, box.left, box.top, width, height, stretched, 0, 0, SRCCOPY);
}

void RowPainter::PaintMail(HDC dc, Box box, const char* subject, const char* text)
{
    // Computed from the whole box, before its top moves, and used as the limit for both subject
    // and body.
    const size_t visible = Visible(box);
    if (subject) {
        const Box line = {box.left, box.top, box.right, box.top + textHeight_};
        PaintCell(dc, line, std::string(subject, ShiftJisCut::WholeLength(subject, visible)));
    }
    // The body starts one line down even without a subject. With top 100 and a text height of 14,
    // the subject has 100 to 114 and the body begins at 114. The box is a copy, so the caller's
    // stays unchanged.
    box.top += textHeight_;
    if (text) PaintWrapped(dc, box, text, ShiftJisCut::WholeLength(text, visible));
}

void RowPainter::PaintTagged(HDC dc, const Box& box, const TaggedText& text)
{
    // Text of one colour needs no layout of runs and is wrapped by a single call.
    if (!text.IsColoured()) {
        PaintWrapped(dc, box, text.Text().data(), text.Text().size());
        return;
    }
    ColouredText::LayOut(text, box, measurer_, [&](const ColouredText::Run& run) {
        SetTextColor(dc, RowColours::OfCode(run.code, rowColour_));
        // ExtTextOut does not expand TABs, so they are turned into blanks first. run.at and
        // run.length count bytes of the unexpanded text.
        const std::string drawn = Expanded(text.Text().data() + run.at, run.length);
        // The clip reaches to the box's right and bottom edges, so a long run or a last line that
        // fits only in part cannot spill into the next cell.
        const RECT clip = {run.x, run.y, box.right, box.bottom};
        ExtTextOutA(dc, run.x, run.y, ETO_CLIPPED, &clip, drawn.data(),
                    static_cast<UINT>(drawn.size()), nullptr);
    });
    // The row's other texts are drawn without setting a colour, so the last run's must not remain.
    SetTextColor(dc, rowColour_);
}

void RowPainter::PaintCell(HDC dc, const Box& box, const std::string& text)
{
    RECT rect = RectOf(box);
    Draw(dc, text.c_str(), static_cast<int>(text.size()), &rect, kSingleLine, nullptr);
}

void RowPainter::PaintWrapped(HDC dc, const Box& box, const char* text, size_t length)
{
    RECT rect = RectOf(box);
    Draw(dc, text, static_cast<int>(length), &rect, kWrapped, nullptr);
}

void RowPainter::PaintDate(HDC dc, const Box& box, int32_t time)
{
    const std::string text = RowDates::Format(time, pattern_.c_str(), eraOffset_);
    RECT rect = RectOf(box);
    DrawRaw(dc, text.c_str(), static_cast<int>(text.size()), &rect, kSingleLine, nullptr);
}

size_t RowPainter::Visible(const Box& box)
{
    // The narrowest width is used so that texts of thin letters are not cut too early: a line of
    // 140 pixels holds 70 characters of 2 pixels but only 20 of 7. The drawing calls do the exact
    // cutting.
    return RowTexts::VisibleBytes(box.right - box.left, box.bottom - box.top, textHeight_,
                                  measurer_.Narrowest());
}
