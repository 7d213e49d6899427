#pragma once

#include "plugins/schedule/window/ScheduleWindow.h"
#include "plugins/schedule/model/ButtonRepeat.h"

#include <string>

// A small push button of class "DWndButton" that shows a text, an icon or a bitmap (the
// first one set), sends its command to the parent as WM_COMMAND (lParam 0) at a click, and
// repeats it while held (ButtonRepeat). A command of -1 makes it inert.
class IconButton : public ScheduleWindow {
public:
    static const UINT_PTR kRepeatTimer = 99;

    explicit IconButton(int command) : command_(command), repeat_(command == -1) {}

    // The button's window at x, y in parent; 1 when created.
    int Create(int x, int y, int width, int height, HWND parent, HINSTANCE instance);
    void SetText(const char* text);
    // Neither the icon, the bitmap nor the font is owned.
    void SetIcon(HICON icon) { icon_ = icon; }
    void SetBitmap(HBITMAP bitmap) { bitmap_ = bitmap; }
    void SetFont(HFONT font) { font_ = font; }

protected:
    LRESULT OnPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMouseMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnTimer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCaptureChanged(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void Apply(HWND hwnd, const ButtonRepeat::Actions& actions);
    void DrawContent(HDC dc, const RECT& client) const;
    static bool IsInside(HWND hwnd, POINT point);

    int command_;
    ButtonRepeat repeat_;
    std::string text_;
    bool hasText_ = false;
    HICON icon_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HFONT font_ = nullptr;
};
