#pragma once

#include "host/shell/LauncherBarModel.h"

#include <windows.h>

#include <string>
#include <vector>

// A vertical column of square owner-drawn icon buttons in a child window of class
// "BBBClass", with a tooltip per button, toggle buttons, monochrome disabled buttons, two
// scroll buttons when the buttons do not fit, and a one-item menu on the right button that
// the main window fills in.
class LauncherBar {
public:
    static const int kScrollUpId = 1000;
    static const int kScrollDownId = 1001;
    // A right click sends WM_COMMAND (button id + this, &offer) to the main window.
    static const int kRightClickOffset = 1000;

    LauncherBar() = default;
    ~LauncherBar();
    LauncherBar(const LauncherBar&) = delete;
    LauncherBar& operator=(const LauncherBar&) = delete;

    // Null when defaultIcon is null or the window cannot be made.
    HWND Create(HWND parent, const RECT* rect, HICON defaultIcon, HICON up, HICON down,
                HICON upDisabled, HICON downDisabled);
    // The new index, or -3 when the button window cannot be made.
    int AddItem(HICON largeIcon, HICON smallIcon, int commandId);
    void SetTip(int index, const char* text);
    // The tooltip control comes with the user's first input: a tooltip that exists while
    // Wine's X11 driver maximises the main window without a window manager makes it take a
    // stale configure event for a restore.
    void CreateTips();
    int GetCount() const { return static_cast<int>(items_.size()); }
    HWND GetItemWindow(int index) const;
    int FindItem(HWND window) const;
    HWND GetWindow() const { return window_; }
    HICON SetIcons(int index, HICON largeIcon, HICON smallIcon);
    void SetPressed(int index, int pressed);
    void SetEnabled(int index, int enabled);
    void SetToggle(int index, int toggle);
    int IsPressed(int index) const;
    void Scroll(int down);
    void Arrange();

private:
    struct Item {
        HWND window;
        WNDPROC classProc;
        HICON large;
        HICON small;
        int pressed;
        int enabled;
        int toggle;
        std::string tip;
    };

    static LRESULT CALLBACK BarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ItemProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnItemMessage(int index, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OfferMenu(int index);
    void DrawItem(HDC dc, int index) const;
    void DrawScrollButton(const DRAWITEMSTRUCT* draw) const;
    void Repaint(int index) const;
    void AddTipTool(int index);
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }

    HWND window_ = nullptr;        // the bar, "BBBClass"
    HWND tip_ = nullptr;           // the tooltip control; null until CreateTips
    HWND upButton_ = nullptr;      // the scroll buttons, shown when the buttons do not fit
    HWND downButton_ = nullptr;    // likewise
    HICON defaultIcon_ = nullptr;  // a button's icon when its plug-in gives none
    HICON pictures_[4] = {};       // the scroll buttons' arrows, enabled and disabled
    LauncherBarModel model_;       // which buttons show, and where
    std::vector<Item> items_;      // the buttons, in the bar's order
    // A press's button state before it: given back when the release is off the button.
    int pressedBefore_ = 0;
};
