#pragma once

// Where a window goes when it is centred on another one inside an area of the screen: the
// two centring rules of the dialogs, as one calculation.
namespace CentredPlace {

struct Box {
    int left, top, right, bottom;
};

// window centred on reference (integer halves), then kept in area: a top or left outside
// it is raised to the area's, then a bottom or right beyond it pulls the window back, which
// wins (a window larger than the area ends on its bottom-right corner). Same size as window.
Box Centre(const Box& window, const Box& reference, const Box& area);

}  // namespace CentredPlace
