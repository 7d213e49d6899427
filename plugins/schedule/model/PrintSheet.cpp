/*
 * Turns the screen's columns and boxes into what printing needs: places across a page column, an
 * item count, text lines and page breaks. CountPrintItems and TextListLines both ask Prints, so
 * the count matches the items listed. PaginateLines works on heights alone and does not know what
 * the lines hold.
 */
#include "plugins/schedule/model/PrintSheet.h"

#include "foundation/LocalTime.h"
#include "foundation/ShiftJisCut.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

bool Prints(const PrintBox& box, int resultView)
{
    return resultView || !box.isResult;
}

std::string TimesOf(const PrintBox& box)
{
    std::tm start = {}, end = {};
    LocalTime::Split(box.start, &start);
    LocalTime::Split(box.end, &end);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d ～ %02d:%02d ", start.tm_hour, start.tm_min,
                  end.tm_hour, end.tm_min);
    return text;
}

}  // namespace

BoxSpan PageBoxSpan(const BoxRect& box, const BoxRect& screenColumn, int pageLeft, int pageWidth)
{
    const int64_t screenWidth = int64_t{screenColumn.right} - screenColumn.left;
    if (screenWidth <= 0 || pageWidth <= 0) return BoxSpan();
    const auto across = [&](int x) {
        // Clamping first keeps a box that sticks out of its screen column inside the page column.
        // With a screen column from 100 to 300 and a page column 400 wide from 50, x = 150 lands
        // at 50 + 50 * 400 / 200 = 150.
        const int64_t inColumn =
            std::max<int64_t>(0, std::min<int64_t>(screenWidth, int64_t{x} - screenColumn.left));
        return pageLeft + static_cast<int>(inColumn * pageWidth / screenWidth);
    };
    BoxSpan span;
    span.left = across(box.left);
    span.right = across(box.right);
    return span;
}

int CountPrintItems(const std::vector<PrintColumn>& columns, int resultView)
{
    int count = 0;
    for (const PrintColumn& column : columns)
        for (const PrintBox& box : column.boxes)
            if (Prints(box, resultView)) ++count;
    return count;
}

std::vector<TextListLine> TextListLines(const std::vector<PrintColumn>& columns, int resultView)
{
    std::vector<TextListLine> lines;
    for (const PrintColumn& column : columns) {
        // A column without printable boxes still gets its name and the empty line.
        lines.push_back({"", column.name});
        for (const PrintBox& box : column.boxes)
            if (Prints(box, resultView))
                lines.push_back({TimesOf(box), box.label.substr(0, ShiftJisCut::WholeLength(
                                                                       box.label.data(),
                                                                       box.label.size(), 120))});
        lines.push_back({"", ""});
    }
    return lines;
}

std::vector<int> PaginateLines(const std::vector<int>& heights, int pageHeight)
{
    std::vector<int> starts;
    int used = 0;
    for (size_t i = 0; i < heights.size(); ++i) {
        if (starts.empty() || used + heights[i] > pageHeight) {
            starts.push_back(static_cast<int>(i));
            used = 0;
        }
        used += heights[i];
    }
    return starts;
}
