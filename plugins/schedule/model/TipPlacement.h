#pragma once

// Where the appointment tip's balloon stands: next to its anchor (the pointer), above or below
// it and to its left or right as asked, flipped to stay on the screen, with a slanted edge
// toward the anchor as its outline. Screen coordinates; the outline in the balloon's own.
struct TipPlacement {
    struct Point {
        int x, y;
    };

    int x = 0, y = 0;  // the balloon's top-left corner
    int width = 0, height = 0;
    int above = 0;          // its bottom edge at the anchor
    int left = 0;           // its right edge at the anchor (or at xLimit)
    Point outline[5] = {};  // the frame as drawn
    Point region[5] = {};   // the window's region: the frame and what it encloses

    // xLimit -1: none; else the right edge of a balloon flipped to the left.
    static TipPlacement Place(int anchorX, int anchorY, int width, int height, int above, int left,
                              int xLimit, int screenWidth, int screenHeight);
};
