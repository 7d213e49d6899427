/*
 * Maps window messages to numbered slots and binds each slot to a ScheduleWindow handler. The
 * constructor hands the slot table and the handler array to SlotHandlerWindow, which both share
 * the slot number as their key. CreateChild fills a window class and goes through Create, which
 * adds WS_CHILD and passes the work on to SlotWindow::Create.
 */
#include "plugins/schedule/window/ScheduleWindow.h"

namespace {

const int kSlotCount = 22;

// Each row holds the first message, the last message and the slot. Slot 19 is the one real range;
// the other rows cover a single message.
const WindowSlotRow kSlotRows[] = {
    {WM_COMMAND, WM_COMMAND, 0},
    {WM_SIZE, WM_SIZE, 1},
    {WM_MOVE, WM_MOVE, 2},
    {WM_CREATE, WM_CREATE, 3},
    {WM_PAINT, WM_PAINT, 4},
    {WM_KEYDOWN, WM_KEYDOWN, 5},
    {WM_KEYUP, WM_KEYUP, 6},
    {WM_LBUTTONUP, WM_LBUTTONUP, 7},
    {WM_LBUTTONDOWN, WM_LBUTTONDOWN, 8},
    {WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK, 9},
    {WM_RBUTTONUP, WM_RBUTTONUP, 10},
    {WM_RBUTTONDOWN, WM_RBUTTONDOWN, 11},
    {WM_MOUSEMOVE, WM_MOUSEMOVE, 12},
    {WM_SHOWWINDOW, WM_SHOWWINDOW, 13},
    {WM_TIMER, WM_TIMER, 14},
    {WM_ACTIVATE, WM_ACTIVATE, 15},
    {WM_CAPTURECHANGED, WM_CAPTURECHANGED, 16},
    {WM_VSCROLL, WM_VSCROLL, 17},
    {WM_HSCROLL, WM_HSCROLL, 18},
    {WM_USER, 0x7FFF, 19},
    {WM_PALETTECHANGED, WM_PALETTECHANGED, 20},
    {WM_QUERYNEWPALETTE, WM_QUERYNEWPALETTE, 21},
};

const WindowSlotTable kSlots(kSlotRows, kSlotCount);

}  // namespace

// The position in this array is the slot number in kSlotRows, so both must change together:
// WM_TIMER has slot 14, and OnTimer stands at index 14.
const SlotHandlerWindow::Handler ScheduleWindow::kHandlers[] = {
    &ScheduleWindow::OnCommand,        &ScheduleWindow::OnSize,
    &ScheduleWindow::OnMove,           &ScheduleWindow::OnCreate,
    &ScheduleWindow::OnPaint,          &ScheduleWindow::OnKeyDown,
    &ScheduleWindow::OnKeyUp,          &ScheduleWindow::OnLButtonUp,
    &ScheduleWindow::OnLButtonDown,    &ScheduleWindow::OnLButtonDblClk,
    &ScheduleWindow::OnRButtonUp,      &ScheduleWindow::OnRButtonDown,
    &ScheduleWindow::OnMouseMove,      &ScheduleWindow::OnShowWindow,
    &ScheduleWindow::OnTimer,          &ScheduleWindow::OnActivate,
    &ScheduleWindow::OnCaptureChanged, &ScheduleWindow::OnVScroll,
    &ScheduleWindow::OnHScroll,        &ScheduleWindow::OnUserMessage,
    &ScheduleWindow::OnPaletteChanged, &ScheduleWindow::OnQueryNewPalette,
};

ScheduleWindow::ScheduleWindow() : SlotHandlerWindow(kSlots, kHandlers)
{
    // Checks the number of handlers but not their order; two swapped entries would still compile.
    static_assert(sizeof kHandlers / sizeof kHandlers[0] == kSlotCount, "one handler per slot");
}

const WindowSlotTable& ScheduleWindow::SlotTable()
{
    return kSlots;
}

// place holds edges, while Create wants a size: a left of 10 and a right of 110 give a width of
// 100.
int ScheduleWindow::CreateChild(const char* className, UINT classStyle, HCURSOR cursor,
                                HBRUSH brush, HINSTANCE instance, HWND parent, const RECT& place,
                                int id)
{
    WNDCLASSA cls = {};
    cls.style = classStyle;
    cls.hInstance = instance;
    cls.hCursor = cursor;
    cls.hbrBackground = brush;
    cls.lpszClassName = className;
    // For a child window the menu argument carries the control id, hence the cast of id to HMENU.
    return Create(className, "", WS_VISIBLE, place.left, place.top, place.right - place.left,
                  place.bottom - place.top, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr, &cls);
}

int ScheduleWindow::Create(const char* className, const char* windowName, DWORD style, int x, int y,
                           int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                           void* createParam, const WNDCLASSA* cls)
{
    WNDCLASSA windowClass = {};
    if (cls != nullptr) {
        // A given class is taken over whole, so the caller must have set its lpszClassName and
        // hInstance too; className is not copied into it here.
        windowClass = *cls;
    } else {
        windowClass.style = CS_DBLCLKS;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = className;
    }
    return SlotWindow::Create(className, windowName, style | WS_CHILD, x, y, width, height, parent,
                              menu, instance, createParam, &windowClass, 1);
}
