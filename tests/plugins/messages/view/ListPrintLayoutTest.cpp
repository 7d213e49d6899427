#include "plugins/messages/model/MessageRecord.h"
#include "plugins/messages/view/ListPrintLayout.h"
#include "plugins/messages/view/TaggedText.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using ListPrintLayout::AnswerMark;

TEST(ListPrintLayoutTest, ColumnsShareTheWidthByTheirWeights)
{
    struct Case {
        int32_t weights[4];
        int left, right;
        int x[5];
    };
    const Case cases[] = {
        {{100, 100, 100, 100}, 0, 400, {0, 100, 200, 300, 400}},
        {{1, 2, 3, 4}, 100, 1100, {100, 200, 400, 700, 1100}},
        // Weights that add up to nothing or less give four equal columns.
        {{0, 0, 0, 0}, 0, 400, {0, 100, 200, 300, 400}},
        {{-5, 1, 1, 1}, 0, 400, {0, 100, 200, 300, 400}},
        {{INT32_MIN, 0, 0, 0}, 0, 400, {0, 100, 200, 300, 400}},
        // The largest weights stay inside the span.
        {{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, 0, 4000, {0, 1000, 2000, 3000, 4000}},
    };
    for (const Case& c : cases) {
        const ListPrintLayout::Columns columns =
            ListPrintLayout::ColumnEdges(c.left, c.right, c.weights);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(c.x[i], columns.x[i]) << c.weights[0] << " " << i;
    }
}

// The positive answer (1) is the screen's "○": a ring; the negative one (0) a cross.
TEST(ListPrintLayoutTest, TheAnswerMarkIsARingForYesAndACrossForNo)
{
    struct Case {
        int x2, x4, g, lines, textHeight, answer;
        int shape, left, top, right, bottom, stroke;
    };
    const Case cases[] = {
        // A wide half: a square as tall as the text area's lines below the first.
        {0, 300, 100, 3, 50, 1, AnswerMark::kRing, 100, 101, 200, 201, 16},
        {0, 300, 100, 3, 50, 0, AnswerMark::kCross, 100, 101, 200, 201, 16},
        {0, 300, 100, 3, 50, 7, AnswerMark::kRing, 100, 101, 200, 201, 16},
        // A narrow half: the mark as wide as the half, centred on the text area.
        {0, 40, 100, 3, 50, 1, AnswerMark::kRing, 2, 130, 39, 168, 6},
        // One line a row leaves no room below the first line.
        {0, 300, 100, 1, 50, 1, AnswerMark::kNone, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const AnswerMark mark =
            ListPrintLayout::AnswerMarkOf(c.x2, c.x4, c.g, c.lines, c.textHeight, c.answer);
        EXPECT_EQ(c.shape, mark.shape) << c.x4 << " " << c.answer;
        if (mark.shape == AnswerMark::kNone) continue;
        EXPECT_EQ(c.left, mark.left);
        EXPECT_EQ(c.top, mark.top);
        EXPECT_EQ(c.right, mark.right);
        EXPECT_EQ(c.bottom, mark.bottom);
        EXPECT_EQ(c.stroke, mark.stroke);
    }
    // The cross's bands run corner to corner, a stroke wide at each corner.
    const AnswerMark cross = ListPrintLayout::AnswerMarkOf(0, 300, 100, 3, 50, 0);
    const ListPrintLayout::Point falling[4] = {{116, 101}, {200, 185}, {184, 201}, {100, 117}};
    const ListPrintLayout::Point rising[4] = {{184, 101}, {200, 117}, {116, 201}, {100, 185}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(falling[i].x, cross.bands[0][i].x) << i;
        EXPECT_EQ(falling[i].y, cross.bands[0][i].y) << i;
        EXPECT_EQ(rising[i].x, cross.bands[1][i].x) << i;
        EXPECT_EQ(rising[i].y, cross.bands[1][i].y) << i;
    }
}

TEST(ListPrintLayoutTest, TheSortMarkSitsAtTheRightEndOfTheSortedColumn)
{
    const int32_t weights[4] = {1, 1, 1, 1};
    const ListPrintLayout::Columns columns = ListPrintLayout::ColumnEdges(0, 400, weights);
    struct Case {
        int state;
        bool descending;
        int x;
    };
    // Sorted by the answer's date, descending: the mark ends at the answer-date column's end.
    const Case cases[] = {{0, false, 75},  {1, true, 75},   {5, true, 275},
                          {6, false, 375}, {-3, false, 75}, {12, true, 375}};
    for (const Case& c : cases) {
        const ListPrintLayout::SortMark mark =
            ListPrintLayout::SortMarkOf(c.state, columns, 10, 54, 50);
        EXPECT_EQ(c.descending, mark.descending) << c.state;
        EXPECT_EQ(c.x, mark.x) << c.state;
        EXPECT_EQ(25, mark.y) << c.state;
        EXPECT_EQ(25, mark.size) << c.state;
    }
}

TEST(ListPrintLayoutTest, TheTextsCarryTheirTagsAndTheActingAnswerersName)
{
    const TagWords words = {"緊急", "秘密"};
    MessageRecord record;
    record.SetKind(MessageRecord::kKindSecret);
    record.SetUrgent(1);
    record.SetText("会議室の予約");
    record.SetReceiverId(10002);
    record.SetReplyText("了解しました");
    EXPECT_EQ("[緊急][秘密]会議室の予約", ListPrintLayout::MessageText(record, words));
    EXPECT_EQ("了解しました", ListPrintLayout::ReplyText(record, words, "山本健一"));

    record.SetReplyUrgent(2);
    record.SetAnsweredBy(10001);
    EXPECT_EQ("[緊急]<山本健一>了解しました",
              ListPrintLayout::ReplyText(record, words, "山本健一"));
    // A name the host no longer knows leaves the brackets out.
    EXPECT_EQ("[緊急]了解しました", ListPrintLayout::ReplyText(record, words, ""));
    record.SetAnsweredBy(10002);
    EXPECT_EQ("[緊急]了解しました", ListPrintLayout::ReplyText(record, words, "佐々木美咲"));
}

}  // namespace
