/*
 * Builds a strip of subclassed push buttons and turns their mouse input into column resizing and
 * sorting. ButtonProc catches a button's mouse message and sends it to the strip with the column
 * number as wParam; OnStripMessage() puts it to the model, and Apply() carries out the model's
 * reply: cursor, button positions, repainting, then notifications to the parent. The model and
 * buttons_ share one index per column, so both grow together in AddColumn(). The pressed face and
 * the mouse capture are set by hand, since the button class is not given the left clicks.
 */
#include "plugins/messages/window/HeaderControl.h"

#include "foundation/GdiOwners.h"
#include "plugins/messages/view/MessageWindowCommands.h"
#include "plugins/messages/window/PopupMenu.h"
#include "plugins/messages/window/QuelmResources.h"

namespace {

// The left button went down on a header button and did not come up yet: a right button
// released meanwhile opens no menu.
bool g_leftDown = false;

const int kMarkSize = 10;
const int kMarkTop = 7;

}  // namespace

const char HeaderControl::kClassName[] = "Quelm_HeaderControl";

HeaderControl::HeaderControl(HINSTANCE module, HWND parent, int width, int height, int minimumWidth,
                             int notifyId)
    : module_(module),
      parent_(parent),
      width_(width),
      height_(height),
      notifyId_(notifyId),
      model_(minimumWidth),
      boundaryCursor_(LoadCursorA(module, MAKEINTRESOURCEA(IDC_QUELM_BOUNDARY))),
      draggingCursor_(LoadCursorA(module, MAKEINTRESOURCEA(IDC_QUELM_DRAGGING)))
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = StripProc;
    // Room for the HeaderControl pointer that StripProc keeps at offset 0; without these bytes
    // SetWindowLongPtr would fail there.
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);  // already registered by an earlier header: no failure
    // The last argument travels as the creation parameter, which StripProc stores on WM_CREATE.
    // WS_CLIPCHILDREN keeps the strip's background from being painted over the buttons.
    strip_ = CreateWindowExA(0, kClassName, "Header", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                             width, height, parent, nullptr, module, this);
}

HeaderControl::~HeaderControl()
{
    // The strip goes with its parent too; when that is still there, it goes now.
    if (strip_ && IsWindow(strip_)) {
        // With the pointer cleared, the messages of the destruction go to DefWindowProc and not to
        // an object that is being torn down.
        SetWindowLongPtrA(strip_, 0, 0);
        DestroyWindow(strip_);
    }
    // Freed after the strip: DestroyWindow also destroys the child buttons, and ButtonProc still
    // reads these records for their last messages.
    for (HeaderButton* button : buttons_) delete button;
}

bool HeaderControl::AddColumn(const char* title, int weight, bool sortable)
{
    if (!model_.AddColumn(weight, sortable, width_)) return false;
    const int column = model_.ColumnCount() - 1;
    const HWND window = CreateWindowExA(
        0, "BUTTON", title, WS_CHILD | WS_VISIBLE, model_.Left(column), 0, model_.Width(column),
        height_, strip_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(column)), module_, nullptr);
    HeaderButton* button = new HeaderButton{this, window, nullptr, column};
    buttons_.push_back(button);
    PlaceButtons();
    // A column whose window could not be made stays in the list with a null handle, so that later
    // columns keep their indexes.
    if (window == nullptr) return true;
    g_leftDown = false;
    // The record is attached before the procedure is replaced, because ButtonProc finds it, and
    // through it the old procedure, in the user data.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(button));
    button->buttonProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProc)));
    return true;
}

void HeaderControl::Resize(int width, int y)
{
    width_ = width;
    MoveWindow(strip_, 0, y, width, height_, TRUE);
    model_.Distribute(width);
    PlaceButtons();
}

int HeaderControl::GetColumnWidth(int column) const
{
    RECT client = {};
    GetClientRect(GetButton(column), &client);
    return client.right;
}

int HeaderControl::GetHeight() const
{
    RECT rect = {};
    GetWindowRect(strip_, &rect);
    return rect.bottom - rect.top;
}

void HeaderControl::SetFont(HFONT font)
{
    for (HeaderButton* button : buttons_) {
        SendMessageA(button->window, WM_SETFONT, reinterpret_cast<WPARAM>(font), button->column);
    }
    Redraw();
}

int HeaderControl::SetSortColumn(int column, int state)
{
    // Changes the model alone: nothing is repainted here and the parent is not told.
    // RedrawSortMarks() makes the new mark visible.
    return model_.SetSortColumn(column, state);
}

void HeaderControl::RedrawSortMarks()
{
    for (HeaderButton* button : buttons_) {
        // A pushed button paints no mark (see WM_PAINT in OnButtonMessage()), so each one is
        // released before it is repainted.
        SendMessageA(button->window, BM_SETSTATE, FALSE, 0);
        InvalidateRect(button->window, nullptr, TRUE);
        UpdateWindow(button->window);
    }
}

void HeaderControl::Redraw()
{
    for (HeaderButton* button : buttons_) InvalidateRect(button->window, nullptr, TRUE);
    InvalidateRect(strip_, nullptr, TRUE);
}

int HeaderControl::HasCapture() const
{
    const HWND capture = GetCapture();
    for (HeaderButton* button : buttons_) {
        // GetCapture gives null when no window of this thread has the mouse; the null test keeps
        // that from matching a column without a window.
        if (capture != nullptr && capture == button->window) return 1;
    }
    return 0;
}

HWND HeaderControl::GetButton(int column) const
{
    return column >= 0 && column < static_cast<int>(buttons_.size()) ? buttons_[column]->window
                                                                     : nullptr;
}

LRESULT CALLBACK HeaderControl::StripProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return 0;
    }
    HeaderControl* control = reinterpret_cast<HeaderControl*>(GetWindowLongPtrA(window, 0));
    // Messages that arrive before WM_CREATE, or after the destructor cleared the slot, find no
    // object.
    if (control == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    return control->OnStripMessage(message, wParam, lParam);
}

LRESULT HeaderControl::OnStripMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // In the mouse messages forwarded by the buttons wParam is the column, and lParam holds the
    // position within that button, not within the strip.
    const int column = static_cast<int>(wParam);
    switch (message) {
    // Serves as the request to drop a press or drag; no notification structure is read.
    case WM_NOTIFY: Cancel(); return 0;
    case WM_COMMAND: return OnCommand(wParam, static_cast<int>(lParam));
    case WM_MOUSEMOVE: return OnMouseMove(column, lParam);
    case WM_LBUTTONDOWN: return OnLeftDown(column);
    case WM_LBUTTONUP: return OnLeftUp(column, lParam);
    case WM_LBUTTONDBLCLK: return OnDoubleClick(column);
    case WM_RBUTTONUP: return OnRightUp(column);
    default: return DefWindowProcA(strip_, message, wParam, lParam);
    }
}

LRESULT CALLBACK HeaderControl::ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HeaderButton* button =
        reinterpret_cast<HeaderButton*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (button == nullptr || button->buttonProc == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    return OnButtonMessage(*button, message, wParam, lParam);
}

LRESULT HeaderControl::OnButtonMessage(HeaderButton& button, UINT message, WPARAM wParam,
                                       LPARAM lParam)
{
    const HWND strip = button.control->strip_;
    const WPARAM column = static_cast<WPARAM>(button.column);
    switch (message) {
    case WM_PAINT: {
        const LRESULT result =
            CallWindowProcA(button.buttonProc, button.window, message, wParam, lParam);
        if (!button.control->IsPushed(button.column)) button.control->DrawSortMark(button);
        return result;
    }
    case WM_RBUTTONDOWN: return 0;
    case WM_SETCURSOR:
        // Over a boundary the pointer keeps the boundary's cursor between moves.
        if (button.control->GetMouseMode() == HeaderModel::kResize) {
            SetCursor(button.control->boundaryCursor_);
            return TRUE;
        }
        return CallWindowProcA(button.buttonProc, button.window, message, wParam, lParam);
    // OnRightUp() hands the menu this button's window; the choice goes on with the column in
    // lParam, where OnCommand() expects it.
    case WM_COMMAND: return SendMessageA(strip, WM_COMMAND, wParam, button.column);
    case WM_MOUSEMOVE: return SendMessageA(strip, message, column, lParam);
    case WM_LBUTTONDBLCLK: g_leftDown = true; return SendMessageA(strip, message, column, lParam);
    case WM_RBUTTONUP:
        if (!g_leftDown) SendMessageA(strip, message, column, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        g_leftDown = true;
        // The strip answers 1 when the press should show. The capture is taken whatever the
        // answer, so that a drag keeps getting the moves and the release outside the button.
        if (SendMessageA(strip, message, column, lParam) == 1)
            SendMessageA(button.window, BM_SETSTATE, TRUE, 0);
        SetCapture(button.window);
        return 0;
    case WM_LBUTTONUP:
        g_leftDown = false;
        // The strip comes first: OnLeftUp() asks whether this button still has the capture, which
        // is released only further down.
        SendMessageA(strip, message, column, lParam);
        // The button paints its released face at once, over the mark the sort just drew:
        // painted again whole, it draws the mark on top.
        SendMessageA(button.window, BM_SETSTATE, FALSE, 0);
        if (GetCapture() == button.window) ReleaseCapture();
        InvalidateRect(button.window, nullptr, TRUE);
        UpdateWindow(button.window);
        return 0;
    case WM_NOTIFY:
        if (GetCapture() == button.window) ReleaseCapture();
        return 0;
    default: return CallWindowProcA(button.buttonProc, button.window, message, wParam, lParam);
    }
}

LRESULT HeaderControl::OnMouseMove(int column, LPARAM lParam)
{
    const HeaderModel::Reply reply =
        model_.MouseMove(column, static_cast<int>(LOWORD(lParam)), IsPushed(column));
    // The arrow is restored on moves only; Apply() sets just the two boundary cursors.
    if (reply.cursor == HeaderModel::kDefaultCursor) SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    Apply(reply, column, lParam);
    return 0;
}

LRESULT HeaderControl::OnLeftDown(int column)
{
    const HeaderModel::Reply reply = model_.LeftDown(column);
    Apply(reply, column, 0);
    return reply.answer;
}

LRESULT HeaderControl::OnLeftUp(int column, LPARAM lParam)
{
    const HWND button = GetButton(column);
    // The model is told whether the button still holds the mouse; it does not if another window
    // took the capture between press and release.
    const HeaderModel::Reply reply =
        model_.LeftUp(column, button != nullptr && GetCapture() == button);
    Apply(reply, column, lParam);
    return reply.answer;
}

LRESULT HeaderControl::OnDoubleClick(int column)
{
    const HeaderModel::Reply reply = model_.DoubleClick(column);
    if (reply.evened) {
        // The parent gets the boundary column's new width in the high word: 120 pixels give
        // 0x00780000.
        Apply(reply, column, MAKELPARAM(0, model_.Width(model_.Boundary())));
        return 0;
    }
    const HWND button = GetButton(column);
    if (model_.IsSortable(column) && button) {
        // Windows sends the second press of a double click as WM_LBUTTONDBLCLK instead of
        // WM_LBUTTONDOWN, so the pressed face and the capture are set here for the release that
        // follows.
        SendMessageA(button, BM_SETSTATE, TRUE, 0);
        SetCapture(button);
    }
    return 0;
}

LRESULT HeaderControl::OnRightUp(int column)
{
    if (!model_.IsSortable(column)) return 0;
    PopupMenu menu(module_);
    if (!menu.Create()) return 0;
    menu.AddSortGroup();
    POINT at = {};
    GetCursorPos(&at);
    menu.Track(GetButton(column), at.x, at.y, TPM_RIGHTBUTTON, nullptr);
    return 0;
}

LRESULT HeaderControl::OnCommand(WPARAM command, int column)
{
    const unsigned id = LOWORD(command);
    if (id != MessageWindowCommand::kSortAscending && id != MessageWindowCommand::kSortDescending)
        return 0;
    const int state = id == MessageWindowCommand::kSortDescending ? HeaderModel::kDescending
                                                                  : HeaderModel::kAscending;
    Apply(model_.MenuSort(column, state), column, 0);
    return 0;
}

void HeaderControl::Cancel()
{
    for (HeaderButton* button : buttons_) SendMessageA(button->window, WM_NOTIFY, 0, 0);
    model_.Cancel();
}

void HeaderControl::Apply(const HeaderModel::Reply& reply, int column, LPARAM position)
{
    if (reply.cursor == HeaderModel::kBoundaryCursor) SetCursor(boundaryCursor_);
    if (reply.cursor == HeaderModel::kDraggingCursor) SetCursor(draggingCursor_);
    // Buttons move before the parent is told, so a parent that calls GetColumnWidth() while
    // handling the notification reads the new widths.
    if (reply.moved) PlaceButtons();
    for (int repaint : reply.repaint) {
        const HWND button = GetButton(repaint);
        InvalidateRect(button, nullptr, TRUE);
        UpdateWindow(button);
    }
    if (reply.evened) Notify(MessageWindowNotify::kColumnsEvened, notifyId_, position);
    if (reply.resized) Notify(MessageWindowNotify::kColumnsResized, notifyId_, position);
    // This one carries the sorted column where the other two carry the strip's id, and a sort
    // state as lParam.
    if (reply.sorted)
        Notify(MessageWindowNotify::kSortChanged, static_cast<WPARAM>(model_.SortedColumn()),
               model_.SortStateOf(column));
}

void HeaderControl::Notify(unsigned code, WPARAM low, LPARAM lParam)
{
    // Unlike the common controls' WM_NOTIFY, lParam is a plain number and not an NMHDR pointer;
    // the code is the high word of wParam. SendMessage returns only after the parent has handled
    // it.
    SendMessageA(parent_, WM_NOTIFY, MAKEWPARAM(low, code), lParam);
}

void HeaderControl::PlaceButtons()
{
    for (HeaderButton* button : buttons_) {
        MoveWindow(button->window, model_.Left(button->column), 0, model_.Width(button->column),
                   height_, TRUE);
    }
}

void HeaderControl::DrawSortMark(const HeaderButton& button) const
{
    const int state = model_.SortStateOf(button.column);
    if (state != HeaderModel::kAscending && state != HeaderModel::kDescending) return;
    const HICON mark = static_cast<HICON>(
        LoadImageA(module_,
                   MAKEINTRESOURCEA(state == HeaderModel::kAscending ? IDI_QUELM_SORT_UP
                                                                     : IDI_QUELM_SORT_DOWN),
                   IMAGE_ICON, kMarkSize, kMarkSize, LR_SHARED));
    if (mark == nullptr) return;
    RECT client = {};
    GetClientRect(button.window, &client);
    // In a button 120 pixels wide the mark covers x 110 to 119 and y 7 to 16.
    DrawIconEx(WindowDC(button.window), client.right - kMarkSize, kMarkTop, mark, kMarkSize,
               kMarkSize, 0, nullptr, DI_NORMAL);
}

bool HeaderControl::IsPushed(int column) const
{
    const HWND button = GetButton(column);
    return button != nullptr && (SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}
