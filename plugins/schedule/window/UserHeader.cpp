/*
 * Runs the row of user blocks above the schedule's columns and lets the mouse reorder or resize
 * them. The blocks are child windows that report hovering and presses by message; Press captures
 * the mouse, so the moves and the release then come to the header itself. UserHeaderModel decides
 * what a press or move means and computes positions, while this code moves the windows, updates
 * the shared user list and tells the host. A drag or resize ends through Drop, or through
 * OnCaptureChanged when the capture is lost first.
 */
#include "plugins/schedule/window/UserHeader.h"

#include "foundation/GdiOwners.h"
#include "plugins/schedule/window/Bevel.h"
#include "plugins/schedule/window/ButtonBlock.h"
#include "plugins/schedule/window/DravikResources.h"
#include "plugins/schedule/model/ShownUserList.h"

#include <windowsx.h>

#include <string>

namespace {

const int kIconSize = 64;
const int kBlockHeight = 20;
// The viewing right whose users' blocks carry the header's icon: the viewer may look, not change.
const int kReadOnlyRight = 1;

}  // namespace

UserHeader::UserHeader(HINSTANCE instance, double shownCount, ShownUserList& users,
                       UserHeaderHost& host)
    : instance_(instance), users_(users), host_(host), model_(shownCount)
{
    // Loaded without LR_SHARED, so the header owns the icon and the destructor destroys it. The
    // font is a stock object and is not deleted.
    icon_ = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_DRAVIK_HEADER), IMAGE_ICON,
                                          kIconSize, kIconSize, 0));
    font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

UserHeader::~UserHeader()
{
    for (int i = 0; i < model_.GetBlockCount(); ++i) delete BlockAt(i);
    // The model hands out the dragged block separately from the row. Without a drag the pointer is
    // null, and deleting null does nothing.
    delete static_cast<ButtonBlock*>(model_.GetDragged());
    if (icon_ != nullptr) DestroyIcon(icon_);
}

int UserHeader::Create(int x, int y, int width, int height, HWND parent, int id)
{
    return CreateChild("UserWndClass", 0, LoadCursor(nullptr, IDC_ARROW),
                       static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)), instance_, parent,
                       {x, y, x + width, y + height}, id);
}

ButtonBlock* UserHeader::BlockAt(int index) const
{
    return static_cast<ButtonBlock*>(model_.BlockAt(index));
}

// There can be more blocks than users: with three names, entry 3 gets no title and no icon. The
// rights are checked against their own size, since that list is indexed separately.
void UserHeader::Label(ButtonBlock& block, int entry)
{
    const auto& names = users_.GetNames();
    const auto& rights = users_.GetRights();
    const bool exists = entry >= 0 && entry < static_cast<int>(names.size());
    block.SetTitle(exists ? names[static_cast<size_t>(entry)].c_str() : nullptr);
    block.SetFont(font_);
    const bool readOnly = entry >= 0 && entry < static_cast<int>(rights.size()) &&
                          rights[static_cast<size_t>(entry)] == kReadOnlyRight;
    block.SetIcon(readOnly ? icon_ : nullptr);
    if (block.GetHwnd() != nullptr) InvalidateRect(block.GetHwnd(), nullptr, TRUE);
}

void UserHeader::LabelAll()
{
    const int first = users_.GetFirstVisible();
    for (int i = 0; i < model_.GetBlockCount(); ++i) {
        // Block i shows entry first + i: with the first visible entry at 2, block 0 shows entry 2.
        // A position without a block is passed over.
        if (ButtonBlock* block = BlockAt(i)) Label(*block, first + i);
    }
}

void UserHeader::Refresh()
{
    LabelAll();
    if (GetHwnd() != nullptr) InvalidateRect(GetHwnd(), nullptr, FALSE);
}

// Puts block i at i * width and shows only the first GetVisibleCount() blocks. Without resize,
// SWP_NOSIZE makes Windows ignore the width and height passed below.
void UserHeader::PlaceBlocks(bool resize)
{
    RECT client = {};
    GetClientRect(GetHwnd(), &client);
    const int width = model_.GetWidth();
    const int shown = users_.GetVisibleCount();
    for (int i = 0; i < model_.GetBlockCount(); ++i) {
        const ButtonBlock* block = BlockAt(i);
        if (block == nullptr) continue;
        const UINT flags = SWP_NOZORDER | (resize ? 0 : SWP_NOSIZE) |
                           (i < shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
        SetWindowPos(block->GetHwnd(), nullptr, i * width, 0, width, client.bottom, flags);
    }
}

void UserHeader::SetCursorTo(int id)
{
    SetCursor(LoadCursorA(instance_, MAKEINTRESOURCEA(id)));
}

POINT UserHeader::ScreenPoint(LPARAM lParam) const
{
    // The coordinates must be read as signed: with the mouse captured, a pointer left of the
    // header gives a negative x, and LOWORD would turn -5 into 65531.
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(GetHwnd(), &point);
    return point;
}

LRESULT UserHeader::OnCreate(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    // The model needs the client width before GetWidth can give a column width, and the window's
    // size is first known here.
    model_.SetClientWidth(create->cx);
    const int width = model_.GetWidth();
    const int first = users_.GetFirstVisible();
    for (int i = 0; i < UserHeaderModel::kBlockCount; ++i) {
        ButtonBlock* block = new ButtonBlock;
        // A block belongs to the model's row once AddBlock accepts it, and the destructor deletes
        // it from there. One that fails is deleted here.
        if (!block->Create(i * width, 0, width, kBlockHeight, hwnd, instance_) ||
            !model_.AddBlock(block)) {
            delete block;
            // Returning -1 from WM_CREATE makes the window creation fail. The blocks added so far
            // stay in the model until the destructor runs.
            return -1;
        }
        Label(*block, first + i);
        if (i >= users_.GetVisibleCount()) ShowWindow(block->GetHwnd(), SW_HIDE);
    }
    return 0;
}

LRESULT UserHeader::OnSize(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    model_.SetClientWidth(LOWORD(lParam));
    const int width = model_.GetWidth();
    // Hidden blocks are moved and sized too, so they fit when they are shown later. MoveWindow
    // does not change which blocks are visible.
    for (int i = 0; i < model_.GetBlockCount(); ++i) {
        const ButtonBlock* block = BlockAt(i);
        if (block == nullptr) continue;
        MoveWindow(block->GetHwnd(), i * width, 0, width, HIWORD(lParam), TRUE);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT UserHeader::OnCommand(HWND, UINT, WPARAM wParam, LPARAM)
{
    switch (LOWORD(wParam)) {
    case kColumnLeft:
    case kColumnRight:
    // Scrolling moves no block; the same blocks just take the names of other entries.
    case kColumnsScrolled: Refresh(); break;
    default: break;
    }
    return 0;
}

LRESULT UserHeader::OnUserMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // wParam carries the pressed block itself, and lParam a point in the header's client
    // coordinates, which is what ScreenPoint converts from.
    case UM_COLUMN_DRAG: Press(reinterpret_cast<const ButtonBlock*>(wParam), lParam); return 0;
    case UM_COLUMN_HOVER: Hover(lParam); return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void UserHeader::Hover(LPARAM lParam)
{
    switch (model_.HoverAt(GET_X_LPARAM(lParam))) {
    case UserHeaderModel::kBoundaryCursor: SetCursorTo(IDCUR_DRAVIK_BOUNDARY); break;
    case UserHeaderModel::kMoveCursor: SetCursorTo(IDCUR_DRAVIK_MOVE); break;
    case UserHeaderModel::kKeepCursor: break;
    }
}

void UserHeader::Press(const ButtonBlock* block, LPARAM lParam)
{
    const HWND hwnd = GetHwnd();
    // Taken before the model has decided. If the press means nothing, ReleaseCapture gives it
    // back, and the WM_CAPTURECHANGED that follows runs OnCaptureChanged.
    SetCapture(hwnd);
    const POINT screen = ScreenPoint(lParam);
    switch (model_.PressAt(block, GET_X_LPARAM(lParam), screen.x, users_.GetFirstVisible(),
                           users_.GetCount())) {
    case UserHeaderModel::kDrag: SetCursorTo(IDCUR_DRAVIK_MOVING); break;
    case UserHeaderModel::kResize:
        SetCursorTo(IDCUR_DRAVIK_RESIZE);
        // The resize guide is drawn on the header's own surface, which the blocks would cover.
        // UpdateWindow then paints the uncovered area at once.
        for (int i = 0; i < model_.GetBlockCount(); ++i) {
            if (const ButtonBlock* each = BlockAt(i)) ShowWindow(each->GetHwnd(), SW_HIDE);
        }
        UpdateWindow(hwnd);
        break;
    case UserHeaderModel::kNothing: ReleaseCapture(); break;
    }
}

LRESULT UserHeader::OnMouseMove(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    // Without the capture no drag or resize is under way, so plain moves over the header are
    // ignored.
    if (GetCapture() != hwnd) return 0;
    const int screenX = ScreenPoint(lParam).x;
    if (model_.IsDragging()) MoveDragged(screenX);
    if (model_.IsResizing()) MoveResizeGuide(screenX);
    return 0;
}

// Reads where the dragged block stands, lets the model work out its new left edge, and moves the
// neighbours it has passed by the distances the model returns.
void UserHeader::MoveDragged(int screenX)
{
    const HWND hwnd = GetHwnd();
    const HWND dragged = static_cast<const ButtonBlock*>(model_.GetDragged())->GetHwnd();
    RECT rect = {};
    GetWindowRect(dragged, &rect);
    // GetWindowRect gives screen coordinates, while child windows are placed in those of their
    // parent. Passing two points converts both corners of the rectangle.
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&rect), 2);
    const UserHeaderModel::DragStep step =
        model_.MoveDrag(screenX, rect.left, users_.GetFirstVisible());
    for (const UserHeaderModel::Shift& shift : step.shifts) {
        const HWND block = static_cast<const ButtonBlock*>(shift.block)->GetHwnd();
        RECT place = {};
        GetWindowRect(block, &place);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&place), 2);
        SetWindowPos(block, nullptr, place.left + shift.dx, place.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    if (step.moved) {
        // HWND_TOP keeps the dragged block above the neighbours it slides over.
        SetWindowPos(dragged, HWND_TOP, step.left, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        UpdateWindow(dragged);
        // The strip the block left, at once too: mouse moves would hold its paint back.
        UpdateWindow(hwnd);
    }
    // Windows sends no WM_SETCURSOR while the mouse is captured, so the cursor is set at each
    // move.
    SetCursorTo(IDCUR_DRAVIK_MOVING);
}

void UserHeader::MoveResizeGuide(int screenX)
{
    // Draws only when the model reports a change. The guide goes straight to the window and not
    // through WM_PAINT, and filling the client area first wipes out the previous one.
    if (model_.MoveResize(screenX)) {
        const HWND hwnd = GetHwnd();
        RECT client = {};
        GetClientRect(hwnd, &client);
        const WindowDC dc(hwnd);
        if (dc != nullptr) {
            FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
            DrawGuide(dc, client);
        }
    }
    SetCursorTo(IDCUR_DRAVIK_RESIZE);
}

// The columns as they would stand at the guide's width, each with its user's name.
void UserHeader::DrawGuide(HDC dc, const RECT& client)
{
    const int width = model_.GetGuide();
    // Also guards the division by width below.
    if (width <= 0) return;
    const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const RECT top = {0, 0, client.right, 1};
    const RECT bottom = {0, client.bottom - 1, client.right, client.bottom};
    FillRect(dc, &top, black);
    FillRect(dc, &bottom, black);
    const HGDIOBJ old = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    const auto& names = users_.GetNames();
    const int first = users_.GetFirstVisible();
    // The loop includes the column that is cut off at the right: with a client width of 250 and
    // columns of 100, i runs from 0 to 2 and the last cell spans 200 to 300.
    for (int i = 0; i <= client.right / width; ++i) {
        RECT cell = {i * width, 0, (i + 1) * width, client.bottom};
        DrawBevel(dc, cell, false);
        const size_t entry = static_cast<size_t>(first + i);
        // Columns past the last user keep their bevel but get no name.
        if (entry >= names.size()) continue;
        const std::string& name = names[entry];
        SIZE size = {};
        GetTextExtentPoint32A(dc, name.c_str(), static_cast<int>(name.size()), &size);
        // A name wider than its column is set from the left, so that its beginning stays readable.
        const UINT centre = size.cx <= width ? DT_CENTER : 0;
        DrawTextA(dc, name.c_str(), static_cast<int>(name.size()), &cell,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | centre);
    }
    SelectObject(dc, old);
}

LRESULT UserHeader::OnLButtonUp(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    if (GetCapture() != hwnd) return 0;
    // Has to come before ReleaseCapture, which sends WM_CAPTURECHANGED at once: with the drag
    // still open, OnCaptureChanged would cancel it.
    Drop(ScreenPoint(lParam).x);
    ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    return 0;
}

void UserHeader::Drop(int screenX)
{
    if (model_.IsDragging()) {
        const UserHeaderModel::Drop drop =
            model_.DropDrag(users_.GetFirstVisible(), users_.GetCount());
        // The list changes first, then the windows, and the host hears of it last, when both
        // already agree. All this happens even if source and target are the same.
        users_.MoveEntry(drop.source, drop.target);
        PlaceBlocks(false);
        host_.ColumnMoved(drop.source, drop.target);
        return;
    }
    if (!model_.IsResizing()) return;
    int first = users_.GetFirstVisible();
    // first goes in as the current first entry and may come back changed.
    const int shown = model_.DropResize(screenX, users_.GetCount(), &first);
    // Both values must be stored before the next two calls, as PlaceBlocks reads the visible count
    // and LabelAll the first entry.
    users_.SetVisibleCount(shown);
    users_.SetFirstVisible(first);
    PlaceBlocks(true);
    LabelAll();
    host_.ColumnsResized();
}

// Undoes a drag or resize that was cut short, for example when another window takes the capture.
// It also runs after each ReleaseCapture here, so it must do no harm to a finished drop.
LRESULT UserHeader::OnCaptureChanged(HWND hwnd, UINT, WPARAM, LPARAM)
{
    if (model_.IsDragging()) {
        model_.CancelDrag(users_.GetFirstVisible());
        LabelAll();
        PlaceBlocks(false);
    } else {
        model_.EndResize();
        // Goes back to the column count kept in the user list. After a finished resize that is
        // already the new count, since Drop has stored it; after a broken one it is the old count.
        model_.ResetShownCount(users_.GetVisibleCount());
        PlaceBlocks(true);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

// The header's own presses do nothing; the blocks take them.
LRESULT UserHeader::OnLButtonDown(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

LRESULT UserHeader::OnRButtonDown(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

LRESULT UserHeader::OnRButtonUp(HWND, UINT, WPARAM, LPARAM)
{
    // DefWindowProcA would turn this message into WM_CONTEXTMENU; returning 0 means a right click
    // on the header's own area asks for no menu.
    return 0;
}
