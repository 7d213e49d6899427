#pragma once
// The administrator's menu in the plug-in area: one child window of class "LUNNET_Admin" that
// shows bitmap 188 with ten menu lines and acts as an image map. Lines 0 to 5 name a section or
// a user in a pick dialog and send WM_COMMAND 130 + line to the organisation library's window;
// lines 6 to 8 send the main window its administrator commands; line 9 returns to normal use.

#include <windows.h>

#include "foundation/GdiOwners.h"

class AdminPanel {
public:
    static const int kLineCount = 10;
    static const int kFirstLineTop = 15;
    static const int kLineHeight = 30;
    static const UINT kHoverTimer = 1;
    static const UINT kHoverTimerMs = 100;
    static const char kClassName[];

    AdminPanel() = default;
    virtual ~AdminPanel();
    AdminPanel(const AdminPanel&) = delete;
    AdminPanel& operator=(const AdminPanel&) = delete;

    // The panel's window over rect, child of frame, or null. commandTarget receives lines 0-5.
    HWND Create(HWND frame, HWND commandTarget, HINSTANCE instance, const RECT& rect,
                const char* subtitle);
    void Destroy();
    HWND Window() const { return window_; }

    // The line whose band holds y, or -1.
    static int LineAt(int y);
    int IsHighlighted(int line) const { return line >= 0 && line < kLineCount ? rows_[line] : 0; }
    // Runs the action of a line (the pick dialog, then the command); 1 when a line ran.
    int RunLine(int line);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    void OnMouseMove(int y);
    void OnTimer();
    void OnButtonDown(int y);
    void OnKeyUp(WPARAM key);
    void SetHighlight(int line, int on);
    int FirstHighlighted() const;
    void CreateBrush();

    int keyDown_ = 0;
    GdiBitmap picture_;
    int hoverTimer_ = 0;
    HWND commandTarget_ = nullptr;
    int rows_[kLineCount] = {};
    HINSTANCE instance_ = nullptr;
    HWND frame_ = nullptr;
    HWND window_ = nullptr;
    // Null where the class paints with the light-grey stock brush.
    GdiBrush background_;
};
