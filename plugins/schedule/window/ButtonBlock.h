#pragma once

#include "plugins/schedule/window/ScheduleWindow.h"

// One block of the user header, of class "DWndBtnBlock": it shows a user's name and, when
// the viewer may only read his schedule, the header's icon. It takes no decision itself:
// presses, moves and right clicks go to the header (UserHeader::UM_COLUMN_DRAG and
// UM_COLUMN_HOVER) with the cursor in the header's coordinates.
class ButtonBlock : public ScheduleWindow {
public:
    // The block's window at x, y in parent; 1 when created.
    int Create(int x, int y, int width, int height, HWND parent, HINSTANCE instance);
    // The title is kept as the window's text; null clears it.
    void SetTitle(const char* title);
    // Neither the icon nor the font is owned.
    void SetIcon(HICON icon) { icon_ = icon; }
    void SetFont(HFONT font) { font_ = font; }

protected:
    LRESULT OnPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMouseMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // Sends msg to the parent with the block's point lParam in the parent's coordinates.
    LRESULT Notify(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void DrawContent(HDC dc, const RECT& client, const char* title, int length) const;

    bool hasTitle_ = false;
    HICON icon_ = nullptr;
    HFONT font_ = nullptr;
};
