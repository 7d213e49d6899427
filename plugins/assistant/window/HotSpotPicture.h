#pragma once

#include <windows.h>

#include "plugins/assistant/window/CDib.h"
#include "plugins/assistant/window/DrawFrame.h"

// What the captioned choice windows of the assistant (the character choice and the first
// start's level choice) share: a picture drawn whole with hot spots over it, a frame around the
// hovered one, and the click rule. The window passes its messages; Handle answers those it
// takes and gives the spot a click chose.
class HotSpotPicture {
public:
    DrawFrame& Spots() { return spots_; }
    CDib& Picture() { return picture_; }

    // Mouse moves, activation, the buttons, painting and the palette messages; 1 when the
    // message was taken, with *chosen the spot a release chose (-1 none). offset: the rectangle
    // framed for a hovered spot is the one that many places after it.
    int Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int offset, int* chosen,
               LRESULT* result);
    SIZE PictureSize() const;
    // Resets the hot spots and hides the window.
    void Hide(HWND window);
    // The size of a captioned window around the picture: (w + 6) x (h + caption + 6).
    SIZE WindowSize() const;

private:
    void Paint(HWND window, int offset);
    void TrackCursor(HWND window);

    CDib picture_;
    DrawFrame spots_;
};
