/*
 * Shows a bitmap resource in a popup window centred on the desktop. Show creates the window, and
 * WM_CREATE, which arrives inside that call, loads the picture, builds its palette and fits the
 * window to it. Painting then draws straight from the resource's memory, with the palette selected
 * when the picture has a colour table. Close sleeps for the hold that SplashTiming works out from
 * the time of showing, then destroys the window. Without a usable picture the window keeps its
 * created size and Draw does nothing.
 */
#include "host/shell/SplashWindow.h"

#include "foundation/GdiOwners.h"
#include "foundation/WindowContextOf.h"
#include "host/shell/SplashWindowTiming.h"
#include "host/shell/VantorResources.h"

#include <cstdint>
#include <vector>

const char SplashWindow::kClassName[] = "FWDesktop";

namespace {

const int kCreateWidth = 300;
const int kCreateHeight = 250;
// The thin border takes one pixel on each side, so a picture 400 wide needs a window of 402.
const int kFrame = 2;

DWORD SystemTick()
{
    return GetTickCount();
}

void SystemSleep(DWORD milliseconds)
{
    Sleep(milliseconds);
}

// Colours in the table: biClrUsed, or all that the bit count allows; none above 8 bits.
int ColourCount(const BITMAPINFOHEADER& header)
{
    // With biClrUsed 0, 4 bits give 16 colours and 8 bits give 256; a 24-bit picture has no table
    // to count.
    if (header.biBitCount > 8) return 0;
    if (header.biClrUsed) return static_cast<int>(header.biClrUsed);
    return 1 << header.biBitCount;
}

uint64_t RowBytes(const BITMAPINFOHEADER& header)
{
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which round up to 16 bytes.
    // The product is formed in 64 bits so that a large width does not overflow it.
    return (static_cast<uint64_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
}

}  // namespace

// The system's tick and sleep; the constructor accepts any other pair, so the timing can be driven
// without real waiting.
SplashWindow::Clock SplashWindow::SystemClock()
{
    return Clock{SystemTick, SystemSleep};
}

SplashWindow::SplashWindow(Clock clock) : clock_(clock) {}

SplashWindow::~SplashWindow()
{
    if (window_) DestroyWindow(window_);
}

int SplashWindow::Show(HWND owner, HINSTANCE instance)
{
    // Set before the window is created, because LoadPicture needs it during WM_CREATE.
    instance_ = instance;
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kClassName;
    // A class left registered by an earlier splash window is used again.
    if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
    // WS_DISABLED keeps mouse and keyboard input away from the window.
    window_ = CreateWindowExA(0, kClassName, "FERROWYN", WS_POPUPWINDOW | WS_VISIBLE | WS_DISABLED,
                              0, 0, kCreateWidth, kCreateHeight, owner, nullptr, instance, this);
    if (!window_) return 0;
    shownAt_ = clock_.tick();
    // Paints at once, without waiting for the caller to reach a message loop.
    UpdateWindow(window_);
    return 1;
}

void SplashWindow::Close()
{
    if (!window_) return;
    const DWORD hold = SplashTiming::HoldMs(shownAt_, clock_.tick());
    // With the system clock this blocks the calling thread, which dispatches no posted messages
    // meanwhile.
    if (hold) clock_.sleep(hold);
    DestroyWindow(window_);
    window_ = nullptr;
}

LRESULT CALLBACK SplashWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* splash = WindowContextOf<SplashWindow>(window, message, lParam);
    // Windows sends some messages before WM_NCCREATE, when no object can be attached yet.
    if (!splash) return DefWindowProcA(window, message, wParam, lParam);
    return splash->Handle(window, message, wParam, lParam);
}

LRESULT SplashWindow::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: OnCreate(window); return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint also validates the window; without it Windows would keep sending WM_PAINT.
        const HDC dc = BeginPaint(window, &paint);
        Draw(dc);
        EndPaint(window, &paint);
        return 0;
    }
    // Drawing here and answering 1 keeps the white class brush from flashing before the picture.
    case WM_ERASEBKGND: Draw(reinterpret_cast<HDC>(wParam)); return 1;
    case WM_QUERYNEWPALETTE: {
        if (!palette_) return 0;
        UINT changed = 0;
        {
            const WindowDC dc(window);
            const HPALETTE old = SelectPalette(dc, palette_, FALSE);
            changed = RealizePalette(dc);
            SelectPalette(dc, old, FALSE);
        }
        // A nonzero count means that colours were mapped anew, so the picture has to be drawn
        // again.
        if (changed) InvalidateRect(window, nullptr, TRUE);
        return changed ? TRUE : FALSE;
    }
    case WM_PALETTECHANGED: {
        // The window's own realisation raises this message too; answering it could set off an
        // endless round.
        if (!palette_ || reinterpret_cast<HWND>(wParam) == window) return 0;
        const WindowDC dc(window);
        const HPALETTE old = SelectPalette(dc, palette_, FALSE);
        RealizePalette(dc);
        // Adjusts the pixels already on screen to the new system palette, which saves a full
        // redraw.
        UpdateColors(dc);
        SelectPalette(dc, old, FALSE);
        return 0;
    }
    case WM_CLOSE:
    case WM_DESTROY:
        palette_.Reset();
        if (message == WM_DESTROY) {
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            // The owner's destruction can take this window down as well; clearing the handle keeps
            // Close and the destructor from destroying it again.
            if (window == window_) window_ = nullptr;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

void SplashWindow::OnCreate(HWND window)
{
    // The two calls below dereference picture_, so they run only after a successful load.
    if (!LoadPicture()) return;
    BuildPalette();
    CentreOnDesktop(window);
}

// The resource is a packed DIB: the header, the colour table, then the rows. Each part is
// checked against the resource's size before it is used.
int SplashWindow::LoadPicture()
{
    const HRSRC found = FindResourceA(instance_, MAKEINTRESOURCEA(IDB_VANTOR_SPLASH),
                                      MAKEINTRESOURCEA(2));  // RT_BITMAP
    const HGLOBAL loaded = found ? LoadResource(instance_, found) : nullptr;
    // Resource memory stays valid while the module is loaded and needs no release, so picture_ and
    // bits_ may point into it.
    const auto* bytes = static_cast<const unsigned char*>(loaded ? LockResource(loaded) : nullptr);
    const DWORD size = found ? SizeofResource(instance_, found) : 0;
    if (!bytes || size < sizeof(BITMAPINFOHEADER)) return 0;
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bytes);
    // INT32_MIN has no positive counterpart, and the height is negated later in 32 bits.
    if (header->biSize < sizeof(BITMAPINFOHEADER) || header->biSize > size ||
        header->biWidth <= 0 || header->biHeight == 0 || header->biHeight == INT32_MIN ||
        header->biCompression != BI_RGB || header->biPlanes != 1) {
        return 0;
    }
    const int colours = ColourCount(*header);
    const uint64_t tableEnd = header->biSize + static_cast<uint64_t>(colours) * sizeof(RGBQUAD);
    // A negative height marks rows stored from the top down; the size needs its magnitude.
    const uint64_t height =
        header->biHeight < 0 ? -static_cast<int64_t>(header->biHeight) : header->biHeight;
    // A 300 by 200 picture of 8 bits with a 40-byte header needs 40 + 1024 + 300 * 200 = 61064
    // bytes.
    if (colours > 256 || tableEnd + RowBytes(*header) * height > size) return 0;
    // Set only once all checks have passed, so a non-null picture_ tells Draw that header, table
    // and rows are usable.
    picture_ = reinterpret_cast<const BITMAPINFO*>(bytes);
    bits_ = bytes + tableEnd;
    colourCount_ = colours;
    return 1;
}

void SplashWindow::BuildPalette()
{
    if (colourCount_ == 0) return;
    // LOGPALETTE already contains one entry, so the buffer has room for one more than is used.
    std::vector<unsigned char> storage(sizeof(LOGPALETTE) + colourCount_ * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(colourCount_);
    // The table starts at biSize, not at a fixed offset, because longer header versions exist.
    const auto* table = reinterpret_cast<const RGBQUAD*>(
        reinterpret_cast<const unsigned char*>(picture_) + picture_->bmiHeader.biSize);
    for (int i = 0; i < colourCount_; ++i) {
        // Copied field by field, as RGBQUAD stores blue first and PALETTEENTRY red first.
        logical->palPalEntry[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    }
    palette_.Reset(CreatePalette(logical));
}

void SplashWindow::CentreOnDesktop(HWND window)
{
    const BITMAPINFOHEADER& header = picture_->bmiHeader;
    const int width = header.biWidth + kFrame;
    const int height = (header.biHeight < 0 ? -header.biHeight : header.biHeight) + kFrame;
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    // On a desktop 1920 wide, a window of 402 starts at (1920 - 402) / 2 = 759. Adding
    // desktop.left keeps this right for an origin other than 0.
    const int x = desktop.left + (desktop.right - desktop.left - width) / 2;
    const int y = desktop.top + (desktop.bottom - desktop.top - height) / 2;
    MoveWindow(window, x, y, width, height, FALSE);
}

void SplashWindow::Draw(HDC dc)
{
    if (!picture_ || !dc) return;
    const HPALETTE old = palette_ ? SelectPalette(dc, palette_, FALSE) : nullptr;
    if (palette_) RealizePalette(dc);
    const BITMAPINFOHEADER& header = picture_->bmiHeader;
    // The call below takes a positive count of rows; the sign left in the header tells it their
    // order.
    const DWORD height =
        static_cast<DWORD>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(header.biWidth), height, 0, 0, 0, height, bits_,
                      picture_, DIB_RGB_COLORS);
    // The device context gets its former palette back, so palette_ is not left selected when it is
    // deleted.
    if (old) SelectPalette(dc, old, FALSE);
}
