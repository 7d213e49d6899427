#pragma once

#include <windows.h>

class ColumnHeader;

// One button of the column header, "HeaderButtonWnd" of class "HeaderButtonClass<id>": it
// paints its title, its column's sort mark and a raised or pressed frame, and hands the mouse
// to the header control (its parent) as UM_HEADER_CLICK, UM_HEADER_MOVE and UM_HEADER_DRAG.
// Its object is found through the window's user data.
class ColumnHeaderButton {
public:
    ColumnHeaderButton(ColumnHeader& header, int column) : header_(header), column_(column) {}
    ~ColumnHeaderButton();

    ColumnHeaderButton(const ColumnHeaderButton&) = delete;
    ColumnHeaderButton& operator=(const ColumnHeaderButton&) = delete;

    // Registers the button's class (or takes this module's) and creates the window, 20 px wide
    // at x = 20 x id; null when it cannot be made.
    HWND Create(HWND parent, HINSTANCE instance, int height, const char* title);
    HWND GetHwnd() const { return window_; }
    int Column() const { return column_; }

private:
    static LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    LPARAM InParent(LPARAM point) const;

    ColumnHeader& header_;
    int column_;
    HWND window_ = nullptr;
};
