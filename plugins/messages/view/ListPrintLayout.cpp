/*
 * Computes where the parts of a printed row and header go and builds the texts of a row's two
 * halves. The edges from ColumnEdges feed SortMarkOf directly and give AnswerMarkOf the bounds of
 * the right half. Nothing is drawn here: shapes and strings go back to the caller.
 */
#include "plugins/messages/view/ListPrintLayout.h"

#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/view/TaggedText.h"

#include <algorithm>
#include <cstddef>

namespace ListPrintLayout {

namespace {

const size_t kWholeText = static_cast<size_t>(-1);

int Share(int left, int span, int64_t weight, int64_t total)
{
    return left + static_cast<int>(int64_t{span} * weight / total);
}

void Tag(const std::string& word, std::string* out)
{
    *out += '[';
    *out += word;
    *out += ']';
}

}  // namespace

Columns ColumnEdges(int left, int right, const int32_t weights[4])
{
    const int span = right - left;
    int64_t total = 0;
    for (int i = 0; i < 4; ++i) total += weights[i];
    Columns columns;
    int64_t before = 0;
    for (int i = 0; i < 4; ++i) {
        // Each edge is computed from the sum of the weights before it, not from the previous edge,
        // so rounding does not build up: 0..100 with weights 1, 1, 1 and 4 gives 0, 14, 28, 42 and
        // 100.
        columns.x[i] = total > 0 ? Share(left, span, before, total) : Share(left, span, i, 4);
        before += weights[i];
    }
    columns.x[4] = right;
    return columns;
}

AnswerMark AnswerMarkOf(int x2, int x4, int textTop, int linesPerRow, int textHeight, int answer)
{
    AnswerMark mark;
    const int width = x4 - x2;
    const int height = (linesPerRow - 1) * textHeight;
    // The mark is a square as high as the lines below the first, unless the right half is too
    // narrow for that. Three lines of 20 pixels between 100 and 200 give a side of 40, from 130 to
    // 170, and a stroke of 6.
    if (height < width - 6) {
        mark.left = x2 + width / 2 - height / 2;
        mark.top = textTop + 1;
        mark.right = mark.left + height;
        mark.bottom = mark.top + height;
        mark.stroke = height / 3 / 2;
    } else {
        mark.left = x2 + 2;
        mark.top = height / 2 + textTop - width / 2;
        mark.right = mark.left + width - 3;
        mark.bottom = mark.top + width - 2;
        mark.stroke = (width - 1) / 3 / 2;
    }
    if (mark.right <= mark.left || mark.bottom <= mark.top) return AnswerMark();
    mark.shape = answer != 0 ? AnswerMark::kRing : AnswerMark::kCross;
    const int l = mark.left, t = mark.top, r = mark.right, b = mark.bottom, s = mark.stroke;
    const Point falling[4] = {{l + s, t}, {r, b - s}, {r - s, b}, {l, t + s}};
    const Point rising[4] = {{r - s, t}, {r, t + s}, {l + s, b}, {l, b - s}};
    std::copy(falling, falling + 4, mark.bands[0]);
    std::copy(rising, rising + 4, mark.bands[1]);
    return mark;
}

SortMark SortMarkOf(int sortState, const Columns& columns, int headerTop, int headerHeight,
                    int textHeight)
{
    SortMark mark;
    // The clamp keeps state / 2 + 1 within the edges 1 to 4; state 5 is column 2, descending, and
    // its mark ends at x[3].
    const int state = std::max(0, std::min(sortState, 7));
    mark.descending = state % 2 == 1;
    mark.size = textHeight / 2;
    mark.x = columns.x[state / 2 + 1] - mark.size;
    mark.y = headerTop + headerHeight / 2 - textHeight / 4;
    return mark;
}

std::string MessageText(const MessageRecord& record, const TagWords& words)
{
    TaggedText text;
    RowTexts::MessageSide(record, 0, words, kWholeText, &text);
    return text.Text();
}

std::string ReplyText(const MessageRecord& record, const TagWords& words,
                      const std::string& proxyName)
{
    std::string text;
    if (record.GetReplyUrgent() == 1 || record.GetReplyUrgent() == 2) Tag(words.urgent, &text);
    if (RowTexts::HasProxy(record) && !proxyName.empty()) text += "<" + proxyName + ">";
    if (record.GetReplyText() != nullptr) text += record.GetReplyText();
    return text;
}

}  // namespace ListPrintLayout
