#pragma once

// Which buttons of a launcher bar show and where: a bar as wide as its square buttons shows
// them all when they fit, else a window of them between an up and a down scroll button that
// are half a button high.
struct LauncherBarModel {
    int width = 0;
    int height = 0;
    int count = 0;
    // The first visible button while scrolling.
    int first = 0;

    // Results of Arrange.
    int scrolling = 0;
    int visible = 0;
    int upEnabled = 0;
    int downEnabled = 0;

    // 0 when the bar is too narrow to arrange (below 7 pixels).
    int Arrange();
    // down 1 or 0 (up); then Arrange.
    void Scroll(int down);
    int IsShown(int index) const;
    // The y of a shown button.
    int ButtonTop(int index) const;
};
