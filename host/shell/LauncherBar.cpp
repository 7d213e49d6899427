/*
 * Builds the bar window with its scroll and item buttons, and turns mouse input into button
 * states, commands and menus. Item buttons are subclassed: ItemProc finds the bar through a window
 * property and hands the message to OnItemMessage, which keeps the pressed state, while a click
 * travels as WM_COMMAND through BarProc to the bar's parent. Sizes, the item count and scroll
 * steps go into model_, and Arrange moves the windows to match. Create must come before AddItem,
 * as the items are children of the bar window.
 */
#include "host/shell/LauncherBar.h"

#include "host/shell/MainWindowCommands.h"
#include "host/shell/ToolFrame.h"
#include "foundation/WindowContextOf.h"

#include <commctrl.h>

namespace {

const char kClassName[] = "BBBClass";
// The window property on an item button that holds its LauncherBar, read back by ItemProc.
const char kItemProperty[] = "LauncherBarItem";

enum Picture { kUp = 0, kDown = 1, kUpDisabled = 2, kDownDisabled = 3 };

// The insets come off both sides: a 50 by 25 scroll button with insets 10 and 2 gets an icon of 30
// by 21.
void DrawIconButton(HDC dc, RECT rect, HICON icon, UINT state, int insetX, int insetY)
{
    DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | state);
    DrawIconEx(dc, rect.left + insetX, rect.top + insetY, icon, rect.right - rect.left - 2 * insetX,
               rect.bottom - rect.top - 2 * insetY, 0, nullptr, DI_NORMAL);
}

}  // namespace

LauncherBar::~LauncherBar()
{
    // DestroyWindow runs ItemProc before it returns, which sets item.window to null but does not
    // resize items_, so the loop stays valid.
    for (const Item& item : items_) {
        if (item.window) DestroyWindow(item.window);
    }
    // tip_ is not cleared when the control goes down with its owner, so the handle is tested
    // first.
    if (tip_ && IsWindow(tip_)) DestroyWindow(tip_);
    if (window_) DestroyWindow(window_);
}

HWND LauncherBar::Create(HWND parent, const RECT* rect, HICON defaultIcon, HICON up, HICON down,
                         HICON upDisabled, HICON downDisabled)
{
    if (!defaultIcon || !rect) return nullptr;
    defaultIcon_ = defaultIcon;
    pictures_[kUp] = up;
    pictures_[kDown] = down;
    pictures_[kUpDisabled] = upDisabled;
    pictures_[kDownDisabled] = downDisabled;
    const HINSTANCE instance =
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    WNDCLASSA windowClass = {};
    // A second bar in the same instance finds the class registered; registering it again would
    // fail.
    if (!GetClassInfoA(instance, kClassName, &windowClass)) {
        windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        windowClass.lpfnWndProc = BarProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kClassName;
        if (!RegisterClassA(&windowClass)) return nullptr;
    }
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    window_ =
        CreateWindowExA(0, kClassName, "child window", WS_CHILD | WS_VISIBLE | WS_BORDER,
                        rect->left, rect->top, width, height, parent, nullptr, instance, this);
    if (!window_) return nullptr;
    // The scroll buttons start without WS_VISIBLE; Arrange shows them once the items no longer
    // fit.
    const DWORD buttonStyle = WS_CHILD | BS_OWNERDRAW;
    upButton_ = CreateWindowExA(0, "BUTTON", "上", buttonStyle, 0, 0, 50, 50, window_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kScrollUpId)),
                                instance, nullptr);
    downButton_ = CreateWindowExA(0, "BUTTON", "下", buttonStyle, 0, 0, 50, 50, window_,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kScrollDownId)),
                                  instance, nullptr);
    // Room for the square buttons that fit, so a bar of 50 by 400 reserves 8. It is no limit, as
    // items_ can still grow.
    const int capacity = width > 0 ? height / width : 1;
    items_.reserve(capacity > 0 ? capacity : 1);
    // AddItem sizes the first button from these; Arrange then replaces them with the client size,
    // which the border makes smaller.
    model_.width = width;
    model_.height = height;
    return window_;
}

void LauncherBar::CreateTips()
{
    if (tip_ || !window_) return;
    const HINSTANCE instance =
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window_, GWLP_HINSTANCE));
    tip_ = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance, nullptr);
    if (!tip_) return;
    SendMessageA(tip_, TTM_SETDELAYTIME, TTDT_INITIAL, 500);
    SendMessageA(tip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, 3000);
    SendMessageA(tip_, TTM_SETDELAYTIME, TTDT_RESHOW, 200);
    // Catches up with the texts that SetTip stored while there was no control.
    for (int i = 0; i < GetCount(); ++i) AddTipTool(i);
}

void LauncherBar::AddTipTool(int index)
{
    if (!tip_ || items_[index].tip.empty()) return;
    TOOLINFOA tool = {};
    // The V1 size leaves out the later trailing fields, so common controls before version 6 accept
    // the structure too.
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    // uId is a window handle here, and TTF_SUBCLASS lets the control watch that button's mouse
    // messages without relaying.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(items_[index].window);
    tool.lpszText = const_cast<char*>(items_[index].tip.c_str());
    SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

int LauncherBar::AddItem(HICON largeIcon, HICON smallIcon, int commandId)
{
    // After these two lines the icons are both set or both null, so the third need only test one
    // of them.
    if (!largeIcon) largeIcon = smallIcon;
    if (!smallIcon) smallIcon = largeIcon;
    if (!largeIcon) largeIcon = smallIcon = defaultIcon_;
    const int index = GetCount();
    const HINSTANCE instance =
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window_, GWLP_HINSTANCE));
    const HWND button = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0,
                                        model_.width * index, model_.width, model_.width, window_,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(commandId)),
                                        instance, nullptr);
    if (!button) return -3;
    Item item = {button, nullptr, largeIcon, smallIcon, 0, 1, 0, std::string()};
    // ItemProc needs both the property and the entry in items_; until both exist a message goes to
    // DefWindowProcA, so no half-made item is used.
    item.classProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ItemProc)));
    SetPropA(button, kItemProperty, this);
    items_.push_back(item);
    Arrange();
    return index;
}

void LauncherBar::SetTip(int index, const char* text)
{
    if (!Valid(index)) return;
    items_[index].tip = text ? text : "";
    AddTipTool(index);
}

HWND LauncherBar::GetItemWindow(int index) const
{
    return Valid(index) ? items_[index].window : nullptr;
}

int LauncherBar::FindItem(HWND window) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (items_[i].window == window) return i;
    }
    return -1;
}

// Returns the former large icon. A null small icon takes the new large one. The bar destroys none
// of the icons it is given, so they stay the caller's.
HICON LauncherBar::SetIcons(int index, HICON largeIcon, HICON smallIcon)
{
    if (!Valid(index)) return nullptr;
    const HICON former = items_[index].large;
    items_[index].large = largeIcon ? largeIcon : defaultIcon_;
    items_[index].small = smallIcon ? smallIcon : items_[index].large;
    Repaint(index);
    return former;
}

// Changes the look and the stored state but sends no command.
void LauncherBar::SetPressed(int index, int pressed)
{
    if (!Valid(index)) return;
    items_[index].pressed = pressed ? 1 : 0;
    Repaint(index);
}

void LauncherBar::SetEnabled(int index, int enabled)
{
    if (!Valid(index)) return;
    items_[index].enabled = enabled ? 1 : 0;
    // A button drawn disabled takes no click and no key either.
    if (items_[index].window) EnableWindow(items_[index].window, enabled ? TRUE : FALSE);
    Repaint(index);
}

void LauncherBar::SetToggle(int index, int toggle)
{
    if (Valid(index)) items_[index].toggle = toggle ? 1 : 0;
}

int LauncherBar::IsPressed(int index) const
{
    return Valid(index) ? items_[index].pressed : 0;
}

void LauncherBar::Repaint(int index) const
{
    // No erase is asked for, since DrawItem covers the whole button.
    InvalidateRect(items_[index].window, nullptr, FALSE);
}

void LauncherBar::Scroll(int down)
{
    model_.Scroll(down);
    // The model has already arranged itself with its last sizes; this takes the present ones and
    // moves the windows.
    Arrange();
}

void LauncherBar::Arrange()
{
    // WM_SIZE arrives during CreateWindowExA, before Create has stored window_.
    if (!window_) return;
    RECT rect;
    GetClientRect(window_, &rect);
    model_.width = rect.right - rect.left;
    model_.height = rect.bottom - rect.top;
    model_.count = GetCount();
    // When the bar is too narrow the windows stay where they are.
    if (!model_.Arrange()) return;
    const int width = model_.width;
    HDWP batch = BeginDeferWindowPos(GetCount() + 2);
    for (int i = 0; i < GetCount() && batch; ++i) {
        const UINT show = model_.IsShown(i) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
        // Hidden buttons are placed too. With width 50 and first 2, button 0 gets top 25 - 100 =
        // -75. A failed call gives null, which ends the loop, and the batch must then not be
        // ended.
        batch = DeferWindowPos(batch, items_[i].window, nullptr, 0, model_.ButtonTop(i), width,
                               width, SWP_NOZORDER | show);
    }
    if (batch) EndDeferWindowPos(batch);
    const UINT scrollShow = model_.scrolling ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    SetWindowPos(upButton_, nullptr, 0, 0, width, width / 2, SWP_NOZORDER | scrollShow);
    SetWindowPos(downButton_, nullptr, 0, model_.height - width / 2, width, width / 2,
                 SWP_NOZORDER | scrollShow);
    InvalidateRect(upButton_, nullptr, FALSE);
    InvalidateRect(downButton_, nullptr, FALSE);
}

void LauncherBar::DrawItem(HDC dc, int index) const
{
    const Item& item = items_[index];
    RECT rect;
    GetClientRect(item.window, &rect);
    const int width = rect.right - rect.left;
    // Below 32 pixels the small icon is used, so the large one is not shrunk.
    const HICON icon = width < 32 ? item.small : item.large;
    const int inset = 2;
    if (item.enabled) {
        DrawIconButton(dc, rect, icon, item.pressed ? DFCS_PUSHED : 0, inset, inset);
        return;
    }
    const int size = width < 32 ? 16 : 32;
    // The monochrome copy belongs to this call and is destroyed below; if it cannot be made, the
    // coloured icon is drawn.
    const HICON mono = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, size, size, LR_MONOCHROME));
    DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH);
    RECT face = {rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset};
    FillRect(dc, &face, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    DrawIconEx(dc, face.left, face.top, mono ? mono : icon, face.right - face.left,
               face.bottom - face.top, 0, nullptr, DI_NORMAL);
    if (mono) DestroyIcon(mono);
}

void LauncherBar::DrawScrollButton(const DRAWITEMSTRUCT* draw) const
{
    const bool up = draw->CtlID == kScrollUpId;
    const bool enabled = up ? model_.upEnabled : model_.downEnabled;
    const HICON picture =
        pictures_[up ? (enabled ? kUp : kUpDisabled) : (enabled ? kDown : kDownDisabled)];
    // The scroll windows are not disabled at the end of the travel, so a press there is kept from
    // showing as pushed.
    const UINT state = enabled && (draw->itemState & ODS_SELECTED) ? DFCS_PUSHED : 0;
    DrawIconButton(draw->hDC, draw->rcItem, picture, state, 10, 2);
}

void LauncherBar::OfferMenu(int index)
{
    MainWindowMessage::RightClickOffer offer = {};
    const HWND parent = GetParent(window_);
    // The main window is taken to be the bar's grandparent; without one there is no menu.
    const HWND mainWindow = parent ? GetParent(parent) : nullptr;
    if (!mainWindow) return;
    const int id = GetDlgCtrlID(items_[index].window);
    // SendMessageA waits for the answer, so offer can live on the stack. A button with id 200 asks
    // with 1200.
    SendMessageA(mainWindow, WM_COMMAND, static_cast<WPARAM>(id + kRightClickOffset),
                 reinterpret_cast<LPARAM>(&offer));
    // Ends the text even if the receiver filled the whole array.
    offer.text[sizeof offer.text - 1] = '\0';
    if (offer.id == 0 || offer.text[0] == '\0') return;
    const HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(offer.id), offer.text);
    POINT point;
    GetCursorPos(&point);
    // Without TPM_RETURNCMD the choice goes to the main window as a WM_COMMAND with offer.id, so
    // the menu can be destroyed straight after.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, point.x, point.y, 0, mainWindow, nullptr);
    DestroyMenu(menu);
}

LRESULT LauncherBar::OnItemMessage(int index, HWND window, UINT message, WPARAM wParam,
                                   LPARAM lParam)
{
    Item& item = items_[index];
    // Copied out because a handler run by the click or the menu may add a button and make items_
    // reallocate, after which item is stale. Don't use item after those calls.
    const WNDPROC classProc = item.classProc;
    switch (message) {
    case WM_LBUTTONDOWN:
        pressedBefore_ = item.pressed;
        // A toggle flips on the press, not the release. One that is down goes from 1 to 0, and a
        // release outside the button puts 1 back from pressedBefore_.
        item.pressed = item.toggle ? !item.pressed : 1;
        // Capture brings the release here even when the mouse has left the button.
        SetCapture(window);
        Repaint(index);
        return CallWindowProcA(classProc, window, message, wParam, lParam);
    case WM_LBUTTONUP: {
        RECT rect;
        GetClientRect(window, &rect);
        // Under capture the coordinates can be negative, so the words are read as signed: 0xFFFB
        // is -5.
        const POINT point = {static_cast<short>(LOWORD(lParam)),
                             static_cast<short>(HIWORD(lParam))};
        if (!PtInRect(&rect, point)) item.pressed = pressedBefore_;
        if (!item.toggle) item.pressed = 0;
        Repaint(index);
        // The class procedure sends the click from here, so the state is settled first and a
        // command handler sees the new value in IsPressed.
        const LRESULT answer = CallWindowProcA(classProc, window, message, wParam, lParam);
        if (GetCapture() == window) ReleaseCapture();
        return answer;
    }
    case WM_COMMAND: return SendMessageA(GetParent(window_), message, wParam, lParam);
    case WM_RBUTTONDOWN:
        // No menu while this button holds the capture, that is during a left press.
        if (GetCapture() != window) OfferMenu(index);
        return CallWindowProcA(classProc, window, message, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, &paint);
        DrawItem(dc, index);
        EndPaint(window, &paint);
        return 0;
    }
    default: return CallWindowProcA(classProc, window, message, wParam, lParam);
    }
}

LRESULT CALLBACK LauncherBar::ItemProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LauncherBar* bar = static_cast<LauncherBar*>(GetPropA(window, kItemProperty));
    const int index = bar ? bar->FindItem(window) : -1;
    if (index < 0) return DefWindowProcA(window, message, wParam, lParam);
    // The last message of a button. Its entry stays in items_ with a null window, so the other
    // indexes don't shift. classProc is read first because it still has to be called after the
    // hook is gone.
    if (message == WM_NCDESTROY) {
        const WNDPROC classProc = bar->items_[index].classProc;
        RemovePropA(window, kItemProperty);
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(classProc));
        bar->items_[index].window = nullptr;
        return CallWindowProcA(classProc, window, message, wParam, lParam);
    }
    return bar->OnItemMessage(index, window, message, wParam, lParam);
}

LRESULT CALLBACK LauncherBar::BarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LauncherBar* bar = WindowContextOf<LauncherBar>(window, message, lParam, WM_CREATE);
    if (message == WM_CREATE) return 0;
    if (!bar) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_SIZE: bar->Arrange(); return 0;
    case WM_ERASEBKGND: PaintDesktopColour(window, reinterpret_cast<HDC>(wParam)); return 1;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Item buttons draw themselves on WM_PAINT, so a WM_DRAWITEM from them is answered without
        // drawing.
        if (draw->CtlID == kScrollUpId || draw->CtlID == kScrollDownId) {
            bar->DrawScrollButton(draw);
        }
        return 0;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // An item whose command id equals one of the scroll ids would scroll the bar instead of
        // reaching the parent.
        if (id == kScrollUpId || id == kScrollDownId) {
            bar->Scroll(id == kScrollDownId ? 1 : 0);
            // Takes the keyboard focus away from the scroll button that was clicked.
            SetFocus(GetParent(window));
            return 1;
        }
        return SendMessageA(GetParent(window), message, wParam, lParam);
    }
    case WM_NCDESTROY:
        // Keeps the destructor from destroying the window again, and makes Arrange and CreateTips
        // do nothing.
        bar->window_ = nullptr;
        return DefWindowProcA(window, message, wParam, lParam);
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
