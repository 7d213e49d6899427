#pragma once

#include "plugins/messages/view/RowGeometry.h"

#include <cstddef>
#include <string>

class MessageRecord;

// The rules of the list's tooltip: when the box shows and goes (counted in ticks of its
// 100 ms timer), how a very long text is broken for drawing, and where the box stands.
namespace ToolTipRules {

// Texts of this many bytes or more are drawn with a line feed after each run of at most
// kRunBytes bytes; a double-byte character that would cross a run's end starts the next run.
const size_t kLongText = 3072;
const size_t kRunBytes = 3073;

// The text as it is drawn: shorter texts unchanged.
std::string DrawnText(const char* text, size_t length);

// The words of a message's marks: strings 256 "緊急" and 257 "秘密".
struct CellTags {
    std::string urgent;
    std::string secret;
};
// The tip of a row's cell on side 0 (the message) or 1 (the answer): a message's marks and
// text, a mail's subject and body; empty for an answer not given or a mail's own answer.
std::string CellText(const MessageRecord& record, int side, const CellTags& tags);

// The countdowns of the box: shown after the pointer rests for the show delay, hidden at the
// next move or button, and after the display time when one is set.
class Countdown {
public:
    // What the window does at a tick.
    enum Step {
        kStay,         // nothing
        kTakeText,     // the new text becomes the shown one; then hide (Reset)
        kHide,         // hide and Reset
        kTryShow,      // show the box: Showed() when it shows, else hide and Reset
        kHideForGood,  // hide; the box does not come back before the next Reset
    };

    explicit Countdown(int showDelay = 5, int displayTime = 0);

    // pointerStill: the pointer did not move and no mouse button is down since the last tick.
    Step Tick(bool pointerStill, bool textChanged, bool boxVisible, bool listVisible);
    // The box was hidden: the delay starts again.
    void Reset();
    // The box showed: the display time starts.
    void Showed() { hideCountdown_ = displayTime_; }

private:
    int showDelay_;
    int displayTime_;
    int showCountdown_;
    int hideCountdown_ = 0;
};

// What the box's place depends on.
struct Placement {
    RowGeometry::Box workArea;
    RowGeometry::Box owner;  // the window rectangle of the list's top-level window
    bool ownerMaximised = false;
    int borderWidth = 1, borderHeight = 1;
    int desktopWidth = 0;
    int pointerX = 0, pointerY = 0;
    int cursorHeight = 0;

    // The widest the text may be measured.
    int MeasureWidth() const;
    // The box for a text measured as width x height (with its margins; a height below 0 or
    // past the owner's room takes that room): next to the pointer, inside the work area.
    RowGeometry::Box Place(int measuredWidth, int measuredHeight) const;

private:
    RowGeometry::Box Owner() const;
};

}  // namespace ToolTipRules
