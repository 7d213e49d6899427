#pragma once

#include "plugins/schedule/window/ScheduleWindow.h"
#include "plugins/shared/tabtext/TabTextDrawer.h"

#include <string>

// The balloon that the appointment area shows next to the pointer: a window of class
// "TipWndClass" shaped as a box with a slanted edge toward the pointer (TipPlacement), that
// may wait for a show delay and hides itself after hideAfter ms, when the pointer leaves the
// anchor point or moves over the balloon.
class TipWindow : public ScheduleWindow {
public:
    static const size_t kTextMax = 240;
    static const UINT_PTR kTimer = 1;

    TipWindow(HINSTANCE instance, HWND owner);
    ~TipWindow() override;

    // A text longer than kTextMax is ignored and the old one stays.
    void SetText(const char* text);
    void SetFont(const LOGFONTA* font) { font_ = *font; }
    void SetColours(COLORREF text, COLORREF back);
    void SetTiming(int showDelay, int hideAfter);
    void SetAnchor(int x, int y, int xLimit);
    // show 0 hides the balloon; 1 places and shows it, unless the owner is hidden or another
    // window holds the mouse capture.
    void Show(int show, int above, int left);

protected:
    LRESULT OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnTimer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMouseMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    bool OwnerAllows() const;
    bool CursorAtAnchor() const;
    SIZE MeasureText(HDC dc) const;
    void Place();
    void RefreshAfterMove(const RECT& old);

    TabTextDrawer drawer_;      // the text with its tabs
    std::string text_;          // the text shown
    int above_ = 0, left_ = 0;  // the side of the pointer it stands on (TipPlacement)
    LOGFONTA font_ = {};
    COLORREF textColour_ = 0, backColour_ = 0xFFFFFF;
    int xLimit_ = -1;                       // the rightmost x it may reach; -1 none
    int pending_ = 0;                       // placed and waiting for the show delay
    int showDelay_ = 0, hideAfter_ = 5000;  // ms; hideAfter_ 0 or less: stays
    POINT outline_[5] = {};                 // the shape last given to the window
    HWND owner_;                            // the appointment area
    POINT anchor_ = {0, 0};                 // (0, 0): not set
    int ticks_ = 0;                         // ticks since it showed
};
