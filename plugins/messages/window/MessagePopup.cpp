/*
 * Opens popup windows that show a text in a read-only rich edit pane above an owner-drawn OK
 * button. Create hands a heap-allocated PopupBlock to the window, WM_CREATE stores it in the user
 * data, and the handlers reach it through BlockOf until WM_DESTROY deletes it. Pane and button are
 * subclassed by ControlProc, which adds the closing keys, the Tab change between them and the copy
 * menu. The popups share the size for the next window and the two replaced window procedures.
 */
#include "plugins/messages/window/MessagePopup.h"

#include <richedit.h>

#include <cstring>

#include "foundation/GdiSelection.h"
#include "foundation/MessageBoxSeam.h"
#include "plugins/messages/view/PopupPlacement.h"
#include "plugins/messages/window/QuelmResources.h"
#include "foundation/ShiftJisCut.h"

namespace {

const int kFirstHeight = 200;
const LONG kTwips = 180;  // 9 points

// The size of the next popup: set by the first object, then by every popup's WM_SIZE.
int g_width = 0;
int g_height = kFirstHeight;

// The procedures of the pane's and the button's classes that the subclass replaced.
WNDPROC g_paneProc = nullptr;
// One variable for each class is enough: a new control starts with its class's procedure, so a
// later popup stores the same value again.
WNDPROC g_buttonProc = nullptr;

// Null before WM_CREATE has stored the block and after WM_DESTROY has cleared it; callers have to
// check.
PopupBlock* BlockOf(HWND popup)
{
    return reinterpret_cast<PopupBlock*>(GetWindowLongPtrA(popup, GWLP_USERDATA));
}

bool IsClass(HWND window, const char* name)
{
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    // Window class names ignore case, and the system reports "Button" for a control made as
    // "BUTTON".
    return lstrcmpiA(className, name) == 0;
}

// A popup window of this program.
bool IsOwnPopup(HWND window)
{
    // Another process can have a class of the same name, but the block pointer in its user data
    // would mean nothing here. Callers therefore test this before they use BlockOf.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId() && IsClass(window, MessagePopup::kClassName);
}

// What FindPopup looks for and, in found, its answer; found stays null when no window fits.
struct Search {
    HWND skip;
    const int32_t* keys;  // null: any popup
    HWND found;
};

BOOL CALLBACK FindPopup(HWND window, LPARAM lParam)
{
    Search* search = reinterpret_cast<Search*>(lParam);
    // TRUE goes on to the next window, FALSE ends the enumeration.
    if (window == search->skip || !IsOwnPopup(window)) return TRUE;
    const PopupBlock* block = BlockOf(window);
    // With keys given, all three must match; a popup without a block cannot match.
    if (search->keys && (block == nullptr || block->key1 != search->keys[0] ||
                         block->key2 != search->keys[1] || block->key3 != search->keys[2]))
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND FirstPopup(HWND skip, const int32_t* keys)
{
    Search search = {skip, keys, nullptr};
    // EnumWindows returns only after its last callback, so the search can live on the stack.
    EnumWindows(FindPopup, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text being streamed into a pane and how many of its bytes are already handed over.
struct StreamSource {
    const char* text;
    size_t length;
    size_t done;
};

// The pane calls this repeatedly until it reports 0 bytes, which happens once done reaches length.
// Example: with room for 4 bytes and "ABC" followed by a double-byte character, the first call
// gives 3 bytes and the next one starts at the lead byte.
DWORD CALLBACK ReadText(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* read)
{
    StreamSource* source = reinterpret_cast<StreamSource*>(cookie);
    const char* next = source->text + source->done;
    const size_t left = source->length - source->done;
    const size_t room = left < static_cast<size_t>(size) ? left : static_cast<size_t>(size);
    // The pane converts each piece on its own: a double-byte character must not be split
    // between two (a lead byte that ends the text goes alone).
    size_t taken = ShiftJisCut::WholeLength(next, room, room);
    // Reporting 0 here would end the stream too early.
    if (taken == 0) taken = room;
    std::memcpy(buffer, next, taken);
    source->done += taken;
    *read = static_cast<LONG>(taken);
    return 0;
}

RowGeometry::Box BoxOf(const RECT& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

const char MessagePopup::kClassName[] = "Pelmo_INST_RICH";

MessagePopup::MessagePopup()
{
    // A width of 0 means that none is set yet; later objects keep the size the user has chosen.
    if (g_width != 0) return;
    LOGFONTA font = {};
    SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof font, &font, 0);
    g_width = PopupPlacement::FirstWidth(font.lfHeight);
}

SIZE MessagePopup::NextSize()
{
    return {g_width, g_height};
}

HWND MessagePopup::Create(HINSTANCE module, HWND owner, const char* caption, const char* text,
                          int32_t key1, int32_t key2, int32_t key3, int placement)
{
    WNDCLASSA windowClass = {};
    // The class is registered once per module; a second registration of the same name would fail.
    if (!GetClassInfoA(module, kClassName, &windowClass)) {
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = module;
        windowClass.hIcon = LoadIconA(module, MAKEINTRESOURCEA(IDI_QUELM_POPUP));
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // A system colour used as a class brush is given as its index plus 1.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kClassName;
        if (!RegisterClassA(&windowClass)) return nullptr;
    }
    module_ = module;
    // Module, caption and text must be set before the window is made: OnCreate and FillPane read
    // module_ and text_ while CreateWindowExA is still running.
    caption_ = caption ? caption : "";
    text_ = text ? text : "";

    POINT pointer = {};
    GetCursorPos(&pointer);
    RECT ownerRect = {};
    GetWindowRect(owner, &ownerRect);
    RECT desktop = {};
    GetWindowRect(GetDesktopWindow(), &desktop);
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const PopupPlacement::Result place =
        PopupPlacement::Place(placement, pointer.x, pointer.y, BoxOf(ownerRect), BoxOf(desktop),
                              BoxOf(work), g_width, g_height);

    // The window takes the block over and deletes it in WM_DESTROY. The block keeps the owner even
    // when the window is created without one, because WM_SETFOCUS asks for it.
    PopupBlock* block = new PopupBlock{key1, key2, key3, nullptr, owner, text_.size(), this};
    const HWND window = CreateWindowExA(
        0, kClassName, caption_.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
        place.x, place.y, g_width, g_height, place.owned ? owner : nullptr, nullptr, module, block);
    if (window == nullptr) {
        delete block;  // WM_DESTROY never came to take it
        return nullptr;
    }
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return window;
}

int MessagePopup::Activate(HWND window, int32_t key1, int32_t key2, int32_t key3)
{
    if (window != nullptr && IsWindow(window)) {
        // Handles are reused, so a live window under an old handle need not be a popup.
        if (!IsOwnPopup(window)) return 0;
        SetActiveWindow(window);
        BringWindowToTop(window);
        return 1;
    }
    const int32_t keys[] = {key1, key2, key3};
    const HWND found = FirstPopup(nullptr, keys);
    // The message is sent, not posted, and the default handling of WM_CLOSE destroys the window,
    // so the popup is gone on return.
    if (found) SendMessageA(found, WM_CLOSE, 0, 0);
    return 0;
}

LRESULT CALLBACK MessagePopup::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        return OnCreate(window, static_cast<PopupBlock*>(create->lpCreateParams));
    }
    PopupBlock* block = BlockOf(window);
    // Some messages arrive before WM_CREATE, and WM_NCDESTROY comes after WM_DESTROY; both find no
    // block.
    if (block == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_SIZE: OnSize(window, *block); return 0;
    case WM_SETFOCUS:
        // A popup whose owner is gone closes as soon as it gets the focus. DestroyWindow deletes
        // the block through WM_DESTROY, so nothing may use it afterwards.
        if (IsWindow(block->owner)) {
            SetFocus(block->pane);
        } else {
            DestroyWindow(window);
        }
        return 0;
    case WM_SYSCOLORCHANGE: OnSysColorChange(*block); return 0;
    case WM_DRAWITEM:
        if (wParam == kOkId) OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == kOkId) DestroyWindow(window);
        return 0;
    case WM_DESTROY: {
        // The focus goes on to another popup of this program if there is one; this window still
        // exists and has to be skipped.
        const HWND other = FirstPopup(window, nullptr);
        if (other) SetFocus(other);
        // Cleared before the delete, so that later messages of this window and of its children
        // find null and not a freed block.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        delete block;
        return 0;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT MessagePopup::OnCreate(HWND window, PopupBlock* block)
{
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(block));
    RECT client = {};
    GetClientRect(window, &client);
    const HINSTANCE module = block->popup->module_;
    // The RICHEDIT class exists only while the rich edit library is loaded. Without it the pane is
    // null and is neither filled nor subclassed.
    block->pane = CreateWindowExA(WS_EX_CLIENTEDGE, "RICHEDIT", "",
                                  WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE |
                                      ES_READONLY | ES_AUTOVSCROLL | ES_NOHIDESEL,
                                  2, 2, client.right - 4, client.bottom - 24, window, nullptr,
                                  module, nullptr);
    if (block->pane) {
        FillPane(*block);
        g_paneProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(block->pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc)));
    }
    const HWND ok =
        CreateWindowExA(WS_EX_CONTROLPARENT, "BUTTON", "OK", BS_OWNERDRAW | WS_CHILD | WS_VISIBLE,
                        client.right / 2 - 40, client.bottom - 22, 80, 20, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kOkId)), module, nullptr);
    if (ok) {
        g_buttonProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(ok, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc)));
    }
    SetFocus(block->pane);
    return 0;
}

void MessagePopup::FillPane(const PopupBlock& block)
{
    const HWND pane = block.pane;
    SendMessageA(pane, EM_SETBKGNDCOLOR, 0, GetSysColor(COLOR_BTNFACE));
    // The character format is set on the empty pane, for all the text that comes: formatting a
    // long text once it is in makes the pane lay it out again.
    CHARFORMATA format = {};
    format.cbSize = sizeof format;
    format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_CHARSET |
                    CFM_COLOR | CFM_FACE;
    format.yHeight = kTwips;
    format.bCharSet = SHIFTJIS_CHARSET;
    format.crTextColor = GetSysColor(COLOR_WINDOWTEXT);
    // A failure is only reported; the text still goes in, in the pane's own format.
    if (!SendMessageA(pane, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format)))
        ShowMessageBox(GetParent(pane), "EM_SETCHARFORMAT失敗です", "Error", MB_OK);
    // The text goes in as plain text, so that one beginning "{\rtf" shows as it was written.
    SendMessageA(pane, EM_EXLIMITTEXT, 0, static_cast<LPARAM>(block.textLength + 1));
    const std::string& text = block.popup->text_;
    // EM_STREAMIN returns when the reading is over, so the source can live on the stack.
    StreamSource source = {text.data(), text.size(), 0};
    EDITSTREAM stream = {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = ReadText;
    SendMessageA(pane, EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&stream));
}

void MessagePopup::OnSize(HWND window, const PopupBlock& block)
{
    RECT outer = {};
    GetWindowRect(window, &outer);
    // The outer size is kept, since that is what CreateWindowExA takes for the next popup.
    g_width = outer.right - outer.left;
    g_height = outer.bottom - outer.top;
    RECT client = {};
    GetClientRect(window, &client);
    // Example: in a client area of 300 x 200 the pane is 296 x 172 and ends at y 174; the button
    // covers x 110 to 190 and y 178 to 198.
    MoveWindow(block.pane, 2, 2, client.right - 4, client.bottom - 28, TRUE);
    MoveWindow(GetDlgItem(window, kOkId), client.right / 2 - 40, client.bottom - 22, 80, 20, TRUE);
}

// The pane holds its colours as fixed values, so they are set again from the system. SCF_SELECTION
// formats only what is selected: the user's selection is saved, everything is selected and
// coloured, and the selection is put back.
void MessagePopup::OnSysColorChange(const PopupBlock& block)
{
    CHARRANGE kept = {};
    SendMessageA(block.pane, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&kept));
    SendMessageA(block.pane, EM_SETSEL, 0, -1);
    CHARFORMATA format = {};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    format.crTextColor = GetSysColor(COLOR_WINDOWTEXT);
    SendMessageA(block.pane, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    SendMessageA(block.pane, EM_SETBKGNDCOLOR, 0, GetSysColor(COLOR_BTNFACE));
    SendMessageA(block.pane, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&kept));
    UpdateWindow(block.pane);
}

void MessagePopup::OnDrawItem(const DRAWITEMSTRUCT& item)
{
    const HDC dc = item.hDC;
    RECT rect = item.rcItem;
    // The black fill shows as a border one pixel wide once the face is drawn over the rectangle
    // shrunk by 1.
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    POINT pointer = {};
    GetCursorPos(&pointer);
    RECT onScreen = {};
    GetWindowRect(item.hwndItem, &onScreen);
    // The button counts as pushed only while the left mouse button is down, the pointer is over it
    // and a window of this thread has the capture. Dragging the pointer off therefore draws it
    // raised again.
    const bool pushed = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0 &&
                        PtInRect(&onScreen, pointer) && GetCapture() != nullptr;
    InflateRect(&rect, -1, -1);
    DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    LOGFONTA logFont = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof logFont, &logFont);
    logFont.lfHeight = 12;
    logFont.lfWidth = 5;
    {
        const GdiSelection font(dc, CreateFontIndirectA(&logFont));
        SetBkMode(dc, TRANSPARENT);
        const int width = item.rcItem.right - item.rcItem.left;
        const int height = item.rcItem.bottom - item.rcItem.top;
        // Centres two letters 5 wide and 12 high: the 80 x 20 button gives x 35 and y 4.
        TextOutA(dc, width / 2 - 5, height / 2 - 6, "OK", 2);
    }
    if (item.itemState & ODS_FOCUS) {
        RECT focus = item.rcItem;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(dc, &focus);
    }
}

LRESULT CALLBACK MessagePopup::ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Both controls share this procedure; whatever is not a button is handled as the pane.
    if (IsClass(window, "BUTTON")) return OnButtonMessage(window, message, wParam, lParam);
    return OnPaneMessage(window, message, wParam, lParam);
}

LRESULT MessagePopup::OnButtonMessage(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND popup = GetParent(button);
    if (message == WM_KEYUP) {
        const PopupBlock* block = BlockOf(popup);
        if (wParam == VK_TAB && block) SetFocus(block->pane);
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            SendMessageA(popup, WM_CLOSE, 0, 0);
            return 0;  // the button is gone with its popup
        }
    }
    return CallWindowProcA(g_buttonProc, button, message, wParam, lParam);
}

LRESULT MessagePopup::OnPaneMessage(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND popup = GetParent(pane);
    switch (message) {
    case WM_CHAR:
        // WM_KEYUP acts on these keys, so their characters are kept from the control.
        if (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == ' ')
            return 0;
        break;
    case WM_KEYUP:
        if (wParam == VK_TAB) SetFocus(GetDlgItem(popup, kOkId));
        if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_SPACE) {
            // Posted, so that the pane has finished this message before its popup is destroyed.
            PostMessageA(popup, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case WM_COMMAND:
        // The menu's commands arrive here because ShowPaneMenu names the pane as the menu's owner
        // window.
        if (LOWORD(wParam) == kCopy) {
            SendMessageA(pane, WM_COPY, 0, 0);
            return 0;
        }
        if (LOWORD(wParam) == kSelectAll) {
            const PopupBlock* block = BlockOf(popup);
            // Without a block, -1 selects up to the end.
            SendMessageA(pane, EM_SETSEL, 0, block ? static_cast<LPARAM>(block->textLength) : -1);
            return 0;
        }
        break;
    case WM_RBUTTONUP: ShowPaneMenu(pane, lParam); break;
    default: break;
    }
    return CallWindowProcA(g_paneProc, pane, message, wParam, lParam);
}

void MessagePopup::ShowPaneMenu(HWND pane, LPARAM point)
{
    CHARRANGE selection = {};
    SendMessageA(pane, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    const HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return;
    // Copying is greyed while the selection is empty, that is, while its start equals its end.
    const UINT copyFlags = selection.cpMin == selection.cpMax ? MF_GRAYED : MF_ENABLED;
    AppendMenuA(menu, MF_STRING | copyFlags, kCopy, "ｺﾋﾟｰ(&C)");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, kSelectAll, "すべて選択(&A)");
    // The cast to short keeps the sign of a coordinate: 0xFFFF becomes -1, not 65535.
    POINT at = {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    ClientToScreen(pane, &at);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, pane, nullptr);
    DestroyMenu(menu);
}
