/*
 * Carries out the mouse handling and painting of a selector's row buttons as free functions, so
 * that button classes on different window bases share them. A press takes the mouse capture and
 * sets the item's pressed flag, moves keep that flag in step with the pointer, and the release
 * clears it and may send the click to the button's grandparent. Painting reads the same item,
 * where id -1 means that the button has no row to show.
 */
#include "plugins/shared/orgselect/WndButton.h"

#include "foundation/PaintScope.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"

namespace WndButtonAction {

namespace {

const COLORREF kPathTextColour = RGB(0, 0, 255);
const COLORREF kDisabledTextColour = RGB(128, 128, 128);

bool IsPathRow(int command)
{
    return command == kSectionRowCommand || command == kFavouritesPathRowCommand;
}

bool IsFavourites(int32_t id)
{
    return id >= ORG_FAVOURITES_ROOT && id <= ORG_LAST_FAVOURITES;
}

}  // namespace

int IsSection(OrgCommandSender* sender, int32_t id)
{
    // Without a sender no id counts as a section, so the user selector's form can press every such
    // row and the section picker's none.
    return sender != nullptr ? OrgQueryProxy(*sender).IsSection(id) : 0;
}

int IsInside(HWND button, LPARAM point)
{
    RECT client;
    GetClientRect(button, &client);
    // The casts keep the sign: under capture the pointer can be left of or above the button, and
    // 0xFFFB must read as -5, not 65531.
    POINT at = {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    return PtInRect(&client, at) ? 1 : 0;
}

void SendClick(HWND button, CommandItem& item)
{
    // Sent, not posted, so the item's address needs to hold only until the call returns.
    SendMessageA(GetParent(GetParent(button)), WM_COMMAND, static_cast<WPARAM>(item.command),
                 reinterpret_cast<LPARAM>(&item));
}

// In the user selector section rows never capture, so they never produce a click: only their
// arrow opens them. The section picker presses section rows instead.
LRESULT Press(HWND button, CommandItem& item, SelectorForm form, OrgCommandSender* sender)
{
    const int pressable = form == SelectorForm::kSectionPicker ? 1 : 0;
    if (IsSection(sender, item.id) != pressable) {
        return 0;
    }
    SetCapture(button);
    item.pressed = 1;
    InvalidateRect(button, nullptr, TRUE);
    return 0;
}

LRESULT Move(HWND button, CommandItem& item, LPARAM point)
{
    // Only a press accepted by Press sets the capture, so mere hovering changes nothing.
    if (GetCapture() != button) {
        return 0;
    }
    const int inside = IsInside(button, point);
    // Dragging off the row raises it and dragging back sinks it again; a move that changes neither
    // causes no repaint.
    if (inside != item.pressed) {
        item.pressed = inside;
        InvalidateRect(button, nullptr, TRUE);
    }
    return 0;
}

// The section picker takes a release over the row as a pick even when the press began
// elsewhere, and sends it while the row is still pressed: the picker tells the two apart.
LRESULT Release(HWND button, CommandItem& item, SelectorForm form, LPARAM point)
{
    if (form == SelectorForm::kSectionPicker) {
        ReleaseCapture();
        if (item.id != -1 && IsInside(button, point)) {
            SendClick(button, item);
        }
        // Written after the click was sent, so the picker's handler must leave this button in
        // existence.
        item.pressed = 0;
        InvalidateRect(button, nullptr, TRUE);
        return 0;
    }
    if (GetCapture() != button) {
        return 0;
    }
    ReleaseCapture();
    item.pressed = 0;
    InvalidateRect(button, nullptr, TRUE);
    // The click goes last, with the item no longer touched afterwards, because its handler may
    // delete the selector and this button with it.
    if (item.id != -1 && IsInside(button, point)) {
        SendClick(button, item);
    }
    return 0;
}

void PaintPicture(HDC dc, HINSTANCE instance, const Pictures& pictures, OrgCommandSender* sender,
                  const CommandItem& item)
{
    HBITMAP bitmap = pictures.user;
    int fallback = pictures.ids.user;
    // The host is asked last, only when the row's command and id have not already settled the
    // matter.
    const bool section = IsPathRow(item.command) ||
                         (item.command == kFavouritesRowCommand && IsFavourites(item.id)) ||
                         IsSection(sender, item.id) == 1;
    if (section) {
        bitmap = pictures.section;
        fallback = pictures.ids.section;
    }
    // A selector without a picture of its own for the shown section shows the section's.
    const bool current = IsPathRow(item.command) && item.current &&
                         (pictures.currentSection != nullptr || pictures.ids.currentSection != 0);
    if (current) {
        bitmap = pictures.currentSection;
        fallback = pictures.ids.currentSection;
    }
    DrawSelectorBitmap(dc, instance, pictures.pane, bitmap, fallback, 2, 2, 16, 16);
}

COLORREF NameColour(int pathRow, int enabled)
{
    // Tested first, so that grey also replaces the blue of a path row.
    if (!enabled) {
        return kDisabledTextColour;
    }
    return pathRow ? kPathTextColour : RGB(0, 0, 0);
}

void Paint(HWND button, HINSTANCE instance, const Pictures& pictures, OrgCommandSender* sender,
           const CommandItem& item, int enabled)
{
    if (item.id == -1) {
        // An unbound button draws nothing but still opens a paint scope, as WM_PAINT would
        // otherwise keep coming back.
        PaintScope scope(button, FALSE);
        return;
    }
    PaintScope scope(button, TRUE);
    RECT client;
    GetClientRect(button, &client);
    PaintPicture(scope.GetDC(), instance, pictures, sender, item);
    const bool path = IsPathRow(item.command);
    DrawRowName(scope.GetDC(), client, item.name, path ? 1 : 0, NameColour(path ? 1 : 0, enabled));
    DrawButtonFrame(scope.GetDC(), client, item.pressed);
}

}  // namespace WndButtonAction
