/*
 * Gives the list and the header simple forms: the list keeps two window handles and sends scroll
 * ranges and repaints to them, and the header is a plain grey child window run by the default
 * procedure.
 */
#include "plugins/activity/window/ActivityParts.h"

#include "plugins/activity/model/ListAppearance.h"

namespace {

const char kHeaderClass[] = "HeaderControlClass";
const char kHeaderWindow[] = "HeaderControlWnd";

}  // namespace

void StandInList::Attach(HWND window, HWND scrollBar)
{
    window_ = window;
    scrollBar_ = scrollBar;
}

void StandInList::SetScrollMax(int max)
{
    // SB_CTL, because the handle is the scroll bar control itself and not a window with a bar of
    // its own.
    if (scrollBar_ != nullptr) SetScrollRange(scrollBar_, SB_CTL, 0, max, TRUE);
}

void StandInList::Repaint()
{
    if (window_ != nullptr) InvalidateRect(window_, nullptr, TRUE);
}

HWND StandInHeader::Create(HWND parent, const RECT& rect)
{
    WNDCLASSA cls = {};
    cls.lpfnWndProc = DefWindowProcA;
    cls.hInstance = instance_;
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    cls.lpszClassName = kHeaderClass;
    // Registered by this module before (an earlier window), the class stays in force.
    WNDCLASSA known = {};
    if (!GetClassInfoA(instance_, kHeaderClass, &known) && RegisterClassA(&cls) == 0)
        return nullptr;
    // The rectangle holds edges but the call wants sizes: left 10 and right 110 give a width of
    // 100.
    return CreateWindowExA(0, kHeaderClass, kHeaderWindow, WS_CHILD | WS_VISIBLE, rect.left,
                           rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                           nullptr, instance_, nullptr);
}

// The list's heights of the font sizes, 14 for any other size.
int StandInHeader::SetFontLevel(int level)
{
    // Asked of a temporary object, so the level is not kept here.
    return ListAppearance().SetFontLevel(level);
}
