/*
 * Shows a holiday's name while the mouse rests on its cell, using one tooltip control that holds a
 * rectangle for each name added. Create must come first; without a control the other methods do
 * nothing. Tips are numbered by a running count, which Clear uses to remove them.
 */
#include "plugins/calendar/window/HolidayTooltips.h"

#include <commctrl.h>

HolidayTooltips::~HolidayTooltips()
{
    if (tooltip_) DestroyWindow(tooltip_);
}

bool HolidayTooltips::Create(HWND calendar, HINSTANCE module)
{
    // Registers the tooltip class, which must exist before the window is created.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    calendar_ = calendar;
    tooltip_ =
        CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, calendar, nullptr, module, nullptr);
    return tooltip_ != nullptr;
}

void HolidayTooltips::AddTooltip(const CellRect& cell, const char* name)
{
    if (!tooltip_) return;
    TOOLINFOA tool = {};
    // The shorter structure size is also accepted by common controls older than version 6.
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.hwnd = calendar_;
    // After a Clear, three tips get ids 0, 1 and 2 and leave the count at 3, so Clear can find
    // each again by window and id.
    tool.uId = static_cast<UINT_PTR>(count_++);
    tool.rect = RECT{cell.left, cell.top, cell.right, cell.bottom};
    // The control keeps its own copy of the text.
    tool.lpszText = const_cast<char*>(name);
    SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void HolidayTooltips::Clear()
{
    if (!tooltip_) return;
    for (int id = 0; id < count_; ++id) {
        TOOLINFOA tool = {};
        tool.cbSize = TTTOOLINFOA_V1_SIZE;
        tool.hwnd = calendar_;
        tool.uId = static_cast<UINT_PTR>(id);
        SendMessageA(tooltip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    count_ = 0;
}

// The tools are added without TTF_SUBCLASS, so the control sees no mouse moves unless they are
// relayed here.
void HolidayTooltips::RelayMouse(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (!tooltip_) return;
    MSG message = {window, WM_MOUSEMOVE, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    const DWORD position = GetMessagePos();
    // Screen coordinates can be negative on a monitor left of or above the primary one: the cast
    // turns 0xFF9C into -100 instead of 65436.
    message.pt = POINT{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    SendMessageA(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
}
