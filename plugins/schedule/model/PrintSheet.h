#pragma once

#include "plugins/schedule/model/AppointmentLayout.h"

#include <cstdint>
#include <string>
#include <vector>

// What the schedule prints, taken from the view: the shown columns with their user names and
// the boxes of their layouts as the screen shows them.
struct PrintBox {
    int32_t start = 0, end = 0;  // the appointment's times (a result box prints these too)
    int isResult = 0;
    uint32_t colour = 0;
    int isPrivate = 0;  // drawn in its private colour
    std::string label;  // the text to print ("しーくれっとなの" for another's private item)
    BoxRect screen;     // where the area shows it
};

struct PrintColumn {
    std::string name;
    std::vector<PrintBox> boxes;
    BoxRect screen;  // the column's rectangle in the area, in which its boxes lie
};

// A box's left and right on a page column pageWidth wide from pageLeft: its place across its
// screen column, scaled to the page's, so that every box prints under its own user.
struct BoxSpan {
    int left = 0, right = 0;
};
BoxSpan PageBoxSpan(const BoxRect& box, const BoxRect& screenColumn, int pageLeft, int pageWidth);

// The boxes that count and print: result boxes only when results are shown.
int CountPrintItems(const std::vector<PrintColumn>& columns, int resultView);

// One line of the text list: a user name, an item ("%H:%M ～ %H:%M " and its text), or the
// empty line after a column.
struct TextListLine {
    std::string times;
    std::string text;
};
std::vector<TextListLine> TextListLines(const std::vector<PrintColumn>& columns, int resultView);

// Splits lines of the given heights over pages of pageHeight: the index of each page's first
// line. A line taller than a page gets a page of its own; no lines, no pages.
std::vector<int> PaginateLines(const std::vector<int>& heights, int pageHeight);
