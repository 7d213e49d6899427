#pragma once

// The balloon's shape and place, in its window's coordinates: a rounded rectangle with a
// pointed tail towards the character. Side 1 stands left of the character with the tail on
// the right edge; side 0 stands right of it with the tail on the left edge.
class FukidashiGeometry {
public:
    struct Point {
        int x;
        int y;
    };
    struct Box {
        int left;
        int top;
        int right;
        int bottom;
    };

    static const int kCornerSide = 25;
    static const int kButtonWidth = 45;
    static const int kButtonHeight = 19;

    // Widens the balloon when sixteen of the widest characters of the device's first font do
    // not fit.
    void FitCharacters(int maxCharWidth);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The rounded rectangle, and its corner ellipse's side.
    Box Body() const { return Box{10, 5, edge_, height_ - 10}; }
    // The three corners of the tail on a side.
    void Tail(int side, Point corners[3]) const;
    // The top-left corners of the two buttons (1001 and 1002).
    Point NextButton() const { return Point{width_ - 115, 40}; }
    Point EndButton() const { return Point{width_ - 66, 40}; }
    // Where the text is drawn.
    Box TextBox() const { return Box{15, 8, width_ - 13, height_ - 20}; }
    // The window's top-left corner beside the owner's window rectangle.
    Point Place(const Box& owner, int side) const;

private:
    int width_ = 240;
    int height_ = 74;
    int edge_ = 230;  // the right edge of the rounded rectangle
};
