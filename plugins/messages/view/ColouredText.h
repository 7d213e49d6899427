#pragma once

#include "plugins/messages/view/RowGeometry.h"
#include "plugins/messages/view/TaggedText.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// Measures text for the layouts: the painter's measurer asks the list font, the tests give
// fixed widths, so that the rules run without a screen.
class RowTextMeasurer {
public:
    virtual ~RowTextMeasurer() = default;
    // The width in pixels of one character (one or two bytes).
    virtual int CharacterWidth(const char* character, int length) = 0;
    virtual int LineHeight() = 0;
};

// A tagged text laid out character by character inside an area, as the coloured parts of a row
// are drawn: each character goes right of the one before; one that would pass the area's right
// edge starts the next line (one wider than the area takes a line of its own); a line feed
// starts the next line and, like a carriage return, draws nothing; the layout ends at the first
// line that would begin at or below the area's bottom.
namespace ColouredText {

// A run of characters of one colour code on one line, drawn from (x, y).
struct Run {
    int x, y;
    size_t at, length;  // bytes of the text
    uint8_t code;
};

// Calls draw for each run in order.
void LayOut(const TaggedText& text, const RowGeometry::Box& area, RowTextMeasurer& measurer,
            const std::function<void(const Run&)>& draw);

}  // namespace ColouredText
