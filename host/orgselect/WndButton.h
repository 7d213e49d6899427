#pragma once
// The row button of a selector pane: icon, name and a 3-D frame. In the user selector only
// user rows can be clicked; in the section picker only section rows are pressed, and a release
// over any row picks it. A click is sent to the container as WM_COMMAND with the row's
// CommandItem.

#include <windows.h>

#include "foundation/WindowObject.h"
#include "host/orgselect/CommandItem.h"
#include "host/orgselect/SelectorForm.h"

class OrgCommandSender;

class WndButton : public WindowObject {
public:
    // sender: where the button asks whether its entry is a section.
    WndButton(HINSTANCE instance, OrgCommandSender& sender, SelectorForm form)
        : instance_(instance), sender_(sender), form_(form)
    {
    }

    // The bitmaps are lent by the pane. 1 when the window was created.
    int Create(HWND parent, int x, int y, int width, int height, int command, HBITMAP user,
               HBITMAP currentSection, HBITMAP section);

    CommandItem& Item() { return item_; }

protected:
    LRESULT OnPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonUp(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMouseMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    int IsInside(HWND hwnd, LPARAM point) const;
    void SendClick(HWND hwnd);
    void PaintIcon(HDC dc);
    void PaintName(HDC dc, const RECT& client);

    HINSTANCE instance_;
    OrgCommandSender& sender_;
    SelectorForm form_;
    HBITMAP user_ = nullptr;
    HBITMAP currentSection_ = nullptr;
    HBITMAP section_ = nullptr;
    CommandItem item_;
};
