#pragma once

#include "plugins/messages/view/RowColours.h"

#include <vector>

// Where the painter draws each part of the list: the grid and its bands, the cells of a row's
// header line, its text areas, the answer stamp and the focus frame. A row is L text lines of
// h pixels and 9 more; its first line is the header line (send date, sender, answer date,
// answerer), the L - 1 below it hold the texts. Coordinates are the list window's.
namespace RowGeometry {

struct Box {
    int left, top, right, bottom;
};

// A line of one pixel from (x1, y1) up to, not including, (x2, y2).
struct Line {
    int x1, y1, x2, y2;
    RowColours::Colour colour;
};

// The five x positions of the columns: the left half's left edge, the end of its date
// column, the boundary between the halves, the end of the answer date column and the right
// half's right edge.
struct Edges {
    int x[5];

    // From the four header button widths.
    static Edges FromWidths(int sendDate, int sender, int replyDate, int replier);
};

// Header-line columns.
enum Column { kSendDate, kSender, kReplyDate, kReplier };

class Layout {
public:
    // The list area (client), the column edges, the text height h and the lines per row L.
    Layout(const Box& client, const Edges& edges, int textHeight, int lines);

    int RowHeight() const { return lines_ * textHeight_ + 9; }
    // The top of the header line (its first line) of the row shown in place `shown` (0 the
    // first shown): the lineTop the boxes below take.
    int LineTop(int shown) const;
    // The index just past the last row that shows, counting from the first shown row.
    int VisibleRows() const;

    // The background's bands of both halves, down to the bottom of the list.
    std::vector<Box> Bands() const;
    // The grid's lines, black then grey, in the order they are drawn.
    std::vector<Line> Grid() const;

    // The boxes of a row whose header line starts at lineTop (LineTop()).
    // The grey header line of a row of the own user: half 0 or 1.
    Box OwnHeaderLine(int half, int lineTop) const;
    Box HeaderCell(int column, int lineTop) const;
    // The text of the message half and of the answer half.
    Box MessageText(int lineTop) const;
    Box ReplyText(int lineTop) const;
    // The grey answer half of a mail to send, once sent.
    Box SentMailFill(int lineTop) const;
    // Where the answer stamp is stretched to.
    Box Stamp(int lineTop) const;

    // The three rings of the focus frame around half `half` of the row shown in place
    // `shown` (may lie outside the shown rows): the outer ring first, each given as the
    // pixels of its edges, left and top in the first colour, right and bottom in the second.
    struct Ring {
        Box box;  // inclusive pixel edges
        RowColours::Colour topLeft, bottomRight;
    };
    std::vector<Ring> FocusFrame(int half, int shown) const;

private:
    Box client_;
    Edges edges_;
    int textHeight_;
    int lines_;
};

}  // namespace RowGeometry
