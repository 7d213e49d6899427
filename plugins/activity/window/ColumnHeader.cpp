/*
 * Turns the mouse and a popup menu on the strip of column buttons into changes of the column
 * model, and lays the buttons out to match. The buttons send their clicks, moves and right clicks
 * here as messages; a press captures the mouse, so the rest of a drag comes straight to the strip.
 * A step goes to the model first, then Place moves the buttons to where the model puts them, and a
 * notice that results goes to the parent window as WM_COMMAND. The constructor loads the titles,
 * which Create needs because its WM_CREATE makes the buttons.
 */
#include "plugins/activity/window/ColumnHeader.h"

#include "foundation/protocol/ColumnHeaderMessages.h"
#include "plugins/activity/window/MirrelResources.h"
#include "foundation/ResourceText.h"

#include <cstring>
#include <string>

namespace {

const char kClassName[] = "HeaderControlClass";
const char kWindowName[] = "HeaderControlWnd";
// Used until a font level is set and for levels outside 1 to 5; it equals the height of level 3.
const int kDefaultFontHeight = 14;

// The column menu's commands.
enum MenuCommand {
    kSortAscending = 10100,
    kSortDescending = 10101,
    kInsertFirst = 10102,  // + the hidden column's place in the hidden list
    kHide = 10120,
};

// Set by the constructor, so a header is current before its window exists and WM_CREATE finds it.
// The destructor clears it after the window is gone.
ColumnHeader* g_current = nullptr;

LRESULT CALLBACK HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ColumnHeader* header = ColumnHeader::Current();
    if (header == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    return header->Handle(hwnd, message, wParam, lParam);
}

int XOf(LPARAM point)
{
    return static_cast<short>(LOWORD(point));
}

// The texts' order is the platform's, whose functions have their own calling convention.
int PlatformTextOrder(const char* first, const char* second)
{
    return lstrcmpA(first, second);
}

}  // namespace

ColumnHeader* ColumnHeader::Current()
{
    return g_current;
}

ColumnHeader::ColumnHeader(HINSTANCE instance, HostMessageSender& owner)
    : instance_(instance), columns_(&owner, PlatformTextOrder)
{
    g_current = this;
    // The titles before the buttons are made, which take them as their texts.
    for (int column = 0; column < HeaderColumns::kColumns; ++column)
        LoadStringA(instance_, IDS_MIRREL_COLUMN_FIRST + column, titles_[column], kTitleSize);
    MakeFont(kDefaultFontHeight);
}

ColumnHeader::~ColumnHeader()
{
    // The buttons go before the strip, so that they destroy their own windows. Destroying the
    // strip first would take its child windows along and leave the buttons with dead handles.
    for (auto& button : buttons_) button.reset();
    if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
    if (g_current == this) g_current = nullptr;
}

void ColumnHeader::Load(const UserSettings& settings)
{
    columns_.Load(settings);
}

HWND ColumnHeader::Create(HWND parent, const RECT& rect)
{
    WNDCLASSA known = {};
    // The class outlives the header object, so a later header finds it registered. It is taken
    // over if it has this procedure; another class of the same name is refused.
    if (!GetClassInfoA(instance_, kClassName, &known)) {
        WNDCLASSA cls = {};
        cls.lpfnWndProc = HeaderProc;
        cls.hInstance = instance_;
        cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
        cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        cls.lpszClassName = kClassName;
        if (RegisterClassA(&cls) == 0) return nullptr;
    } else if (known.lpfnWndProc != HeaderProc) {
        return nullptr;
    }
    // window_ is not assigned here: OnCreate has stored it during this call, and WM_NCDESTROY
    // clears it again if creation fails after that.
    return CreateWindowExA(0, kClassName, kWindowName, WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                           instance_, nullptr);
}

void ColumnHeader::GetTitle(int column, int size, char* buffer) const
{
    if (buffer == nullptr || size <= 0) return;
    std::memset(buffer, 0, static_cast<size_t>(size));
    if (column < 0 || column >= HeaderColumns::kColumns) return;
    // One byte less than the buffer is copied, so the last zeroed byte ends the text: with size 4,
    // "Status" becomes "Sta".
    std::strncpy(buffer, titles_[column], static_cast<size_t>(size) - 1);
}

// A column that is sorted neither way gives null, which the button's painting takes as no mark.
HICON ColumnHeader::SortIcon(int state) const
{
    if (state == HeaderColumns::kAscending) return ascending_;
    if (state == HeaderColumns::kDescending) return descending_;
    return nullptr;
}

int ColumnHeader::SetFontLevel(int level)
{
    static const int kHeights[] = {11, 12, 14, 16, 18};
    // Level 1 gives 11 and level 5 gives 18; level 0 or 6 gives the default 14.
    const int height = level >= 1 && level <= 5 ? kHeights[level - 1] : kDefaultFontHeight;
    MakeFont(height);
    // The buttons fetch the font from this object when they paint, so redrawing them is enough to
    // show the new one.
    for (auto& button : buttons_) {
        if (button && button->GetHwnd() != nullptr)
            InvalidateRect(button->GetHwnd(), nullptr, TRUE);
    }
    return height;
}

void ColumnHeader::MakeFont(int height)
{
    LOGFONTA logFont = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof logFont, &logFont);
    logFont.lfHeight = height;
    const HFONT made = CreateFontIndirectA(&logFont);
    // Without a new font the old one stays, so the buttons keep a usable handle.
    if (made == nullptr) return;
    font_.Reset(made);
}

LRESULT ColumnHeader::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    using namespace ColumnHeaderMessage;
    switch (message) {
    case WM_CREATE: return OnCreate(hwnd);
    case WM_NCDESTROY: window_ = nullptr; break;
    case WM_SIZE: OnSize(LOWORD(lParam)); return 0;
    case WM_COMMAND: OnCommand(LOWORD(wParam)); return 0;
    case WM_MOUSEMOVE:
        // The strip's own mouse moves matter during a drag, when it has the capture. Hovering over
        // a button arrives as UM_HEADER_MOVE instead.
        if (GetCapture() == hwnd) OnMouseMove(XOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) OnButtonUp();
        return 0;
    case WM_CAPTURECHANGED:
        // The capture went in the middle of a drag, for instance to another window. After a normal
        // release the model is already idle and nothing happens here.
        if (columns_.GetMode() != HeaderColumns::kIdle) {
            columns_.Cancel();
            Place();
        }
        return 0;
    case UM_HEADER_CLICK: OnPress(static_cast<int>(wParam), XOf(lParam)); return 0;
    case UM_HEADER_MOVE:
        if (GetCapture() != hwnd) ShowPointer(columns_.Hover(XOf(lParam)));
        return 0;
    case UM_HEADER_DRAG:
        // These are screen coordinates, and the casts keep their sign: on a monitor left of the
        // primary one, x is negative.
        OnMenu(static_cast<int>(wParam),
               POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return 0;
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT ColumnHeader::OnCreate(HWND hwnd)
{
    window_ = hwnd;
    ascending_ = LoadIconA(instance_, MAKEINTRESOURCEA(IDI_MIRREL_SORT_UP));
    descending_ = LoadIconA(instance_, MAKEINTRESOURCEA(IDI_MIRREL_SORT_DOWN));
    RECT client = {};
    GetClientRect(hwnd, &client);
    for (int column = 0; column < HeaderColumns::kColumns; ++column) {
        buttons_[column].reset(new ColumnHeaderButton(*this, column));
        // One failed button fails the whole strip: -1 makes Windows destroy it, and Create returns
        // null.
        if (buttons_[column]->Create(hwnd, instance_, client.bottom, titles_[column]) == nullptr)
            return -1;
    }
    Place();
    return 0;
}

void ColumnHeader::OnSize(int width)
{
    // The model needs the new width before Place asks it for positions.
    columns_.Layout(width);
    Place();
}

// Each visible button at its place, the hidden ones hidden; all drawn at once.
void ColumnHeader::Place()
{
    // The window may be gone, or not made yet; then there is nothing to place.
    if (window_ == nullptr) return;
    RECT client = {};
    GetClientRect(window_, &client);
    for (int column = 0; column < HeaderColumns::kColumns; ++column) {
        // Some buttons may not exist yet while the strip is being created.
        if (!buttons_[column]) continue;
        const HWND button = buttons_[column]->GetHwnd();
        // A negative position marks a hidden column.
        if (columns_.PositionOf(column) < 0) {
            ShowWindow(button, SW_HIDE);
            continue;
        }
        // Moved without repainting; the drawing waits until the buttons are in place, so no
        // half-finished layout is shown.
        MoveWindow(button, columns_.LeftOf(column), 0, columns_.WidthOf(column), client.bottom,
                   FALSE);
        ShowWindow(button, SW_SHOWNA);
        InvalidateRect(button, nullptr, TRUE);
    }
    if (columns_.GetMode() == HeaderColumns::kMove) {
        // The dragged button can overlap its neighbours, so it is raised to the top of them
        // without being moved or activated.
        const int dragged = columns_.DraggedColumn();
        SetWindowPos(buttons_[dragged]->GetHwnd(), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // The strip is painted before the buttons. It is created without WS_CLIPCHILDREN, so its
    // background could otherwise cover buttons already drawn.
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
    for (auto& button : buttons_) {
        if (button) UpdateWindow(button->GetHwnd());
    }
}

void ColumnHeader::OnPress(int column, int x)
{
    // With the capture on the strip, later moves and the release arrive here in strip coordinates,
    // even when the mouse has left the button or the header.
    SetCapture(window_);
    ShowPointer(columns_.Press(column, x));
    Place();
}

void ColumnHeader::OnMouseMove(int x)
{
    ShowPointer(columns_.Drag(x));
    Place();
}

// The mode ends before the capture goes, so that losing it cancels nothing.
void ColumnHeader::OnButtonUp()
{
    const int notice = columns_.Release();
    ReleaseCapture();
    Place();
    // The parent is told last, when the model is idle and the buttons are in place, because its
    // handler redraws the list straight away.
    Notify(notice);
}

void ColumnHeader::OnMenu(int column, POINT screen)
{
    // The model has to keep the column: the menu's choice comes back as a bare command number, and
    // SortBy and Hide take no column.
    columns_.OpenMenu(column);
    const HMENU menu = CreatePopupMenu();
    const HMENU hidden = CreatePopupMenu();
    // If just one of the two menus was made, it has to be freed here, as it is not yet joined to
    // the other.
    if (menu == nullptr || hidden == nullptr) {
        if (menu != nullptr) DestroyMenu(menu);
        if (hidden != nullptr) DestroyMenu(hidden);
        return;
    }
    const int state = columns_.SortOf(column);
    AppendMenuA(menu, MF_STRING | (state == HeaderColumns::kAscending ? MF_CHECKED : 0),
                kSortAscending, LoadText(instance_, IDS_MIRREL_SORT_UP).c_str());
    AppendMenuA(menu, MF_STRING | (state == HeaderColumns::kDescending ? MF_CHECKED : 0),
                kSortDescending, LoadText(instance_, IDS_MIRREL_SORT_DOWN).c_str());
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    // The command number carries the place in the hidden list: the third hidden column gets 10102
    // + 2 = 10104, which OnCommand turns back into 2.
    for (int k = 0; k < columns_.HiddenCount(); ++k)
        AppendMenuA(hidden, MF_STRING, kInsertFirst + k, titles_[columns_.HiddenAt(k)]);
    // An empty submenu gets one greyed line, which cannot be chosen, so its number does not reach
    // OnCommand.
    if (columns_.HiddenCount() == 0)
        AppendMenuA(hidden, MF_STRING | MF_GRAYED, kInsertFirst,
                    LoadText(instance_, IDS_MIRREL_NO_COLUMN).c_str());
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(hidden),
                LoadText(instance_, IDS_MIRREL_INSERT_COLUMN).c_str());
    AppendMenuA(menu, MF_STRING | (columns_.CanHide() ? 0 : MF_GRAYED), kHide,
                LoadText(instance_, IDS_MIRREL_DELETE_COLUMN).c_str());
    // The choice is posted to the strip as WM_COMMAND, so OnCommand runs after this method has
    // destroyed the menus.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, window_, nullptr);
    DestroyMenu(menu);  // with its submenu
}

void ColumnHeader::OnCommand(int command)
{
    int notice = HeaderColumns::kNoNotice;
    if (command == kSortAscending) {
        notice = columns_.SortBy(HeaderColumns::kAscending);
    } else if (command == kSortDescending) {
        notice = columns_.SortBy(HeaderColumns::kDescending);
    } else if (command == kHide) {
        notice = columns_.Hide();
    } else if (command >= kInsertFirst && command < kInsertFirst + HeaderColumns::kColumns) {
        notice = columns_.Insert(command - kInsertFirst);
    }
    Place();
    Notify(notice);
}

void ColumnHeader::Notify(int notice)
{
    if (notice == HeaderColumns::kNoNotice) return;
    // Sent, not posted, so the parent has dealt with the change before this returns.
    SendMessageA(GetParent(window_), WM_COMMAND, static_cast<WPARAM>(notice), 0);
}

void ColumnHeader::ShowPointer(HeaderColumns::Pointer pointer)
{
    static const struct {
        HeaderColumns::Pointer pointer;
        int cursor;
    } kCursors[] = {
        {HeaderColumns::kResizePointer, IDC_MIRREL_COLUMN_RESIZE},
        {HeaderColumns::kBoundaryPointer, IDC_MIRREL_COLUMN_BOUNDARY},
        {HeaderColumns::kPressPointer, IDC_MIRREL_COLUMN_PRESS},
        {HeaderColumns::kMovePointer, IDC_MIRREL_COLUMN_MOVE},
    };
    // A pointer that is not in the table leaves the cursor as it is.
    for (const auto& entry : kCursors) {
        if (entry.pointer == pointer)
            SetCursor(LoadCursorA(instance_, MAKEINTRESOURCEA(entry.cursor)));
    }
}
