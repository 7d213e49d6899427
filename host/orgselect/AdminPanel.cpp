/*
 * Shows a picture as a ten-line menu and turns mouse and keyboard input on it into commands.
 * Create registers the window class, publishes the panel in g_panel and makes the window, whose
 * messages WindowProc passes to Handle. Mouse moves, the hover timer and keys change rows_ through
 * SetHighlight, which invalidates the line's band so that Paint redraws its frame. Clicks, Enter
 * and Space end in RunLine, which sends its commands synchronously and, for the lines that need a
 * choice, first waits for a modal dialog.
 */
#include "host/orgselect/AdminPanel.h"

#include "foundation/GdiOwners.h"
#include "foundation/protocol/MainWindowMessages.h"
#include "plugins/shared/orgselect/CommandItem.h"
#include "plugins/shared/orgselect/OrgQueryProxy.h"
#include "host/orgselect/OrgSelectResources.h"
#include "plugins/shared/orgselect/OrgWindowSender.h"
#include "host/orgselect/PickDialogs.h"

#include <string>

namespace {

// WM_COMMAND of lines 0 to 5 to the organisation library: 130 + line.
const UINT kFirstOrgCommand = 130;
// WM_SYSCOMMAND of lines 6 to 8 to the main window.
const UINT kLineSysCommands[] = {133, 136, 134};
const int kLastPickLine = 5;
// Has to stay kLineCount - 1: RunLine and OnKeyUp bound their lines by it.
const int kLastLine = 9;
// The picture's background: palette entry 237.
const int kBackgroundEntry = 237;
// A COLORREF is laid out 0x00BBGGRR, so this is pure blue.
const COLORREF kHighlightColour = 0xFF0000;
const char kTitle[] = "FERROWYN  管理機能";

// The panel whose window was created last; its window procedure serves every message.
AdminPanel* g_panel = nullptr;

}  // namespace

const char AdminPanel::kClassName[] = "LUNNET_Admin";

AdminPanel::~AdminPanel()
{
    Destroy();
}

int AdminPanel::LineAt(int y)
{
    if (y < kFirstLineTop) return -1;
    const int line = (y - kFirstLineTop) / kLineHeight;
    return line < kLineCount ? line : -1;
}

// The brush takes the colour of palette entry 237 of the picture resource, so that the window
// around the picture matches it; without the resource, the light-grey stock brush.
void AdminPanel::CreateBrush()
{
    // Each early return below leaves the brush null, which Create reads as the sign to use the
    // stock brush.
    background_.Reset();
    const HRSRC found = FindResourceA(instance_, MAKEINTRESOURCEA(IDB_ORGSELECT_ADMIN_PANEL),
                                      MAKEINTRESOURCEA(2));  // RT_BITMAP
    const HGLOBAL loaded = found ? LoadResource(instance_, found) : nullptr;
    const auto* info =
        loaded ? static_cast<const BITMAPINFOHEADER*>(LockResource(loaded)) : nullptr;
    const DWORD size = found ? SizeofResource(instance_, found) : 0;
    // The palette follows the header directly, so the resource must reach past entry 237: with a
    // 40-byte header that is 40 + 238 * 4 = 992 bytes. Only an 8-bit picture is accepted.
    if (!info || size < info->biSize + (kBackgroundEntry + 1) * sizeof(RGBQUAD) ||
        info->biBitCount != 8) {
        return;
    }
    const auto* palette =
        reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + info->biSize);
    const RGBQUAD entry = palette[kBackgroundEntry];
    const HBRUSH brush = CreateSolidBrush(RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue));
    background_.Reset(brush);
}

HWND AdminPanel::Create(HWND frame, HWND commandTarget, HINSTANCE instance, const RECT& rect,
                        const char* subtitle)
{
    // Set before anything else because CreateBrush finds the resource through instance_, and
    // Destroy unregisters the class with it.
    instance_ = instance;
    frame_ = frame;
    commandTarget_ = commandTarget;
    picture_.Reset(static_cast<HBITMAP>(
        LoadImageA(instance, MAKEINTRESOURCEA(IDB_ORGSELECT_ADMIN_PANEL), IMAGE_BITMAP, 0, 0, 0)));
    // The class takes the brush handle at registration, so the brush has to be made first.
    CreateBrush();
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background_ != nullptr
                                    ? background_.Get()
                                    : static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
    // CreateWindowExA sends messages before it returns, so the panel must be reachable from
    // WindowProc by now.
    g_panel = this;
    window_ = CreateWindowExA(0, kClassName, kClassName, WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, frame, nullptr,
                              instance, this);
    if (!window_) return nullptr;
    // The frame's title changes only once the panel exists; a null or empty subtitle leaves the
    // plain title.
    std::string title = kTitle;
    if (subtitle && subtitle[0]) title += std::string(" - ") + subtitle;
    SetWindowTextA(frame, title.c_str());
    return window_;
}

void AdminPanel::Destroy()
{
    // window_ is still set while DestroyWindow runs, so the messages it sends still reach Handle.
    // A panel whose creation failed skips this and only gives up the rest.
    if (window_) {
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        if (IsWindow(window_)) DestroyWindow(window_);
        window_ = nullptr;
    }
    // A panel created later may have taken g_panel over; it must keep receiving its messages.
    if (g_panel == this) g_panel = nullptr;
    picture_.Reset();
    background_.Reset();
    UnregisterClassA(kClassName, instance_);
}

LRESULT CALLBACK AdminPanel::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a panel, or for a window other than the panel's own, the message gets the default
    // handling.
    if (!g_panel || (g_panel->window_ && g_panel->window_ != window)) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // The first message comes while CreateWindowExA is still running and window_ is null; the
    // handle is taken here because Handle and its helpers work on window_.
    if (!g_panel->window_) g_panel->window_ = window;
    return g_panel->Handle(message, wParam, lParam);
}

LRESULT AdminPanel::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_MOUSEMOVE: OnMouseMove(static_cast<short>(HIWORD(lParam))); return 0;
    case WM_TIMER:
        if (wParam == kHoverTimer) OnTimer();
        return 0;
    case WM_LBUTTONDOWN: OnButtonDown(static_cast<short>(HIWORD(lParam))); return 0;
    case WM_KEYDOWN: keyDown_ = 1; return 0;
    case WM_KEYUP: OnKeyUp(wParam); return 0;
    default: return DefWindowProcA(window_, message, wParam, lParam);
    }
}

void AdminPanel::Paint()
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    if (picture_) {
        BITMAP info = {};
        GetObjectA(picture_, sizeof info, &info);
        const MemoryDC memory(dc);
        const SelectedObject shown(memory, picture_);
        BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    }
    RECT client;
    GetClientRect(window_, &client);
    const GdiPen pen(CreatePen(PS_SOLID, 3, kHighlightColour));
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    for (int line = 0; line < kLineCount; ++line) {
        if (!rows_[line]) continue;
        const int top = kFirstLineTop + kLineHeight * line;
        const int bottom = top + kLineHeight;
        const POINT points[] = {{client.left + 2, top + 2},
                                {client.left + 2, bottom - 2},
                                {client.right - 2, bottom - 2},
                                {client.right - 2, top + 2},
                                {client.left + 2, top + 2}};
        Polyline(dc, points, 5);
    }
    // The old pen goes back before EndPaint ends the use of the device context and before the new
    // pen is destroyed, since GDI must not delete a selected pen.
    SelectObject(dc, oldPen);
    EndPaint(window_, &paint);
}

// A line out of range is ignored, so callers may pass the -1 of LineAt or FirstHighlighted. An
// unchanged state returns as well, which keeps repeated mouse moves over one line from repainting
// it.
void AdminPanel::SetHighlight(int line, int on)
{
    if (line < 0 || line >= kLineCount || rows_[line] == on) return;
    rows_[line] = on;
    RECT client;
    GetClientRect(window_, &client);
    RECT band = {client.left, kFirstLineTop + kLineHeight * line, client.right,
                 kFirstLineTop + kLineHeight * (line + 1)};
    InvalidateRect(window_, &band, TRUE);
}

int AdminPanel::FirstHighlighted() const
{
    for (int line = 0; line < kLineCount; ++line) {
        if (rows_[line]) return line;
    }
    return -1;
}

// Hovering highlights only while the main window is the active one.
void AdminPanel::OnMouseMove(int y)
{
    if (GetActiveWindow() != frame_) return;
    // No mouse move arrives once the cursor has left the window, so a timer checks for that every
    // 100 ms; hoverTimer_ keeps it from being restarted at each move.
    if (!hoverTimer_) {
        SetTimer(window_, kHoverTimer, kHoverTimerMs, nullptr);
        hoverTimer_ = 1;
    }
    // Above or below the lines hovered is -1, which matches no line and so clears them all.
    const int hovered = LineAt(y);
    for (int line = 0; line < kLineCount; ++line) SetHighlight(line, line == hovered ? 1 : 0);
}

// Once the cursor is outside, clears every line, one chosen by key included, and stops the timer;
// the next accepted mouse move starts it again. Both the cursor and the rectangle are in screen
// coordinates.
void AdminPanel::OnTimer()
{
    POINT cursor;
    RECT rect;
    GetCursorPos(&cursor);
    GetWindowRect(window_, &rect);
    if (PtInRect(&rect, cursor)) return;
    for (int line = 0; line < kLineCount; ++line) SetHighlight(line, 0);
    hoverTimer_ = 0;
    KillTimer(window_, kHoverTimer);
}

void AdminPanel::OnButtonDown(int y)
{
    // The highlight goes before RunLine, which may stay in a modal dialog for a long time.
    SetHighlight(FirstHighlighted(), 0);
    const int line = LineAt(y);
    if (line < 0) return;
    SetHighlight(line, 0);
    RunLine(line);
}

void AdminPanel::OnKeyUp(WPARAM key)
{
    if (!keyDown_) {
        if (key != VK_ESCAPE) return;
        POINT cursor;
        RECT rect;
        GetCursorPos(&cursor);
        GetWindowRect(window_, &rect);
        if (!PtInRect(&rect, cursor) || cursor.y - rect.top <= kFirstLineTop) return;
        const int line = (cursor.y - rect.top - kFirstLineTop) / kLineHeight;
        if (line <= kLastLine) SetHighlight(line, 1);
        return;
    }
    keyDown_ = 0;
    const int current = FirstHighlighted();
    if (key == VK_RETURN || key == VK_SPACE) {
        RunLine(current);
    } else if (key == VK_UP && current > 0) {
        SetHighlight(current, 0);
        SetHighlight(current - 1, 1);
    } else if (key == VK_DOWN && current >= 0 && current < kLastLine) {
        SetHighlight(current, 0);
        SetHighlight(current + 1, 1);
    }
}

int AdminPanel::RunLine(int line)
{
    if (line < 0 || line > kLastLine) return 0;
    if (line == kLastLine) {
        // The way back to normal use: the main window leaves the administrator display.
        SendMessageA(frame_, MainWindowMessage::UM_RELOGON_REQUEST, 0, 0);
        // The message has been handled in full by now, so the main window is checked again before
        // it gets the focus.
        if (IsWindow(frame_)) SetFocus(frame_);
        return 1;
    }
    if (line > kLastPickLine) {
        SendMessageA(frame_, WM_SYSCOMMAND, kLineSysCommands[line - kLastPickLine - 1], 0);
        SetFocus(frame_);
        return 1;
    }
    const HWND self = window_;
    int picked = -1;
    const INT_PTR ended = line <= 3
                              ? PickDialogs::PickSection(self, frame_, instance_, line, &picked)
                              : PickDialogs::PickUser(self, frame_, instance_, &picked);
    if (ended == IDOK) {
        OrgWindowSender sender(frame_);
        OrgQueryProxy proxy(sender);
        // The item lives on this stack frame. SendMessageA returns only after the target has
        // handled the command, so the pointer is good during that call and no longer.
        CommandItem item;
        item.id = picked;
        item.name = proxy.GetName(picked, proxy.IsSection(picked));
        SendMessageA(commandTarget_, WM_COMMAND, kFirstOrgCommand + static_cast<UINT>(line),
                     reinterpret_cast<LPARAM>(&item));
    }
    SetFocus(frame_);
    return 1;
}
