#pragma once
// The expand button at the right end of a selector row: a press captures the mouse, a release
// over the button sends WM_COMMAND (the item's command, the CommandItem) to the button's
// grandparent, the selector that owns the pane, which opens the row's section. A button not
// bound to an entry (id -1) paints and sends nothing.
//
// The button is one piece of code over whichever window-object variant the module builds its
// selector on: Window is WindowObject in the program, QuelmWindow in the messages plug-in's
// selector (plugins/shared/selector), LunnetWindow in the organisation chart's; ItemType is
// the row record it carries, a CommandItem or one that extends it.

#include <windows.h>

#include "foundation/WindowObject.h"
#include "plugins/shared/orgselect/CommandItem.h"
#include "plugins/shared/orgselect/SelectorDrawing.h"
#include "plugins/shared/orgselect/SelectorForm.h"

// What the button does, whatever its window-object variant.
namespace ArrowButtonAction {
LRESULT Press(HWND button);
// Sends the item's command when the release lies inside the button, edges included.
LRESULT Release(HWND button, CommandItem& item, LPARAM point);
// The same with command as WM_COMMAND's wParam.
LRESULT Release(HWND button, CommandItem& item, LPARAM point, int command);
// The picture centred in a 3-D frame, sunken while the button holds the capture. A missing
// picture is the form's fallback resource: the user selector shows the closed door even while
// pressed, the other forms the open one.
void Paint(HWND button, HINSTANCE instance, SelectorForm form, const SelectorPictures& ids,
           const PaneBitmaps* pane, HBITMAP pressed, HBITMAP normal, const CommandItem& item);
}  // namespace ArrowButtonAction

template <class Window, class ItemType = CommandItem>
class ArrowButtonOf : public Window {
public:
    ArrowButtonOf(HINSTANCE instance, SelectorForm form, const SelectorPictures& ids)
        : instance_(instance), form_(form), ids_(ids)
    {
    }

    // The bitmaps are lent by the pane (pane holds them in its DCs). The button is made hidden:
    // the pane shows it where its row goes. 1 when the window was created.
    int Create(HWND parent, int x, int y, int width, int height, int command, HBITMAP pressed,
               HBITMAP normal, const PaneBitmaps* pane)
    {
        pressed_ = pressed;
        normal_ = normal;
        pane_ = pane;
        item_.command = command;
        item_.id = -1;
        // The recipient selector's buttons carry their class name as window text.
        const char* text = form_ == SelectorForm::kRecipientSelector ? "ArrowButton" : "";
        return Window::Create("ArrowButton", text, WS_CHILD, x, y, width, height, parent, nullptr,
                              instance_, nullptr, nullptr, 1);
    }

    ItemType& Item() { return item_; }

protected:
    LRESULT OnCaptureChanged(HWND hwnd, UINT, WPARAM, LPARAM) override
    {
        // The capture is gone by now: the button-up only repaints, and the press sends nothing.
        SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
        return 0;
    }
    LRESULT OnPaint(HWND hwnd, UINT, WPARAM, LPARAM) override
    {
        ArrowButtonAction::Paint(hwnd, instance_, form_, ids_, pane_, pressed_, normal_, item_);
        return 0;
    }
    LRESULT OnLButtonUp(HWND hwnd, UINT, WPARAM, LPARAM lParam) override
    {
        return ArrowButtonAction::Release(hwnd, item_, lParam);
    }
    LRESULT OnLButtonDown(HWND hwnd, UINT, WPARAM, LPARAM) override
    {
        return ArrowButtonAction::Press(hwnd);
    }

    HINSTANCE instance_;

private:
    SelectorForm form_;
    SelectorPictures ids_;
    HBITMAP pressed_ = nullptr;
    HBITMAP normal_ = nullptr;
    const PaneBitmaps* pane_ = nullptr;
    ItemType item_;
};

// The program's arrow button.
using ArrowButton = ArrowButtonOf<WindowObject>;
