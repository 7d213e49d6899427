#include "plugins/schedule/model/PrintSheet.h"

#include "plugins/shared/localtime/LocalTime.h"
#include "plugins/shared/shiftjis/ShiftJisCut.h"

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
