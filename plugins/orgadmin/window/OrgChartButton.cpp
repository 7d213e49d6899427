/*
 * Draws one chart row and turns mouse input into a click or a menu choice for the chart.
 * ChartRowLook and ChartRowMenu decide from item_ and editFlag_ what to show or open; the code
 * here carries it out. The mouse capture is the only record of a press: OnLButtonDown takes it,
 * OnPaint and OnLButtonUp read it, and the release gives it up.
 */
#include "plugins/orgadmin/window/OrgChartButton.h"

#include <string>

#include "foundation/MessageBoxSeam.h"
#include "foundation/PaintScope.h"
#include "plugins/orgadmin/model/ChartRowLook.h"
#include "plugins/orgadmin/model/ChartRowMenu.h"
#include "plugins/orgadmin/window/OrgChartResources.h"
#include "foundation/ResourceText.h"

namespace Lunnet {

namespace {

// List 0 marks an item whose text stands alone. For list 2 the result is the favourites prefix,
// then "2", then the item's ending.
std::string ItemText(HINSTANCE instance, const ChartMenuItem& item)
{
    if (item.list == 0) {
        return LoadText(instance, item.text);
    }
    return LoadText(instance, IDS_ORGCHART_FAVOURITES) + std::to_string(item.list) +
           LoadText(instance, item.text);
}

}  // namespace

OrgChartButton::OrgChartButton(HINSTANCE instance, OrgLink& link)
    : WndButtonOf(instance, nullptr, SelectorForm::kSectionPicker), link_(link)
{
}

LRESULT OrgChartButton::OnPaint(HWND hwnd, UINT, WPARAM, LPARAM)
{
    // An id of -1 marks a row without an entry. The paint scope is still opened, since Windows
    // keeps sending WM_PAINT until the update region is validated.
    if (item_.id == -1) {
        PaintScope scope(hwnd, FALSE);
        return 0;
    }
    PaintScope scope(hwnd, TRUE);
    RECT client;
    GetClientRect(hwnd, &client);
    const RowLook look = ChartRowLook::LookOf(item_, editFlag_);
    // The user picture is the starting choice, so a look that names neither section picture is
    // drawn as a user. Bitmap and id change together so that both mean the same picture.
    HBITMAP bitmap = pictures_.user;
    int fallback = pictures_.ids.user;
    if (look.picture == RowPicture::kOpenSection) {
        bitmap = pictures_.currentSection;
        fallback = pictures_.ids.currentSection;
    } else if (look.picture == RowPicture::kSection) {
        bitmap = pictures_.section;
        fallback = pictures_.ids.section;
    }
    DrawSelectorBitmap(scope.GetDC(), instance_, pictures_.pane, bitmap, fallback, 2, 2, 16, 16);
    DrawRowName(scope.GetDC(), client, item_.name, look.bold, look.colour);
    DrawButtonFrame(scope.GetDC(), client, GetCapture() == hwnd || item_.pressed ? 1 : 0);
    return 0;
}

LRESULT OrgChartButton::OnLButtonDown(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    switch (ChartRowLook::PressOf(item_, editFlag_)) {
    case RowPress::kCapture:
        // With the capture the release arrives here even when the pointer has left the row, so
        // OnLButtonUp can end the press.
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case RowPress::kEditMenu:
        TrackMenu(hwnd, ChartRowMenu::EditMenu(link_, item_), lParam);
        return 0;
    default: return 0;
    }
}

// The click goes out while the row still holds the capture; the row repaints as it lets go.
LRESULT OrgChartButton::OnLButtonUp(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    // Without the capture the press began elsewhere or was taken away, so this release is no
    // click.
    if (GetCapture() != hwnd) {
        return 0;
    }
    if (WndButtonAction::IsInside(hwnd, lParam)) {
        // The pointer is to the row's live item_, not to a copy: a handler that rebinds the row
        // changes the values under it.
        SendMessageA(GetParent(GetParent(hwnd)), WM_COMMAND, 0, reinterpret_cast<LPARAM>(&item_));
    }
    // The capture must go before UpdateWindow, because OnPaint reads it and would draw the frame
    // still sunken.
    ReleaseCapture();
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    return 0;
}

// A capture lost while held sends nothing: the row only shows itself released.
LRESULT OrgChartButton::OnCaptureChanged(HWND hwnd, UINT, WPARAM, LPARAM)
{
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

// The frame shows the selection and the capture, not where the pointer is.
LRESULT OrgChartButton::OnMouseMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT OrgChartButton::OnRButtonDown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (item_.id == -1 || GetCapture() == hwnd) {
        return 0;
    }
    if (editFlag_ == ChartRowLook::kEditMode) {
        return OnLButtonDown(hwnd, msg, wParam, lParam);
    }
    if (!ChartRowLook::HasMenu(item_)) {
        return 0;
    }
    const ChartMenu menu = ChartRowMenu::FavouritesMenu(link_, item_);
    // A failed count is reported first, but the menu still opens with the items it has.
    if (menu.countFailed) {
        const std::string text = LoadText(instance_, IDS_ORGCHART_COUNT_FAILED);
        const std::string caption = LoadText(instance_, IDS_ORGCHART_COUNT_FAILED_CAPTION);
        ShowMessageBox(hwnd, text.c_str(), caption.c_str(), MB_ICONERROR);
    }
    TrackMenu(hwnd, menu, lParam);
    return 0;
}

LRESULT OrgChartButton::OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A menu choice comes with its command in wParam and lParam 0, and lParam is replaced by the
    // item. A zero command stops here because the chart would take it for a left click.
    if (wParam == 0 && lParam == 0) {
        return 0;
    }
    return SendMessageA(GetParent(GetParent(hwnd)), msg, wParam, reinterpret_cast<LPARAM>(&item_));
}

void OrgChartButton::TrackMenu(HWND hwnd, const ChartMenu& menu, LPARAM point)
{
    if (menu.items.empty()) {
        return;
    }
    HMENU popup = CreatePopupMenu();
    if (popup == nullptr) {
        return;
    }
    for (const ChartMenuItem& item : menu.items) {
        // Command 0 marks a separator, so a real choice needs a nonzero command.
        if (item.command == 0) {
            AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT flags =
            MF_STRING | (item.checked ? MF_CHECKED : 0) | (item.greyed ? MF_GRAYED : 0);
        AppendMenuA(popup, flags, static_cast<UINT_PTR>(item.command),
                    ItemText(instance_, item).c_str());
    }
    // The casts keep the sign: a low word of 0xFFFE is -2, not 65534.
    POINT at = {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    ClientToScreen(hwnd, &at);
    // The choice is sent to the row as a message, not returned, so the menu can be destroyed as
    // soon as this call ends.
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd, nullptr);
    DestroyMenu(popup);
}

}  // namespace Lunnet
