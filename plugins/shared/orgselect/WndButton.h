#pragma once
// The row button of a selector pane: picture, name and a 3-D frame. In the user selector only
// user rows can be clicked; in the section picker only section rows are pressed, and a release
// over any row picks it. A click is sent to the container (the button's grandparent) as
// WM_COMMAND with the row's CommandItem. The recipient selector's rows (plugins/shared/
// selector) derive from it and press and release in a way of their own.
//
// One piece of code over whichever window-object variant the module builds its selector on:
// Window is WindowObject in the program, QuelmWindow in the messages plug-in's selector,
// LunnetWindow in the organisation chart's; ItemType is the row record it carries, a
// CommandItem or one that extends it.

#include <windows.h>

#include "foundation/WindowObject.h"
#include "plugins/shared/orgselect/CommandItem.h"
#include "plugins/shared/orgselect/SelectorDrawing.h"
#include "plugins/shared/orgselect/SelectorForm.h"

class OrgCommandSender;

// What the row button does, whatever its window-object variant.
namespace WndButtonAction {
// 1 when the point lies in the client area, right and bottom edges excluded.
int IsInside(HWND button, LPARAM point);
void SendClick(HWND button, CommandItem& item);
LRESULT Press(HWND button, CommandItem& item, SelectorForm form, OrgCommandSender* sender);
LRESULT Move(HWND button, CommandItem& item, LPARAM point);
LRESULT Release(HWND button, CommandItem& item, SelectorForm form, LPARAM point);

// The bitmaps a pane lends its row buttons, with the resources that stand in for a missing one
// and the pane's DCs that hold them (none: each paint selects its picture).
struct Pictures {
    HBITMAP user = nullptr;
    HBITMAP currentSection = nullptr;
    HBITMAP section = nullptr;
    SelectorPictures ids;
    const PaneBitmaps* pane = nullptr;
};
// The row's picture at (2, 2): on a path row the current section's or else the section's, on
// a list row the section's for a favourites list or a section the host knows, else the
// user's; nothing while the button is not bound.
void PaintPicture(HDC dc, HINSTANCE instance, const Pictures& pictures, OrgCommandSender* sender,
                  const CommandItem& item);
// The colour of a row's name: blue on a path row, black on an entry row, grey on either
// while the selector is switched off.
COLORREF NameColour(int pathRow, int enabled);
// Picture, name (bold on a path row, in NameColour) and frame (sunken while pressed).
void Paint(HWND button, HINSTANCE instance, const Pictures& pictures, OrgCommandSender* sender,
           const CommandItem& item, int enabled);
// 1 when the host says the id is a section; 0 without a sender.
int IsSection(OrgCommandSender* sender, int32_t id);
}  // namespace WndButtonAction

template <class Window, class ItemType = CommandItem>
class WndButtonOf : public Window {
public:
    // sender: where the button asks whether its entry is a section; null where its entries
    // are no organisation's. classStyle: the style the class "WndButton" is registered with,
    // when this button is the first of the module.
    WndButtonOf(HINSTANCE instance, OrgCommandSender* sender, SelectorForm form,
                UINT classStyle = 0)
        : instance_(instance), sender_(sender), form_(form), classStyle_(classStyle)
    {
    }

    // The bitmaps are lent by the pane, which also names the stand-ins for missing ones.
    // The button is made hidden: the pane shows it where its row goes. 1 when the window was
    // created.
    int Create(HWND parent, int x, int y, int width, int height, int command,
               const WndButtonAction::Pictures& pictures)
    {
        pictures_ = pictures;
        item_.command = command;
        item_.pressed = 0;
        item_.current = 0;
        WNDCLASSA cls = {};
        cls.style = classStyle_;
        cls.hInstance = instance_;
        cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
        cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
        cls.lpszClassName = "WndButton";
        return Window::Create("WndButton", "", WS_CHILD, x, y, width, height, parent, nullptr,
                              instance_, nullptr, &cls, 1);
    }

    ItemType& Item() { return item_; }
    // The selector's on flag, read at every paint (rows are grey while it is 0); without one
    // the button is always on.
    void SetEnabledFlag(const int* enabled) { enabled_ = enabled; }

protected:
    int Enabled() const { return enabled_ == nullptr || *enabled_ != 0 ? 1 : 0; }

    LRESULT OnPaint(HWND hwnd, UINT, WPARAM, LPARAM) override
    {
        WndButtonAction::Paint(hwnd, instance_, pictures_, sender_, item_, Enabled());
        return 0;
    }
    LRESULT OnLButtonUp(HWND hwnd, UINT, WPARAM, LPARAM lParam) override
    {
        return WndButtonAction::Release(hwnd, item_, form_, lParam);
    }
    LRESULT OnLButtonDown(HWND hwnd, UINT, WPARAM, LPARAM) override
    {
        return WndButtonAction::Press(hwnd, item_, form_, sender_);
    }
    LRESULT OnMouseMove(HWND hwnd, UINT, WPARAM, LPARAM lParam) override
    {
        return WndButtonAction::Move(hwnd, item_, lParam);
    }

    HINSTANCE instance_;
    OrgCommandSender* sender_;
    SelectorForm form_;
    WndButtonAction::Pictures pictures_;
    ItemType item_;

private:
    UINT classStyle_;
    const int* enabled_ = nullptr;
};

// The program's row button.
using WndButton = WndButtonOf<WindowObject>;
