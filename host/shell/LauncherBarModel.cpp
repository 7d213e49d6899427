/*
 * Works out how many square buttons fit in the bar and which run of them shows while it scrolls.
 */
#include "host/shell/LauncherBarModel.h"

int LauncherBarModel::Arrange()
{
    if (width < 7) return 0;
    const int fit = height / width;
    if (fit >= count) {
        scrolling = 0;
        first = 0;
        visible = count;
        upEnabled = downEnabled = 0;
        return 1;
    }
    scrolling = 1;
    // The two half-high scroll buttons cost one place: 50 by 300 fits 6, so 5 show.
    visible = fit - 1 < 0 ? 0 : fit - 1;
    // Pulls first back when fewer remain: 10 buttons, 5 visible, first 7 becomes 5.
    if (count - first < visible) first = count - visible;
    if (first < 0) first = 0;
    upEnabled = first > 0 ? 1 : 0;
    downEnabled = first + visible < count ? 1 : 0;
    return 1;
}

void LauncherBarModel::Scroll(int down)
{
    if (width <= 0) return;
    if (down) {
        if (height / width + first - 1 < count) ++first;
    } else if (first > 0) {
        --first;
    }
    Arrange();
}

int LauncherBarModel::IsShown(int index) const
{
    if (!scrolling) return index >= 0 && index < count;
    return index >= first && index < first + visible;
}

int LauncherBarModel::ButtonTop(int index) const
{
    return scrolling ? width / 2 + (index - first) * width : index * width;
}
