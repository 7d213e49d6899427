/*
 * Draws one activity as a popup window on the desktop and handles its mouse, menu and layout.
 * Create copies a stored layout into the fields, builds brush and font from it and makes the
 * window; from then on Proc routes the messages to the object, and TakeLayout writes the fields
 * and the window's present place back into a record. Stored colours may be automatic, so painting
 * and brush making go through BackgroundColour and TextColour, which look at the item. Whatever
 * changes the background must make the brush anew and hand it to the window class, which does the
 * erasing.
 */
#include "plugins/activity/window/DesktopLabel.h"

#include "foundation/DrawLine.h"
#include "foundation/protocol/LabelMessages.h"
#include "plugins/activity/model/ActivityItem.h"
#include "plugins/activity/model/LabelRules.h"
#include "plugins/activity/window/LabelDialogs.h"
#include "plugins/activity/window/MirrelResources.h"
#include "foundation/ResourceText.h"
#include "foundation/WindowContextOf.h"

#include <cstdio>
#include <cstring>
#include <string>

// TakeStyle and TakeLayout copy the font as raw bytes between the record and logFont_, so a
// difference in size would overrun one of them or leave part of it unset.
static_assert(sizeof(LOGFONTA) == LabelRecord::kFontSize, "a label's font is a LOGFONTA");

namespace {

const char kClassPrefix[] = "Mirrel_LabelWndClass";
// DT_NOPREFIX shows an "&" in the user's text as it is, and DT_EDITCONTROL leaves out a last line
// that would be only partly visible.
const UINT kTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
const int kTextInset = 2;
const WPARAM kMoveByDragging = 0xF012;  // SC_MOVE with the caption's hit code

LabelRules::Box BoxOf(const RECT& rect)
{
    LabelRules::Box box;
    box.left = rect.left;
    box.top = rect.top;
    box.right = rect.right;
    box.bottom = rect.bottom;
    return box;
}

struct HostDialogSearch {
    HWND host;
    bool found;
};

// Looks for a top-level window with the modal frame style that the host owns. Returning FALSE ends
// the enumeration at the first match.
BOOL CALLBACK FindHostDialog(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<HostDialogSearch*>(lParam);
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    if ((style & DS_MODALFRAME) != 0 && GetWindow(window, GW_OWNER) == search->host) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

DesktopLabel::DesktopLabel(HINSTANCE instance, LabelDialogs& dialogs)
    : instance_(instance), dialogs_(dialogs)
{
}

// The name is empty until Create fills it, so a label that was never created has no class to
// forget. Windows refuses to unregister a class while one of its windows exists, hence the window
// must go first.
DesktopLabel::~DesktopLabel()
{
    if (className_[0] != '\0') UnregisterClassA(className_, instance_);
}

// The order matters: the brush colour depends on the item, so item_ is set before TakeStyle, and
// the class takes the brush that TakeStyle makes. The item is kept by address and must outlive the
// label or be replaced through Rebind.
HWND DesktopLabel::Create(HWND activityWindow, HWND parent, const LabelRecord& layout,
                          const ActivityItem& item, int sequence)
{
    activity_ = activityWindow;
    parent_ = parent;
    item_ = &item;
    TakeStyle(layout);
    // In octal: sequence 10 gives "Mirrel_LabelWndClass12".
    std::snprintf(className_, sizeof className_, "%s%o", kClassPrefix,
                  static_cast<unsigned>(sequence));
    WNDCLASSA cls = {};
    cls.lpfnWndProc = Proc;
    cls.hInstance = instance_;
    cls.hbrBackground = brush_;
    cls.lpszClassName = className_;
    RegisterClassA(&cls);
    LabelRules::Box box{layout.left, layout.top, layout.right, layout.bottom};
    RECT area;
    if (GetWorkArea(&area)) box = LabelRules::FitIntoArea(box, BoxOf(area));
    window_ = CreateWindowExA(0, className_, "", WS_POPUP | WS_VISIBLE | WS_THICKFRAME, box.left,
                              box.top, box.Width(), box.Height(), parent, nullptr, instance_, this);
    // A class of that name left behind keeps its brush: this label's is set all the same.
    if (window_ != nullptr)
        SetClassLongPtrA(window_, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush_.Get()));
    return window_;
}

// An automatic background depends on whether the activity is important, so another item may need
// another brush. The text colour needs no such step, as OnPaint works it out each time.
void DesktopLabel::Rebind(const ActivityItem& item)
{
    item_ = &item;
    MakeBrush();
    if (window_ == nullptr) return;
    // The class holds just the handle, so it has to get the new one before the next erase.
    SetClassLongPtrA(window_, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush_.Get()));
    InvalidateRect(window_, nullptr, TRUE);
}

// Without an item the record's key stays as the caller left it.
void DesktopLabel::ToRecord(LabelRecord* record) const
{
    if (item_ != nullptr) record->key = item_->Key();
    TakeLayout(record);
}

// The place is in screen coordinates, which is what creating or moving a popup takes, so a record
// can be applied again unchanged. Without a window the place is all zeros.
void DesktopLabel::TakeLayout(LabelRecord* record) const
{
    RECT place = {};
    if (window_ != nullptr) GetWindowRect(window_, &place);
    record->left = place.left;
    record->top = place.top;
    record->right = place.right;
    record->bottom = place.bottom;
    std::memcpy(record->font, &logFont_, sizeof record->font);
    record->background = background_;
    record->text = text_;
    record->split = split_;
    record->state = state_;
}

// The style comes first because MoveWindow sends WM_SIZE when the size changes, and OnSize then
// adjusts split_ to the new height; it has to find the new split there, not the old one.
void DesktopLabel::ApplyLayout(const LabelRecord& record)
{
    TakeStyle(record);
    if (window_ == nullptr) return;
    SetClassLongPtrA(window_, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush_.Get()));
    MoveWindow(window_, record.left, record.top, record.right - record.left,
               record.bottom - record.top, TRUE);
    InvalidateRect(window_, nullptr, TRUE);
}

// Font, colours, split and state of a layout, with the brush and the font made anew.
void DesktopLabel::TakeStyle(const LabelRecord& layout)
{
    std::memcpy(&logFont_, layout.font, sizeof logFont_);
    // The record's bytes may fill the face name to the end; the forced zero keeps it a terminated
    // string.
    logFont_.lfFaceName[LF_FACESIZE - 1] = '\0';
    background_ = layout.background;
    text_ = layout.text;
    split_ = layout.split;
    savedSplit_ = layout.split;
    state_ = layout.state;
    MakeBrush();
    MakeFont();
}

void DesktopLabel::MakeBrush()
{
    const HBRUSH made = CreateSolidBrush(BackgroundColour());
    // When the system has no brush to give, the previous one stays in use, so the class is not
    // left with a null brush after a mere failure to recolour.
    if (made == nullptr) return;
    brush_.Reset(made);
}

void DesktopLabel::MakeFont()
{
    const HFONT made = CreateFontIndirectA(&logFont_);
    // The previous font stays likewise; if there has been none, OnPaint falls back to the default
    // GUI font.
    if (made == nullptr) return;
    font_.Reset(made);
}

COLORREF DesktopLabel::BackgroundColour() const
{
    const bool important = item_ != nullptr && item_->Data().important == 1;
    return LabelRules::Background(background_, important);
}

COLORREF DesktopLabel::TextColour() const
{
    return LabelRules::TextColour(text_,
                                  item_ != nullptr ? item_->DueState() : ActivityItem::kNone);
}

int DesktopLabel::GetWorkArea(RECT* area)
{
    RECT desktop;
    if (!GetWindowRect(GetDesktopWindow(), &desktop)) return 0;
    const HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
    RECT trayRect;
    // With no taskbar window, or one whose rectangle cannot be read, WorkArea gets null instead of
    // a box.
    const bool hasTray = tray != nullptr && GetWindowRect(tray, &trayRect);
    const LabelRules::Box taskbar = hasTray ? BoxOf(trayRect) : LabelRules::Box{};
    const LabelRules::Box box = LabelRules::WorkArea(BoxOf(desktop), hasTray ? &taskbar : nullptr);
    SetRect(area, box.left, box.top, box.right, box.bottom);
    return 1;
}

int DesktopLabel::ClientHeight() const
{
    RECT client = {};
    GetClientRect(window_, &client);
    return client.bottom;
}

// The host is the activity window's parent; without one no dialog counts as open, and the menu
// entries stay enabled.
bool DesktopLabel::HostDialogOpen() const
{
    HostDialogSearch search = {GetParent(activity_), false};
    if (search.host == nullptr) return false;
    EnumWindows(FindHostDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HMENU DesktopLabel::MakeMenu() const
{
    const HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return nullptr;
    // The state names what is shown alone, so a part is checked unless the other one is the only
    // one: with both parts showing, both are checked.
    const UINT title = state_ != LabelRecord::kDetailsOnly ? MF_CHECKED : MF_UNCHECKED;
    const UINT details = state_ != LabelRecord::kTitleOnly ? MF_CHECKED : MF_UNCHECKED;
    const UINT action = HostDialogOpen() ? MF_GRAYED : MF_ENABLED;
    const struct {
        UINT id;
        UINT text;
        UINT flags;
    } entries[] = {
        {kTitle, IDS_MIRREL_LABEL_TITLE, title},
        {kDetails, IDS_MIRREL_LABEL_DETAILS, details},
        {0, 0, MF_SEPARATOR},
        {kEdit, IDS_MIRREL_MENU_CHANGE, action},
        {kColour, IDS_MIRREL_LABEL_COLOUR, action},
        {kFont, IDS_MIRREL_LABEL_FONT, action},
        {0, 0, MF_SEPARATOR},
        {kClose, IDS_MIRREL_LABEL_CLOSE, action},
    };
    for (const auto& entry : entries) {
        if (entry.flags == MF_SEPARATOR) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        AppendMenuA(menu, MF_STRING | entry.flags, entry.id,
                    LoadText(instance_, entry.text).c_str());
    }
    return menu;
}

LRESULT CALLBACK DesktopLabel::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* label = WindowContextOf<DesktopLabel>(hwnd, msg, lParam);
    if (label == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
    // Set here and not just from CreateWindowExA's result, because messages such as WM_SIZE arrive
    // before that call returns and their handlers use window_.
    if (msg == WM_NCCREATE) label->window_ = hwnd;
    return label->Handle(hwnd, msg, wParam, lParam);
}

LRESULT DesktopLabel::Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The cast keeps the sign: during a captured drag the mouse can be above the client area,
    // where 0xFFF6 means -10 and not 65526.
    const int y = static_cast<short>(HIWORD(lParam));
    switch (msg) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = LabelRules::kMinWidth;
        info->ptMinTrackSize.y = LabelRules::kMinHeight;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_SIZE: OnSize(HIWORD(lParam)); return 0;
    case WM_LBUTTONDOWN: OnLeftDown(y); return 0;
    case WM_MOUSEMOVE: OnMouseMove(y); return 0;
    case WM_LBUTTONUP: OnLeftUp(); return 0;
    case WM_CAPTURECHANGED: CancelDrag(); return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            // ReleaseCapture sends WM_CAPTURECHANGED, which already cancels the drag; the call
            // after it then does nothing, and matters only when the capture was not held.
            if (GetCapture() == hwnd) ReleaseCapture();
            CancelDrag();
        }
        return 0;
    case WM_RBUTTONDOWN: OnRightDown(static_cast<short>(LOWORD(lParam)), y); return 0;
    case WM_COMMAND: OnCommand(LOWORD(wParam)); return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command itself, so they are masked off. The
        // drag command 0xF012 becomes 0xF010 here, is not SC_CLOSE, and goes on to the default
        // procedure, which moves the window.
        if ((wParam & 0xFFF0) == SC_CLOSE) return 0;
        break;
    case WM_NCDESTROY:
        // The last message of the window: the link to the object is cut, and the null window_
        // tells the owner that nothing is left to destroy.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        window_ = nullptr;
        break;
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The class brush has erased the background already.
void DesktopLabel::OnPaint()
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    RECT client = {};
    GetClientRect(window_, &client);
    const HGDIOBJ oldFont =
        SelectObject(dc, font_ != nullptr ? font_.Get() : GetStockObject(DEFAULT_GUI_FONT));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, TextColour());
    RECT title = client;
    title.left += kTextInset;
    title.right -= kTextInset;
    RECT details = title;
    // With one part showing, its rectangle remains the whole client area less the inset; the line
    // itself runs the full width.
    if (state_ == LabelRecord::kBothParts) {
        const int line = LabelRules::SplitLine(client.bottom, split_);
        DrawLine(dc, client.left, line, client.right, line);
        title.bottom = line;
        details.top = line;
    }
    if (item_ != nullptr && state_ != LabelRecord::kDetailsOnly)
        Draw(dc, item_->Data().title.c_str(), -1, &title, kTextFormat, nullptr);
    if (item_ != nullptr && state_ != LabelRecord::kTitleOnly)
        Draw(dc, item_->Data().details.c_str(), -1, &details, kTextFormat, nullptr);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    // The label's font must be out of the device context before MakeFont can replace and delete
    // it.
    SelectObject(dc, oldFont);
    EndPaint(window_, &paint);
}

// The saved split stays: a drag going on restores it when it is cancelled.
void DesktopLabel::OnSize(int height)
{
    split_ = LabelRules::SplitAfterResize(split_, height);
    InvalidateRect(window_, nullptr, TRUE);
}

void DesktopLabel::OnLeftDown(int y)
{
    savedSplit_ = split_;
    if (LabelRules::GripsLine(state_, split_, y, ClientHeight())) {
        dragging_ = true;
        SetCapture(window_);
        return;
    }
    // The body moves the label.
    PostMessageA(window_, WM_SYSCOMMAND, kMoveByDragging, 0);
}

// The class has no cursor: every move sets one.
void DesktopLabel::OnMouseMove(int y)
{
    if (dragging_) {
        SetCursor(LoadCursorA(instance_, MAKEINTRESOURCEA(IDC_MIRREL_SPLIT_DRAG)));
        // Only split_ follows the mouse; savedSplit_ keeps the starting value until the button is
        // released.
        split_ = LabelRules::SplitAtRow(split_, y, ClientHeight());
        InvalidateRect(window_, nullptr, TRUE);
        return;
    }
    const bool grip = LabelRules::GripsLine(state_, split_, y, ClientHeight());
    SetCursor(grip ? LoadCursorA(instance_, MAKEINTRESOURCEA(IDC_MIRREL_SPLIT_GRIP))
                   : LoadCursorA(nullptr, IDC_ARROW));
}

void DesktopLabel::OnLeftUp()
{
    if (!dragging_) return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once: CancelDrag would
    // otherwise still see a drag and put the old split back.
    dragging_ = false;
    savedSplit_ = split_;
    ReleaseCapture();
}

void DesktopLabel::CancelDrag()
{
    if (!dragging_) return;
    dragging_ = false;
    split_ = savedSplit_;
    InvalidateRect(window_, nullptr, TRUE);
}

void DesktopLabel::OnRightDown(int x, int y)
{
    // A menu would take the capture and so cancel the drag.
    if (dragging_) return;
    const HMENU menu = MakeMenu();
    if (menu == nullptr) return;
    POINT at = {x, y};
    // The mouse message gives client coordinates, the menu wants screen ones.
    ClientToScreen(window_, &at);
    // The choice comes back to this window as WM_COMMAND carrying only the entry's id, so the menu
    // can be destroyed right away.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr);
    DestroyMenu(menu);
}

// Closing and changing go to the activity window through the parent; either may end this
// label before the call returns, so nothing of it is touched afterwards.
void DesktopLabel::OnCommand(int command)
{
    switch (command) {
    case kTitle: state_ = LabelRules::ToggleTitle(state_); break;
    case kDetails: state_ = LabelRules::ToggleDetails(state_); break;
    case kColour: ChooseBackground(); return;
    case kFont: ChooseFontAndText(); return;
    case kClose:
    case kEdit:
        SendMessageA(parent_, WM_COMMAND, static_cast<WPARAM>(command),
                     reinterpret_cast<LPARAM>(item_));
        return;
    default: return;
    }
    InvalidateRect(window_, nullptr, TRUE);
}

// A chosen background fixes the text colour as it is shown now.
void DesktopLabel::ChooseBackground()
{
    // The dialog edits this table of custom colours in place, so the parent's copy takes the
    // changes without a message back.
    auto* custom = reinterpret_cast<COLORREF*>(
        SendMessageA(parent_, LabelParentMessage::UM_LABEL_CUSTOM_COLORS, 0, 0));
    if (custom == nullptr) return;
    COLORREF colour = BackgroundColour();
    if (dialogs_.ChooseColour(activity_, &colour, custom) != 1) return;
    text_ = static_cast<int32_t>(TextColour());
    background_ = static_cast<int32_t>(colour);
    MakeBrush();
    SetClassLongPtrA(window_, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush_.Get()));
    InvalidateRect(window_, nullptr, TRUE);
}

// A chosen font and text colour fix the background as it is shown now.
void DesktopLabel::ChooseFontAndText()
{
    // The dialog works on copies, so cancelling leaves the label as it was.
    LOGFONTA font = logFont_;
    COLORREF colour = TextColour();
    if (dialogs_.ChooseLabelFont(activity_, &font, &colour) != 1) return;
    logFont_ = font;
    MakeFont();
    // The colour on show does not change, only its stored form, so the class brush can stay.
    background_ = static_cast<int32_t>(BackgroundColour());
    text_ = static_cast<int32_t>(colour);
    InvalidateRect(window_, nullptr, TRUE);
}
