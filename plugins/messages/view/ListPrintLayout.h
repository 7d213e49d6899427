#pragma once

#include <cstdint>
#include <string>

class MessageRecord;
struct TagWords;

// Where the printed message list puts its parts on a page, and the texts of a row's halves
// on paper. Pixels are the printer's.
namespace ListPrintLayout {

// The left edges of the four columns and the right edge of the last, over left..right in the
// proportions of the columns' weights; four equal columns when the weights add up to nothing
// or less. The left half of a row is x[0]..x[2], the right half x[2]..x[4].
struct Columns {
    int x[5];
};
Columns ColumnEdges(int left, int right, const int32_t weights[4]);

// The answer's mark drawn in the right half of a row below its first line (from textTop): a ring
// for the positive answer (1, the screen's "○"), a cross for the negative one (0). The cross is two
// bands, each a four-cornered polygon given in drawing order.
struct Point {
    int x, y;
};
struct AnswerMark {
    enum Shape { kNone = 0, kRing = 1, kCross = 2 };
    int shape = kNone;
    int left = 0, top = 0, right = 0, bottom = 0;
    int stroke = 0;
    Point bands[2][4] = {};
};
AnswerMark AnswerMarkOf(int x2, int x4, int textTop, int linesPerRow, int textHeight, int answer);

// The header's sort mark: the ascending picture for an even sort state, the descending one
// for an odd state; a square of half the text height at the right end of the sorted column
// (state / 2), halfway down the header row.
struct SortMark {
    bool descending = false;
    int x = 0, y = 0, size = 0;
};
SortMark SortMarkOf(int sortState, const Columns& columns, int headerTop, int headerHeight,
                    int textHeight);

// A message's half as printed: "[urgent]" for an urgent message, "[secret]" for a secret one,
// then its text.
std::string MessageText(const MessageRecord& record, const TagWords& words);
// An answer's half: "[urgent]" for an urgent answer, "<name>" when a user acting for the
// receiver wrote it and proxyName is not empty, then the answer's text.
std::string ReplyText(const MessageRecord& record, const TagWords& words,
                      const std::string& proxyName);

}  // namespace ListPrintLayout
