#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "foundation/GdiOwners.h"
#include "plugins/messages/view/ColouredText.h"
#include "plugins/messages/view/RowGeometry.h"
#include "plugins/messages/view/TaggedText.h"
#include "plugins/shared/tabtext/TabTextDrawer.h"

class MessageRecord;
class MessageRows;
class NameCache;

// Draws the message list: the background bands and the grid, each shown row's header line
// (send date, sender, answer date, answerer) and texts in the row's colour with their coloured
// tags, the answer stamp, and the focus frame. It owns the list font, the date pattern and the
// stamp pictures. Where everything goes is RowGeometry's; only the shown rows are drawn, and of
// each text only the bytes that can show.
class RowPainter : public TabTextDrawer {
public:
    RowPainter(HINSTANCE module, const MessageRows& rows, NameCache& names, int32_t ownUser);
    RowPainter(const RowPainter&) = delete;
    RowPainter& operator=(const RowPainter&) = delete;

    // UM_DATE_FORMAT: the era base (1988 or 0) and the host's pattern; 0 for a null pattern.
    int SetDateFormat(int eraOffset, const char* pattern);
    const std::string& DatePattern() const { return pattern_; }
    int EraOffset() const { return eraOffset_; }
    // UM_FONT_SIZE: 1 to 5 is kept (1), anything else ignored (0).
    int SetFontSize(int index);
    // Makes the list font of the kept size; 1 when it exists.
    int ApplyFontSize();
    HFONT GetFont() const { return font_; }
    int TextHeight() const { return textHeight_; }
    int RowHeight(int lines) const { return lines * textHeight_ + 9; }
    // The date text of one column; 0 for a null output.
    int FormatDateTime(int32_t time, char* out, size_t size) const;

    // Draws rows from first up to (not including) end and the focus frame around half
    // currentHalf (0 left, 1 right) of row currentRow. false, drawing nothing, for a null DC,
    // fewer than one line per row or a negative half or row.
    bool Paint(HDC dc, const RECT& client, const RowGeometry::Edges& edges, int lines, int first,
               int end, int currentHalf, int currentRow);

private:
    // Widths of the list font's characters, asked once per font.
    class Measurer : public RowTextMeasurer {
    public:
        void Reset(HDC dc, int lineHeight);
        int CharacterWidth(const char* character, int length) override;
        int LineHeight() override { return lineHeight_; }
        // The narrowest single-byte character, at least 1.
        int Narrowest();

    private:
        HDC dc_ = nullptr;     // the paint's DC, with the list font selected
        int lineHeight_ = 14;  // the list font's line height in pixels
        // Each character's width, by its byte or its two bytes (lead byte high).
        std::unordered_map<unsigned, int> widths_;
        int narrowest_ = 0;  // the narrowest single-byte character's width; 0 until asked
    };

    void PaintGrid(HDC dc, const RowGeometry::Layout& layout);
    // stamps: the paint's memory DCs that the two answer stamps are copied from.
    void PaintRow(HDC dc, BitmapSource* stamps, const RowGeometry::Layout& layout,
                  const MessageRecord& record, int lineTop);
    void PaintHeaderLine(HDC dc, const RowGeometry::Layout& layout, const MessageRecord& record,
                         int lineTop);
    void PaintMessageSide(HDC dc, const RowGeometry::Layout& layout, const MessageRecord& record,
                          int lineTop, int ownRow);
    void PaintReplySide(HDC dc, const RowGeometry::Layout& layout, const MessageRecord& record,
                        int lineTop, int ownRow);
    void PaintStamp(HDC dc, BitmapSource* stamps, const RowGeometry::Box& box, int answer);
    // A mail's subject on the first line, its text below with word wrap.
    void PaintMail(HDC dc, RowGeometry::Box box, const char* subject, const char* text);
    void PaintTagged(HDC dc, const RowGeometry::Box& box, const TaggedText& text);
    void PaintCell(HDC dc, const RowGeometry::Box& box, const std::string& text);
    void PaintWrapped(HDC dc, const RowGeometry::Box& box, const char* text, size_t length);
    void PaintDate(HDC dc, const RowGeometry::Box& box, int32_t time);
    size_t Visible(const RowGeometry::Box& box);

    HINSTANCE module_;         // Quelm's module: the stamps' pictures and the tags' words
    const MessageRows& rows_;  // the rows the list shows, in their order
    NameCache& names_;         // the users' names, for the proxy of an answer
    int32_t ownUser_;          // the user logged on: his own rows have colours of their own
    LOGFONTA logFont_ = {};    // the default GUI font at the kept height
    GdiFont font_;             // the list font made from logFont_
    // The answer stamps (the second answer's, the first's) and each one's picture stretched to
    // the size the rows last wanted.
    struct Stamp {
        GdiBitmap picture;          // the stamp as the resources hold it
        GdiBitmap scaled;           // the picture stretched to width by height; null until then
        int width = 0, height = 0;  // the size scaled was stretched to
    };
    Stamp stamps_[2];         // the second answer's stamp, then the first's
    int sizeIndex_ = 3;       // the font size kept from UM_FONT_SIZE, 1 to 5
    int textHeight_ = 14;     // the list font's height in pixels, a text line's height
    std::string pattern_;     // the host's date pattern for the date columns
    int eraOffset_ = 0;       // the era base the pattern's years count from (1988 or 0)
    TagWords words_;          // the urgent and secret tags' words
    TaggedText messageText_;  // the message side's text of the row being drawn, reused
    TaggedText replyText_;    // the answer side's text of the row being drawn, reused
    Measurer measurer_;       // the list font's character widths, kept until the font changes
    COLORREF rowColour_ = 0;  // the text colour of the row being drawn
};
