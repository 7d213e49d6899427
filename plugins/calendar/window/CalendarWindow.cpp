/*
 * Creates the calendar window and routes its messages, and those of its small buttons, to a single
 * CalendarView. WM_CREATE makes the view and WM_DESTROY deletes it; in between, the window
 * procedure hands it painting, layout, mouse, timer and host messages. The subclassed buttons find
 * it through the same global. A month button's messages go to its MonthButtonRepeat, whose answer
 * is a set of action bits that become timers, redraws and WM_COMMAND steps sent back to the
 * window.
 */
#include "plugins/calendar/window/CalendarWindow.h"

#include "foundation/protocol/CalendarMessages.h"
#include "plugins/calendar/window/CalendarView.h"

#include <windowsx.h>

namespace {

const char kClassName[] = "Calendar";
const char kWindowName[] = "CALENDAR";
// CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_PARENTDC
const UINT kClassStyle = 0x8B;

// Owned here: set by OnCreate, deleted and nulled by OnDestroy.
CalendarView* g_view = nullptr;
WNDPROC g_buttonProc = nullptr;

// The point is in client coordinates. PtInRect leaves out the right and bottom edges, so on a
// button 20 wide x = 19 is on it and x = 20 is not.
bool PointOnButton(HWND button, POINT point)
{
    RECT client;
    GetClientRect(button, &client);
    return PtInRect(&client, point) != 0;
}

// WM_TIMER carries no mouse position, so the cursor is asked for directly. When it cannot be read
// it counts as off the button.
bool CursorOnButton(HWND button)
{
    POINT cursor;
    if (!GetCursorPos(&cursor)) return false;
    ScreenToClient(button, &cursor);
    return PointOnButton(button, cursor);
}

// Carries out what the repeat asks of a month button.
void ApplyRepeat(CalendarView& view, HWND button, int id, int actions)
{
    // Stopping comes before starting because both delays share one timer id: killed afterwards,
    // the new timer would be lost. Setting the timer again under that id replaces the first delay
    // with the repeat interval.
    if (actions & MonthButtonRepeat::kStopTimer) KillTimer(button, CalendarView::kRepeatTimer);
    if (actions & MonthButtonRepeat::kStartFirstDelay) {
        SetTimer(button, CalendarView::kRepeatTimer, MonthButtonRepeat::kFirstDelayMs, nullptr);
    }
    if (actions & MonthButtonRepeat::kStartRepeat) {
        SetTimer(button, CalendarView::kRepeatTimer, MonthButtonRepeat::kRepeatMs, nullptr);
    }
    if (actions & MonthButtonRepeat::kRedraw) InvalidateRect(button, nullptr, FALSE);
    if (actions & MonthButtonRepeat::kStep) {
        // Sent rather than posted, so the step is finished on return. For the next button the id 2
        // and code 9 make wParam 0x00090002, which the window procedure splits again for
        // OnCommand.
        SendMessageA(view.Window(), WM_COMMAND, MAKEWPARAM(id, CalendarView::kRepeatStep),
                     reinterpret_cast<LPARAM>(button));
    }
}

// Returns true when the message was handled without the button procedure.
bool MonthButtonMessage(CalendarView& view, HWND button, int id, UINT message, WPARAM wParam,
                        LPARAM lParam)
{
    MonthButtonRepeat& repeat = view.Repeat(id);
    switch (message) {
    case WM_LBUTTONDOWN: ApplyRepeat(view, button, id, repeat.ButtonDown()); return false;
    case WM_LBUTTONUP:
        // The button procedure sends the click first, which steps unless the press repeated.
        CallWindowProcA(g_buttonProc, button, message, wParam, lParam);
        // The click may have run code that ended the calendar, and the repeat state lives inside
        // the view, so the view is looked up again before either is touched.
        if (CurrentCalendarView()) ApplyRepeat(view, button, id, repeat.ButtonUp());
        return true;
    case WM_MOUSEMOVE:
        // A move counts only while the button holds the capture, that is, during a press. The
        // coordinates are signed, since a captured pointer can be left of or above the button.
        if (GetCapture() == button) {
            const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ApplyRepeat(view, button, id, repeat.MouseMove(PointOnButton(button, point)));
        }
        return false;
    case WM_TIMER:
        if (wParam != CalendarView::kRepeatTimer) return false;
        ApplyRepeat(view, button, id, repeat.Timer(CursorOnButton(button)));
        return true;
    case WM_SHOWWINDOW:
        // wParam is zero when the button is being hidden, which can happen in the middle of a
        // press.
        if (!wParam) ApplyRepeat(view, button, id, repeat.Hidden());
        return false;
    default: return false;
    }
}

bool CaptionButtonMessage(CalendarView& view, HWND button, int id, UINT message, WPARAM wParam,
                          LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN) {
        view.SetCaptionState(id, CalendarView::kCaptionPressed);
        return false;
    }
    if (message != WM_LBUTTONUP) return false;
    // The button procedure sends the click from inside this call, so the caption stays in its
    // pressed state while the command runs, and the view must be looked up again afterwards.
    CallWindowProcA(g_buttonProc, button, message, wParam, lParam);
    if (CalendarView* current = CurrentCalendarView()) {
        // Gives the keyboard focus to the calendar's parent, so that the clicked button does not
        // keep it.
        SetFocus(GetParent(current->Window()));
        current->SetCaptionState(id, CalendarView::kCaptionReleased);
    }
    return true;
}

// A handled message must not reach the button procedure again: the release handlers have already
// called it, and a second call would process the release twice. Without a view the button behaves
// as a plain one.
LRESULT CALLBACK CalendarButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    CalendarView* view = CurrentCalendarView();
    const int id = GetDlgCtrlID(button);
    if (view) {
        const bool monthButton = id == CalendarView::kPrevious || id == CalendarView::kNext;
        const bool handled = monthButton
                                 ? MonthButtonMessage(*view, button, id, message, wParam, lParam)
                                 : CaptionButtonMessage(*view, button, id, message, wParam, lParam);
        if (handled) return 0;
    }
    return CallWindowProcA(g_buttonProc, button, message, wParam, lParam);
}

bool HasView()
{
    return g_view != nullptr;
}

LRESULT OnCreate(HWND window)
{
    // The global is set before Create runs, so messages sent to the window during Create already
    // find the view.
    g_view = new CalendarView(
        window, reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)));
    g_view->Create();
    return 0;
}

void OnDestroy()
{
    delete g_view;
    g_view = nullptr;
}

}  // namespace

CalendarView* CurrentCalendarView()
{
    return g_view;
}

void SubclassCalendarButton(HWND button)
{
    const WNDPROC previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CalendarButtonProc)));
    // One saved procedure serves all the buttons, so they must share a window class. Keeping the
    // first value also means that subclassing a button twice cannot store CalendarButtonProc
    // itself, which would then call itself endlessly.
    if (!g_buttonProc) g_buttonProc = previous;
}

LRESULT CALLBACK CalendarWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) return OnCreate(window);
    if (message == WM_DESTROY) {
        OnDestroy();
        return 0;
    }
    // Every other message finds the view first: none arrives before WM_CREATE or after
    // WM_DESTROY that could use it.
    if (!HasView()) return DefWindowProcA(window, message, wParam, lParam);
    CalendarView& view = *g_view;
    switch (message) {
    case WM_PAINT: view.Paint(); return 0;
    case WM_CLOSE:
        // Only the host ends the calendar (FinishChildWindow); a close merely hides it.
        ShowWindow(window, SW_HIDE);
        return 0;
    case WM_SHOWWINDOW:
        if (wParam) view.Layout(true);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const WINDOWPOS* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        // Pure moves and z-order changes carry SWP_NOSIZE and need no layout. As DefWindowProc is
        // not called here, it does not generate WM_SIZE from this message, so a resize has to be
        // laid out at this point.
        if (position && !(position->flags & SWP_NOSIZE)) view.Layout(IsWindowVisible(window) != 0);
        return 0;
    }
    case WM_SIZE: view.Layout(IsWindowVisible(window) != 0); return 0;
    case WM_NOTIFY:
    // With CS_DBLCLKS the second press of a quick pair arrives as a double click and ends here:
    // OnLButtonDown sees only the first press, while OnLButtonUp sees both releases.
    case WM_LBUTTONDBLCLK: return 0;
    case WM_TIMECHANGE: view.OnTimeChange(); return 0;
    case WM_COMMAND: view.OnCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_DRAWITEM:
        if (lParam) view.DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_TIMER:
        if (wParam == CalendarView::kMinuteTimer) view.OnMinuteTimer();
        return 0;
    case WM_MOUSEMOVE: view.RelayMouse(wParam, lParam); return 0;
    case WM_LBUTTONDOWN: view.OnLButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONUP: view.OnLButtonUp(); return 0;
    case CalendarMessage::UM_DATE_FORMAT: view.SetEraBase(static_cast<int>(wParam)); return 1;
    case CalendarMessage::UM_FONT_SIZE:
        // The size in lParam is taken only when wParam is 2; any other value changes nothing and
        // answers 0.
        return wParam == 2 ? view.SetFontSize(static_cast<int>(lParam)) : 0;
    case CalendarMessage::UM_CALENDAR_DAY_COLOURS: return view.FillDayColours(lParam);
    case CalendarMessage::UM_ADMIN_MODE: view.SetEditMode(1); return 0;
    case CalendarMessage::UM_RELOGON: view.SetEditMode(0); return 0;
    case CalendarMessage::UM_CALENDAR_ATTACH: return view.Attach(reinterpret_cast<HWND>(lParam));
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND CreateCalendarWindow(HWND host, HINSTANCE module)
{
    WNDCLASSA windowClass = {};
    windowClass.style = kClassStyle;
    windowClass.lpfnWndProc = CalendarWndProc;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassA(&windowClass)) return nullptr;
    // WM_CREATE is handled inside this call, so the view already exists when the handle is
    // returned.
    return CreateWindowExA(0, kClassName, kWindowName, WS_CHILD | WS_VISIBLE, 100, 100, 114, 163,
                           host, nullptr, module, nullptr);
}
