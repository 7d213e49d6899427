#pragma once
// The expand button at the right end of a selector row: a click opens the row's section.

#include <windows.h>

#include "foundation/WindowObject.h"
#include "host/orgselect/CommandItem.h"
#include "host/orgselect/SelectorForm.h"

class ArrowButton : public WindowObject {
public:
    ArrowButton(HINSTANCE instance, SelectorForm form) : instance_(instance), form_(form) {}

    // The bitmaps are lent by the pane. 1 when the window was created.
    int Create(HWND parent, int x, int y, int width, int height, int command, HBITMAP pressed,
               HBITMAP normal);

    CommandItem& Item() { return item_; }

protected:
    LRESULT OnCaptureChanged(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    HINSTANCE instance_;
    SelectorForm form_;
    HBITMAP pressed_ = nullptr;
    HBITMAP normal_ = nullptr;
    CommandItem item_;
};
