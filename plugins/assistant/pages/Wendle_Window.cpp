/*
 * Shows a page in a scrollable child window below a button bar. LoadPage reads the page or finds
 * it in the cache; Layout measures it, sets the scroll bars and, where possible, draws the whole
 * page into an offscreen bitmap. OnPaint copies from that bitmap, or draws the page directly when
 * there is none. Scroll messages pass through OnScroll to the step methods, which end in MoveTo,
 * where the stored offset, the bar and the view are brought into line. The window keeps a pointer
 * to its object from WM_CREATE until either of them goes.
 */
#include "plugins/assistant/pages/Wendle_Window.h"

#include <new>

#include "foundation/LogWriter.h"
#include "plugins/assistant/pages/GdiPageCanvas.h"
#include "plugins/assistant/pages/GdiTextMeasurer.h"
#include "plugins/assistant/pages/Wendle_Html.h"

namespace {

const int kLineStep = 16;
const int kColumnStep = 32;

void LogWindowFailure(int step)
{
    LogWriter log(1);
    log.Write("Wendle %s, %d", "Wendle_Window", step);
}

void GetDesktopClientSize(int* width, int* height)
{
    RECT desktop = {0, 0, 0, 0};
    GetClientRect(GetDesktopWindow(), &desktop);
    *width = desktop.right - desktop.left;
    *height = desktop.bottom - desktop.top;
}

}  // namespace

Wendle_Window::Wendle_Window() = default;

// The window can outlive this object, so its pointer is cleared; WndProc then hands later messages
// to DefWindowProcA instead of using a deleted object.
Wendle_Window::~Wendle_Window()
{
    if (window_ != nullptr) {
        SetWindowLongPtrA(window_, 0, 0);
    }
    DeleteCache();
    DropOffscreen();
}

// The cache owns the pages and current_ only points at one of them, so it has to be nulled along
// with them.
void Wendle_Window::DeleteCache()
{
    for (int i = 0; i < cache_.GetSize(); ++i) {
        delete static_cast<Wendle_Html*>(cache_.GetAt(i));
    }
    cache_.RemoveAll();
    current_ = nullptr;
}

HWND Wendle_Window::Create(HWND parent, HINSTANCE instance, HPALETTE palette)
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WndProc;
    // Room for one pointer in each window: WndProc keeps the object there, at offset 0.
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kClassName;
    // A second page window in the same process finds the class there already.
    if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return nullptr;
    }
    // Set before the window is created, because messages are already handled during that call and
    // a layout among them would use the palette.
    palette_ = palette;
    RECT client = {0, 0, 0, 0};
    GetClientRect(parent, &client);
    // The last argument, this, is how WndProc gets the object on WM_CREATE.
    HWND window = CreateWindowExA(
        0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, kButtonBarHeight,
        client.right, client.bottom - kButtonBarHeight, parent, nullptr, instance, this);
    if (window == nullptr) {
        return nullptr;
    }
    window_ = window;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    return window;
}

void Wendle_Window::LoadPage(const RefString& path)
{
    // Makes UpdateBar start both bars at 0, for a page from the cache as well.
    newPage_ = 1;
    for (int i = 0; i < cache_.GetSize(); ++i) {
        Wendle_Html* cached = static_cast<Wendle_Html*>(cache_.GetAt(i));
        if (cached->PathEquals(path)) {
            current_ = cached;
            Layout();
            return;
        }
    }
    // Emptied before each new page is added, so this method keeps one page at most, and a hit
    // means the same path was asked for again.
    DeleteCache();
    Wendle_Html* page = new (std::nothrow) Wendle_Html(path, nullptr);
    if (page == nullptr) {
        LogWindowFailure(234);
        return;
    }
    {
        // The measurer lives only in this block, so the page has to let go of it before the block
        // ends. Layout lends the page a new one.
        const WindowDC dc(window_);
        GdiTextMeasurer measurer(dc, 1);
        page->SetMeasurer(&measurer);
        page->Load();
        page->SetMeasurer(nullptr);
    }
    cache_.Add(page);
    current_ = page;
    Layout();
}

void Wendle_Window::OnParentSize(int sizeType, LPARAM packedSize)
{
    // A minimized parent has no useful size to pass on, so the window keeps its old one.
    if (sizeType == SIZE_MINIMIZED || window_ == nullptr) {
        return;
    }
    // No repaint is asked for here: a changed size brings WM_SIZE, and Layout then invalidates the
    // whole window.
    MoveWindow(window_, 0, kButtonBarHeight, LOWORD(packedSize),
               HIWORD(packedSize) - kButtonBarHeight, FALSE);
}

// The page size comes first, as both the scroll bars and the bitmap are made from it. Returns 0
// only when there is no window.
int Wendle_Window::Layout()
{
    if (window_ == nullptr) {
        return 0;
    }
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    RECT client = {0, 0, 0, 0};
    GetClientRect(window_, &client);
    // The client size is the starting value handed to GetPageSize. With no page it stands as the
    // page size, so the bars have nothing to scroll.
    int width = client.right;
    int height = client.bottom;
    {
        const WindowDC dc(window_);
        if (current_ != nullptr) {
            GdiTextMeasurer measurer(dc, 1);
            current_->SetMeasurer(&measurer);
            current_->GetPageSize(&width, &height);
            current_->SetMeasurer(nullptr);
        }
        UpdateScrollBars(width, height, client.right, client.bottom);
        if (current_ != nullptr) {
            RenderOffscreen(width, height, dc);
        }
    }
    InvalidateRect(window_, nullptr, TRUE);
    SetCursor(previous != nullptr ? previous : LoadCursor(nullptr, IDC_ARROW));
    return 1;
}

// GDI does not delete a bitmap that is still selected into a device context, so the old bitmap is
// selected back before the two are released.
void Wendle_Window::DropOffscreen()
{
    if (memoryDC_ != nullptr) {
        SelectObject(memoryDC_, oldBitmap_);
    }
    memoryDC_.Reset();
    offscreen_.Reset();
    oldBitmap_ = nullptr;
}

// Every early return leaves memoryDC_ null, which makes OnPaint draw the page directly.
void Wendle_Window::RenderOffscreen(int pageWidth, int pageHeight, HDC dc)
{
    DropOffscreen();
    int caps = GetDeviceCaps(dc, RASTERCAPS);
    if ((caps & RC_BITBLT) == 0 || (caps & RC_BITMAP64) == 0) {
        return;
    }
    int desktopWidth = 0;
    int desktopHeight = 0;
    GetDesktopClientSize(&desktopWidth, &desktopHeight);
    // The desktop size is added so that a window as large as the desktop, scrolled to the page's
    // end, still copies from inside the bitmap. A page of 800 by 3000 on a desktop of 1920 by 1080
    // gives 2720 by 4080 pixels, counted as 44,390,400 bytes at 4 bytes each. The 64-bit sums keep
    // long pages from overflowing an int.
    int64_t bitmapWidth = static_cast<int64_t>(pageWidth) + desktopWidth;
    int64_t bitmapHeight = static_cast<int64_t>(pageHeight) + desktopHeight;
    if (bitmapWidth * bitmapHeight * 4 > static_cast<int64_t>(kMaxOffscreenBytes)) {
        return;
    }
    offscreen_.Reset(
        CreateCompatibleBitmap(dc, static_cast<int>(bitmapWidth), static_cast<int>(bitmapHeight)));
    memoryDC_.Reset(CreateCompatibleDC(dc));
    if (offscreen_ == nullptr || memoryDC_ == nullptr) {
        DropOffscreen();
        return;
    }
    oldBitmap_ = SelectObject(memoryDC_, offscreen_);
    HPALETTE oldPalette = nullptr;
    if (palette_ != nullptr) {
        oldPalette = SelectPalette(memoryDC_, palette_, FALSE);
        RealizePalette(memoryDC_);
    }
    {
        GdiPageCanvas canvas(memoryDC_, palette_);
        current_->Draw(canvas);
    }
    if (oldPalette != nullptr) {
        SelectPalette(memoryDC_, oldPalette, FALSE);
    }
}

void Wendle_Window::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    if (dc == nullptr) {
        return;
    }
    HPALETTE oldPalette = nullptr;
    if (palette_ != nullptr) {
        oldPalette = SelectPalette(dc, palette_, FALSE);
        RealizePalette(dc);
    }
    RECT client = {0, 0, 0, 0};
    GetClientRect(window_, &client);
    // The bitmap holds the whole page, so painting is a copy that starts at the scroll offset.
    // Without it the page draws itself, shifted by the same offset.
    if (memoryDC_ != nullptr) {
        BitBlt(dc, client.left, client.top, client.right - client.left, client.bottom - client.top,
               memoryDC_, scrollX_ + client.left, scrollY_ + client.top, SRCCOPY);
    } else if (current_ != nullptr) {
        GdiPageCanvas canvas(dc, palette_);
        PageRect band = {client.left, client.top, client.right, client.bottom};
        current_->DrawScrolled(canvas, scrollX_, scrollY_, band);
    }
    if (oldPalette != nullptr) {
        SelectPalette(dc, oldPalette, FALSE);
    }
    EndPaint(window_, &paint);
}

// over is how far the view would reach past the page's end at the current position. Below 0 the
// position stands. If pulling back by over would reach 0 or less, the offset becomes 0; otherwise
// it moves back by over. Page 1000, view 400 and position 700 give over 100 and a new offset of
// 600.
void Wendle_Window::UpdateBar(int bar, int pageExtent, int viewExtent, int* stored)
{
    int current = GetScrollPos(window_, bar);
    if (newPage_) {
        current = 0;
        *stored = 0;
    }
    int over = viewExtent + current - pageExtent;
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    // SIF_DISABLENOSCROLL greys out a bar with nothing to scroll instead of hiding it, so the
    // client area keeps its size while Layout is working with it.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nPage = viewExtent > 0 ? static_cast<UINT>(viewExtent) : 0;
    if (over < 0) {
        // nMax is the page's last pixel, so nMax - nPage, called last in the step methods, is one
        // below the furthest offset: 999 - 400 = 599 where the furthest is 600.
        info.nMax = pageExtent - 1;
        info.nPos = current;
    } else if (*stored - over <= 0) {
        info.nMax = viewExtent - 1;
        info.nPos = 0;
        *stored = 0;
    } else {
        info.nMax = pageExtent - 1;
        *stored -= over;
        info.nPos = current - over;
    }
    SetScrollInfo(window_, bar, &info, TRUE);
}

void Wendle_Window::UpdateScrollBars(int pageWidth, int pageHeight, int clientWidth,
                                     int clientHeight)
{
    UpdateBar(SB_VERT, pageHeight, clientHeight, &scrollY_);
    UpdateBar(SB_HORZ, pageWidth, clientWidth, &scrollX_);
    // Cleared only after both bars have been set, or the second one would keep the old page's
    // position.
    newPage_ = 0;
}

SCROLLINFO Wendle_Window::ReadBar(int bar) const
{
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    GetScrollInfo(window_, bar, &info);
    return info;
}

// info must be read before the move, as its nPos is the old position from which ScrollView works
// out the shift. The stored offset is set before ScrollView runs because it serves there as the
// new position.
void Wendle_Window::MoveTo(int bar, int position, const SCROLLINFO& info)
{
    int* stored = bar == SB_VERT ? &scrollY_ : &scrollX_;
    *stored = position;
    if (position == info.nPos) {
        return;
    }
    SetScrollPos(window_, bar, position, TRUE);
    ScrollView(bar, info.nPos);
}

void Wendle_Window::ScrollView(int bar, int oldPosition)
{
    int delta = (bar == SB_VERT ? scrollY_ : scrollX_) - oldPosition;
    RECT client = {0, 0, 0, 0};
    GetClientRect(window_, &client);
    RECT strip = client;
    bool vertical = bar == SB_VERT;
    int low = vertical ? client.top : client.left;
    int high = vertical ? client.bottom : client.right;
    LONG* stripLow = vertical ? &strip.top : &strip.left;
    LONG* stripHigh = vertical ? &strip.bottom : &strip.right;
    // Moving forward uncovers a strip at the far edge, moving back one at the near edge, limited
    // to the client area. In a view 400 pixels high, delta 16 gives the strip 384 to 400 and delta
    // -16 gives 0 to 16.
    if (delta > 0) {
        *stripLow = high - delta > low ? high - delta : low;
    } else {
        *stripHigh = low - delta < high ? low - delta : high;
    }
    // When the strip fills the client area, nothing on screen can be reused, so the shift is
    // skipped and everything is redrawn.
    if (!EqualRect(&strip, &client)) {
        ScrollWindow(window_, vertical ? 0 : -delta, vertical ? -delta : 0, nullptr, &client);
    }
    InvalidateRect(window_, &strip, TRUE);
}

// Stops at the top: from 10 the step would give -6, so the offset becomes 0.
void Wendle_Window::LineUp()
{
    SCROLLINFO info = ReadBar(SB_VERT);
    int y = scrollY_ - kLineStep;
    MoveTo(SB_VERT, y < 0 ? 0 : y, info);
}

// With last 599 a step from 580 gives 596; the next would pass the end, so it goes to last + 1 =
// 600, the furthest offset. When the page fits the view, last is -1 and y stays 0.
void Wendle_Window::LineDown()
{
    SCROLLINFO info = ReadBar(SB_VERT);
    int last = info.nMax - static_cast<int>(info.nPage);
    int y = scrollY_;
    if (y + kLineStep <= last) {
        y += kLineStep;
    } else if (y < last) {
        y = last + 1;
    }
    MoveTo(SB_VERT, y, info);
}

void Wendle_Window::PageUp()
{
    SCROLLINFO info = ReadBar(SB_VERT);
    int y = scrollY_ - static_cast<int>(info.nPage);
    MoveTo(SB_VERT, y < 0 ? 0 : y, info);
}

// Steps by the view's height, with the same end rule as LineDown: for last 599 and a page of 400,
// 100 goes to 500 and 500 goes to 600.
void Wendle_Window::PageDown()
{
    SCROLLINFO info = ReadBar(SB_VERT);
    int last = info.nMax - static_cast<int>(info.nPage);
    int y = scrollY_;
    int page = static_cast<int>(info.nPage);
    if (y < last) {
        y = page < last - y ? y + page : last + 1;
    }
    MoveTo(SB_VERT, y, info);
}

void Wendle_Window::LineLeft()
{
    SCROLLINFO info = ReadBar(SB_HORZ);
    int x = scrollX_ - kColumnStep;
    MoveTo(SB_HORZ, x < 0 ? 0 : x, info);
}

// With last 599, x goes from 560 to 592 and then to 600.
void Wendle_Window::LineRight()
{
    SCROLLINFO info = ReadBar(SB_HORZ);
    int last = info.nMax - static_cast<int>(info.nPage);
    int x = scrollX_;
    if (x + kColumnStep < last) {
        x += kColumnStep;
    } else if (x < last) {
        x = last + 1;
    }
    MoveTo(SB_HORZ, x, info);
}

void Wendle_Window::PageLeft()
{
    SCROLLINFO info = ReadBar(SB_HORZ);
    int x = scrollX_ - static_cast<int>(info.nPage);
    MoveTo(SB_HORZ, x < 0 ? 0 : x, info);
}

void Wendle_Window::PageRight()
{
    SCROLLINFO info = ReadBar(SB_HORZ);
    int last = info.nMax - static_cast<int>(info.nPage);
    int x = scrollX_;
    int page = static_cast<int>(info.nPage);
    if (x < last) {
        x = page < last - x ? x + page : last;
    }
    MoveTo(SB_HORZ, x, info);
}

void Wendle_Window::ScrollHome()
{
    MoveTo(SB_VERT, 0, ReadBar(SB_VERT));
    MoveTo(SB_HORZ, 0, ReadBar(SB_HORZ));
}

// Goes to the bottom of the page but back to its left edge. A vertical offset already at last or
// beyond is kept.
void Wendle_Window::ScrollEnd()
{
    SCROLLINFO info = ReadBar(SB_VERT);
    int last = info.nMax - static_cast<int>(info.nPage);
    MoveTo(SB_VERT, scrollY_ < last ? last + 1 : scrollY_, info);
    MoveTo(SB_HORZ, 0, ReadBar(SB_HORZ));
}

void Wendle_Window::SetVertPos(int position)
{
    MoveTo(SB_VERT, position, ReadBar(SB_VERT));
}

void Wendle_Window::SetHorzPos(int position)
{
    MoveTo(SB_HORZ, position, ReadBar(SB_HORZ));
}

void Wendle_Window::OnScroll(int bar, WPARAM wParam)
{
    bool vertical = bar == SB_VERT;
    switch (LOWORD(wParam)) {
    case SB_LINEUP: vertical ? LineUp() : LineLeft(); break;
    case SB_LINEDOWN: vertical ? LineDown() : LineRight(); break;
    case SB_PAGEUP: vertical ? PageUp() : PageLeft(); break;
    case SB_PAGEDOWN: vertical ? PageDown() : PageRight(); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The message carries 16 bits; a longer page's thumb is read from the bar itself.
        SCROLLINFO info = ReadBar(bar);
        // For a page 100000 pixels high nMax is 99999, above 65535, so the position comes from
        // nTrackPos; shorter pages use the message's own value.
        int position = info.nMax > 0xFFFF ? info.nTrackPos : HIWORD(wParam);
        vertical ? SetVertPos(position) : SetHorzPos(position);
        break;
    }
    default: break;
    }
}

LRESULT CALLBACK Wendle_Window::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        Wendle_Window* created =
            static_cast<Wendle_Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(created));
        created->window_ = window;
        return 0;
    }
    Wendle_Window* self = reinterpret_cast<Wendle_Window*>(GetWindowLongPtrA(window, 0));
    // Null for messages that arrive before WM_CREATE, such as WM_NCCREATE, and again once the
    // pointer has been cleared.
    if (self == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_DESTROY:
        // The link is cut on both sides: the object no longer uses a window that is going away,
        // and later messages find no object. The object itself is not deleted here.
        self->window_ = nullptr;
        SetWindowLongPtrA(window, 0, 0);
        return 0;
    case WM_SIZE: self->Layout(); return 0;
    case WM_PAINT: self->OnPaint(); return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
        WORD code = LOWORD(wParam);
        // These are the codes OnScroll acts on; others, such as SB_ENDSCROLL, go to the default
        // procedure.
        if (code == SB_LINEUP || code == SB_LINEDOWN || code == SB_PAGEUP || code == SB_PAGEDOWN ||
            code == SB_THUMBPOSITION || code == SB_THUMBTRACK) {
            self->OnScroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, wParam);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
