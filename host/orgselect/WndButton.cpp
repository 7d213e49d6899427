/*
 * Handles the mouse and the painting of one row in the chart. A press captures the mouse if the
 * row's kind suits the form, moves then toggle the pressed look, and a release over the row sends
 * its CommandItem to the container. The pressed flag in item_ drives the frame and, in the section
 * picker, also tells the receiver how the click came about. Whether an entry is a section is asked
 * through the sender at each press and, for rows outside the section pane, at each paint.
 */
#include "host/orgselect/WndButton.h"

#include "foundation/PaintScope.h"
#include "host/orgselect/OrgQueryProxy.h"
#include "host/orgselect/SelectorDrawing.h"

namespace {

const COLORREF kSectionTextColour = RGB(0, 0, 255);

}  // namespace

int WndButton::Create(HWND parent, int x, int y, int width, int height, int command, HBITMAP user,
                      HBITMAP currentSection, HBITMAP section)
{
    user_ = user;
    currentSection_ = currentSection;
    section_ = section;
    item_.command = command;
    item_.pressed = 0;
    item_.current = 0;
    return WindowObject::Create("WndButton", "", WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
                                nullptr, instance_, nullptr, nullptr, 1);
}

int WndButton::IsInside(HWND hwnd, LPARAM point) const
{
    RECT client;
    GetClientRect(hwnd, &client);
    // While the mouse is captured it can be left of or above the row, so the halves are read as
    // signed: 0xFFFF is -1 and not 65535.
    POINT at = {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    return PtInRect(&client, at) ? 1 : 0;
}

// In the user selector section rows never capture, so they never produce a click: only their
// arrow opens them. The section picker presses section rows instead.
LRESULT WndButton::OnLButtonDown(HWND hwnd, UINT, WPARAM, LPARAM)
{
    const int pressable = form_ == SelectorForm::kSectionPicker ? 1 : 0;
    if (OrgQueryProxy(sender_).IsSection(item_.id) != pressable) {
        return 0;
    }
    SetCapture(hwnd);
    item_.pressed = 1;
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT WndButton::OnMouseMove(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    if (GetCapture() != hwnd) {
        return 0;
    }
    // The inside result doubles as the new pressed state, so the row is repaired only when the
    // cursor crosses its edge.
    const int inside = IsInside(hwnd, lParam);
    if (inside != item_.pressed) {
        item_.pressed = inside;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return 0;
}

// The section picker takes a release over the row as a pick even when the press began
// elsewhere, and sends it while the row is still pressed: the picker tells the two apart.
LRESULT WndButton::OnLButtonUp(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    if (form_ == SelectorForm::kSectionPicker) {
        ReleaseCapture();
        // An id of -1 marks a row without an entry, which sends nothing.
        if (item_.id != -1 && IsInside(hwnd, lParam)) {
            SendClick(hwnd);
        }
        item_.pressed = 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    if (GetCapture() != hwnd) {
        return 0;
    }
    ReleaseCapture();
    // Here the flag is cleared before the click is sent, so in the user selector the receiver sees
    // pressed as 0.
    item_.pressed = 0;
    InvalidateRect(hwnd, nullptr, TRUE);
    if (item_.id != -1 && IsInside(hwnd, lParam)) {
        SendClick(hwnd);
    }
    return 0;
}

// The parent is the pane and its parent the container. The message is sent and not posted, so the
// pointer to item_ holds for the whole call.
void WndButton::SendClick(HWND hwnd)
{
    SendMessageA(GetParent(GetParent(hwnd)), WM_COMMAND, static_cast<WPARAM>(item_.command),
                 reinterpret_cast<LPARAM>(&item_));
}

LRESULT WndButton::OnPaint(HWND hwnd, UINT, WPARAM, LPARAM)
{
    if (item_.id == -1) {
        // An empty row still opens a paint scope, because Windows repeats WM_PAINT until the
        // update region is validated.
        PaintScope scope(hwnd, FALSE);
        return 0;
    }
    PaintScope scope(hwnd, TRUE);
    RECT client;
    GetClientRect(hwnd, &client);
    PaintIcon(scope.GetDC());
    PaintName(scope.GetDC(), client);
    DrawFrame3d(scope.GetDC(), client, item_.pressed);
    return 0;
}

void WndButton::PaintIcon(HDC dc)
{
    HBITMAP bitmap = user_;
    int fallback = SelectorBitmap::kUser;
    // The command tells which pane the row is in. Section-pane rows need no query, and their
    // current flag picks between two icons.
    if (item_.command == kSectionRowCommand) {
        bitmap = item_.current ? currentSection_ : section_;
        fallback = item_.current ? SelectorBitmap::kCurrentSection : SelectorBitmap::kSection;
    } else if (OrgQueryProxy(sender_).IsSection(item_.id) == 1) {
        bitmap = section_;
        fallback = SelectorBitmap::kSection;
    }
    DrawSelectorBitmap(dc, instance_, bitmap, fallback, 2, 2, 16, 16);
}

// Section-pane rows are bold and blue; a row too narrow for text shows only its icon.
void WndButton::PaintName(HDC dc, const RECT& client)
{
    if (client.right - 2 <= 18) {
        return;
    }
    HFONT guiFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HFONT boldFont = nullptr;
    COLORREF colour = RGB(0, 0, 0);
    if (item_.command == kSectionRowCommand) {
        // The stock font cannot be altered, so a bold copy is made from its description. If that
        // fails the plain font is used.
        LOGFONTA face = {};
        GetObjectA(guiFont, sizeof(face), &face);
        face.lfWeight = FW_BOLD;
        boldFont = CreateFontIndirectA(&face);
        colour = kSectionTextColour;
    }
    HGDIOBJ oldFont = SelectObject(dc, boldFont != nullptr ? boldFont : guiFont);
    const COLORREF oldColour = SetTextColor(dc, colour);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    RECT text = {20, 2, client.right - 2, client.bottom - 2};
    DrawTextA(dc, item_.name, item_.name.GetLength(), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
    // The bold font must leave the DC before it can be deleted; the stock font is never deleted.
    SelectObject(dc, oldFont);
    if (boldFont != nullptr) {
        DeleteObject(boldFont);
    }
}
