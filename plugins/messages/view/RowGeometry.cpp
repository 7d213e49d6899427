/*
 * Works out in pixels where the parts of the list go; nothing is drawn here. Edges turns the
 * header button widths into five x positions, and Layout combines them with the list area, the
 * text height and the lines per row. LineTop() gives the lineTop that the per-row boxes take,
 * while Bands, Grid and FocusFrame count from the top of the list themselves. The offsets of these
 * methods fit one another, so a change to one has to be carried into the others.
 */
#include "plugins/messages/view/RowGeometry.h"

namespace RowGeometry {

using RowColours::kBlack;
using RowColours::kSilver;

// Widths 100, 80, 90 and 70 give the edges 0, 100, 179, 269 and 337.
Edges Edges::FromWidths(int sendDate, int sender, int replyDate, int replier)
{
    Edges edges;
    edges.x[0] = 0;
    edges.x[1] = sendDate;
    edges.x[2] = sendDate + sender - 1;
    edges.x[3] = edges.x[2] + replyDate;
    edges.x[4] = edges.x[3] + replier - 2;
    return edges;
}

Layout::Layout(const Box& client, const Edges& edges, int textHeight, int lines)
    : client_(client), edges_(edges), textHeight_(textHeight), lines_(lines)
{
}

int Layout::LineTop(int shown) const
{
    // The header text starts 3 pixels below the top of its band, which Bands() puts at 3. With h =
    // 12 and L = 3 a row is 45 high, so row 2 has its line at top + 96.
    return client_.top + 6 + shown * RowHeight();
}

int Layout::VisibleRows() const
{
    const int height = client_.bottom - client_.top;
    if (height <= 0 || RowHeight() <= 0) return 0;
    // Rounds up so that a row cut off at the bottom counts: 100 pixels with rows of 45 give 3.
    return (height + RowHeight() - 1) / RowHeight();
}

std::vector<Box> Layout::Bands() const
{
    std::vector<Box> bands;
    const int* x = edges_.x;
    // The test of the row height keeps the loop from running forever on a step of 0.
    for (int y = client_.top + 3; y < client_.bottom && RowHeight() > 0; y += RowHeight()) {
        bands.push_back({x[0] + 2, y, x[2], y + textHeight_ + 3});
        bands.push_back({x[2] + 2, y, x[4], y + textHeight_ + 3});
    }
    return bands;
}

std::vector<Line> Layout::Grid() const
{
    std::vector<Line> lines;
    const int* x = edges_.x;
    const Box& c = client_;
    // A step of at least 1 lets both loops below end.
    const int step = RowHeight() > 0 ? RowHeight() : 1;
    for (int y = c.top; y < c.bottom; y += step) {
        lines.push_back({x[0] + 2, y + 2, x[0] + 2, y + step, kBlack});
        lines.push_back({x[2] + 2, y + 2, x[2] + 2, y + step, kBlack});
        lines.push_back({x[0] + 2, y + 2, x[2], y + 2, kBlack});
        lines.push_back({x[2] + 2, y + 2, x[4], y + 2, kBlack});
    }
    lines.push_back({c.right, c.top, c.right, c.bottom, kBlack});
    lines.push_back({0, c.bottom, c.right, c.bottom, kBlack});
    for (int y = c.top; y < c.bottom; y += step) {
        lines.push_back({x[2], y + 2, x[2], y + step, kSilver});
        lines.push_back({x[4], y + 2, x[4], y + step, kSilver});
        // The first row gets no grey line here; the one along the top of the list is added last.
        if (y > c.top) {
            lines.push_back({x[0] + 2, y, x[2], y, kSilver});
            lines.push_back({x[2] + 2, y, x[4], y, kSilver});
        }
    }
    lines.push_back({0, c.top, 0, c.bottom, kSilver});
    lines.push_back({0, c.top, c.right - 2, c.top, kSilver});
    return lines;
}

Box Layout::OwnHeaderLine(int half, int lineTop) const
{
    const int* x = edges_.x;
    // Covers the same height as the band of this half and starts one pixel right of the black grid
    // line at x + 2.
    return half == 0 ? Box{x[0] + 3, lineTop - 3, x[2], lineTop + textHeight_}
                     : Box{x[2] + 3, lineTop - 3, x[4], lineTop + textHeight_};
}

Box Layout::HeaderCell(int column, int lineTop) const
{
    const int* x = edges_.x;
    const int bottom = lineTop + textHeight_;
    switch (column) {
    case kSendDate: return {x[0] + 6, lineTop, x[1], bottom};
    case kSender: return {x[1] + 1, lineTop, x[2] - 4, bottom};
    case kReplyDate: return {x[2] + 6, lineTop, x[3], bottom};
    default: return {x[3] + 4, lineTop, x[4] - 2, bottom};
    }
}

Box Layout::MessageText(int lineTop) const
{
    return {edges_.x[0] + 6, lineTop + textHeight_, edges_.x[2] - 4,
            lineTop + lines_ * textHeight_};
}

Box Layout::ReplyText(int lineTop) const
{
    return {edges_.x[2] + 6, lineTop + textHeight_, edges_.x[4] - 6,
            lineTop + lines_ * textHeight_};
}

Box Layout::SentMailFill(int lineTop) const
{
    // Ends where the next row begins: 6 + L * h + 3 is the full row height.
    return {edges_.x[2] + 3, lineTop + textHeight_, edges_.x[4],
            lineTop + lines_ * textHeight_ + 3};
}

Box Layout::Stamp(int lineTop) const
{
    const int x2 = edges_.x[2];
    const int width = edges_.x[4] - x2;
    const int height = (lines_ - 1) * textHeight_;
    // The area is about as tall as the half is wide or taller, so the width sets the size and the
    // stamp is centred vertically. A half of 60 with a height of 72 gives a box 49 wide and 52
    // high, 9 pixels below the top of the area.
    if (height >= width - 7) {
        const int top = lineTop + textHeight_ + height / 2 - width / 2 + 3;
        return {x2 + 6, top, x2 + 6 + (width - 11), top + (width - 8)};
    }
    // Otherwise the height sets the size: a square as high as the text area, centred in the half.
    // A width of 158 and a height of 24 put it at x2 + 67.
    const int left = x2 + width / 2 - height / 2;
    return {left, lineTop + textHeight_, left + height, lineTop + textHeight_ + height};
}

std::vector<Layout::Ring> Layout::FocusFrame(int half, int shown) const
{
    const int side = half == 1 ? 1 : 0;
    const int left = edges_.x[2 * side] + 3;
    const int right = edges_.x[2 * side + 2] - 1;
    const int top = client_.top + 3 + shown * RowHeight();
    // The last pixel line of the row, as the rings' edges are inclusive.
    const int bottom = top + lines_ * textHeight_ + 5;
    const RowColours::Colour outsideIn[3] = {RowColours::kSkyBlue, RowColours::kBlue, kBlack};
    std::vector<Ring> rings;
    for (int k = 0; k < 3; ++k) {
        // Each ring lies one pixel inside the one before. The colours run in opposite order on the
        // two sides: the outer ring is sky blue at left and top and black at right and bottom, the
        // inner one the reverse.
        rings.push_back(
            {{left + k, top + k, right - k, bottom - k}, outsideIn[k], outsideIn[2 - k]});
    }
    return rings;
}

}  // namespace RowGeometry
