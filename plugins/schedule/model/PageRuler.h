#pragma once

#include "plugins/schedule/model/TimeScale.h"

#include <cstdint>
#include <string>
#include <vector>

// The time ruler as the printed picture page draws it, in page pixels: the rows of the
// ruler's unit for its right half and the groups (days, months or years) for its left half.
struct PageRulerCell {
    int top = 0, bottom = 0;
    std::string label;
    int solidTop = 0;  // a unit row's top line is dotted but on the first row and a group start
    int32_t colourDay = 0;  // the time whose calendar day colour the label takes; 0: black
};

struct PageRulerLayout {
    std::vector<PageRulerCell> units;
    std::vector<PageRulerCell> groups;
};

struct PageRulerInput {
    TimeScale scale;       // the screen ruler's: first shown time, minutes per row, step
    int headerHeight = 0;  // H: the rows start below the header
    int pageHeight = 0;    // h: and are cut at the page's bottom
    int screenHeight = 0;  // Hs: the main window's client height less the page buttons
    int eraBase = 0;       // the host's era base year, 0 without the era
    std::string weekdays;  // the seven double-byte weekday names, Sunday first
};

// The ruler's rows from the first shown time down to the page's bottom: each row is one unit
// (the screen's step scaled to the page over Hs - 20, kept in thousandths of a pixel), a month
// row as tall as its days; the last row is cut at the bottom.
PageRulerLayout LayOutPageRuler(const PageRulerInput& input);

// The page font's height: 7/10 of the header row, no taller than a ruler step on the page.
int PageFontHeight(int headerHeight, int step, int pageHeight, int screenHeight);
