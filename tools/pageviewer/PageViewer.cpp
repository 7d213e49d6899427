// Page viewer: shows one help page in the real page window, for checking pages by hand and
// for the screenshot tests. No part of the program.
//
//   PageViewer.exe [/size WxH] [/keys KEY,KEY...] [/shot FILE.bmp] PAGE
//
// The window's page area is W x H (default 480 x 360) below a 40-pixel bar that shows the
// path. The keys (UP DOWN PRIOR NEXT LEFT RIGHT HOME END) are pressed in order once the page is
// shown; /shot then saves the page window, scroll bars included, as a 24-bit bitmap and exits.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/GdiOwners.h"
#include "foundation/RefString.h"
#include "plugins/assistant/pages/Wendle_Window.h"

namespace {

const char kFrameClass[] = "FerrowynPageViewer";

struct KeyName {
    const char* name;
    WPARAM key;
};

const KeyName kKeyNames[] = {
    {"UP", VK_UP},     {"DOWN", VK_DOWN},   {"PRIOR", VK_PRIOR}, {"NEXT", VK_NEXT},
    {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"HOME", VK_HOME},   {"END", VK_END},
};

// The keys the page window's parent forwards, and what each does.
struct KeyAction {
    WPARAM key;
    void (Wendle_Window::*action)();
};

const KeyAction kKeyActions[] = {
    {VK_UP, &Wendle_Window::LineUp},       {VK_DOWN, &Wendle_Window::LineDown},
    {VK_PRIOR, &Wendle_Window::PageUp},    {VK_NEXT, &Wendle_Window::PageDown},
    {VK_LEFT, &Wendle_Window::LineLeft},   {VK_RIGHT, &Wendle_Window::LineRight},
    {VK_HOME, &Wendle_Window::ScrollHome}, {VK_END, &Wendle_Window::ScrollEnd},
};

// The page window and the full path that PaintBar draws above it.
struct Viewer {
    Wendle_Window page;
    std::string path;
};

// Points to main's local Viewer. It must be set before the frame window is created, because
// FrameProc and PaintBar use it without a null check.
Viewer* g_viewer = nullptr;

// BeginPaint also marks the window as painted; without it Windows would go on sending WM_PAINT.
void PaintBar(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // The right edge is filled in below from the current client width, so the bar follows a
    // resized window.
    RECT bar = {0, 0, 0, Wendle_Window::kButtonBarHeight};
    RECT client;
    GetClientRect(window, &client);
    bar.right = client.right;
    FillRect(dc, &bar, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 8, 12, g_viewer->path.c_str(), static_cast<int>(g_viewer->path.size()));
    EndPaint(window, &paint);
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Passes the kind of sizing and the packed client size on, so that the page window can follow
    // the frame.
    case WM_SIZE: g_viewer->page.OnParentSize(static_cast<int>(wParam), lParam); return 0;
    case WM_KEYDOWN:
        for (const KeyAction& action : kKeyActions) {
            if (action.key == wParam) {
                (g_viewer->page.*action.action)();
                return 0;
            }
        }
        // Keys without an entry in kKeyActions get the default handling.
        break;
    case WM_PAINT: PaintBar(window); return 0;
    // Ends the GetMessage loop in main.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Handles messages for at least the given time, so that the windows can paint and scroll while
// main waits. The messages are handled at least once, even for 0.
void PumpFor(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    MSG message;
    do {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Unsigned subtraction keeps the wait right when the tick count wraps: from 0xFFFFFFF0 to
        // 0x10 is 32 ms.
        Sleep(10);
    } while (GetTickCount() - start < milliseconds);
}

// Little-endian, as bitmap files need it: 0x1234 is stored as 34 12 00 00. The four bytes must
// already exist in out.
void Put32(std::vector<unsigned char>* out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        (*out)[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// The window as it stands on the screen, as a bottom-up 24-bit bitmap file.
int SaveShot(HWND window, const char* file)
{
    RECT bounds;
    GetWindowRect(window, &bounds);
    int width = bounds.right - bounds.left;
    int height = bounds.bottom - bounds.top;
    const WindowDC source(window, WindowDC::kWholeWindow);
    const MemoryDC memory(source);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A positive height makes the rows bottom-up, the order of the file, so they can be copied out
    // as they lie.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    // Set by CreateDIBSection to pixel memory that belongs to the bitmap, so it must be read while
    // the bitmap exists.
    void* bits = nullptr;
    const GdiBitmap bitmap(CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bitmap == nullptr || memory == nullptr) {
        return 0;
    }
    const SelectedObject selected(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    // GDI may batch drawing; the pixels must not be read directly before the batch is done.
    GdiFlush();
    // Each row is padded to a multiple of 4 bytes: a width of 481 needs 1443 bytes and takes 1444.
    size_t stride = ((static_cast<size_t>(width) * 24 + 31) / 32) * 4;
    size_t pixelBytes = stride * static_cast<size_t>(height);
    // A 14-byte file header and a 40-byte info header. Fields not set below, such as the reserved
    // ones, stay zero.
    std::vector<unsigned char> out(54, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(&out, 2, static_cast<uint32_t>(54 + pixelBytes));
    // Offset of the first pixel row, right after both headers.
    Put32(&out, 10, 54);
    memcpy(out.data() + 14, &info.bmiHeader, 40);
    const unsigned char* rows = static_cast<const unsigned char*>(bits);
    out.insert(out.end(), rows, rows + pixelBytes);
    FILE* stream = fopen(file, "wb");
    if (stream == nullptr) {
        return 0;
    }
    size_t written = fwrite(out.data(), 1, out.size(), stream);
    fclose(stream);
    return written == out.size();
}

// Splits at commas and keeps order and repeats. Names match in upper case; unknown or empty ones
// are skipped, so "DOWN,,END" gives two keys and an empty list none.
std::vector<WPARAM> ParseKeys(const std::string& list)
{
    std::vector<WPARAM> keys;
    size_t start = 0;
    // With a trailing comma start equals the size, where substr still gives an empty name.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string name =
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        for (const KeyName& known : kKeyNames) {
            if (name == known.name) {
                keys.push_back(known.key);
            }
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return keys;
}

}  // namespace

int main(int argc, char** argv)
{
    int width = 480;
    int height = 360;
    std::string keys;
    const char* shot = nullptr;
    const char* page = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "/size") == 0 && i + 1 < argc) {
            // A value that does not parse keeps its default: "640" changes the width and leaves
            // the height at 360.
            sscanf(argv[++i], "%dx%d", &width, &height);
        } else if (strcmp(argv[i], "/keys") == 0 && i + 1 < argc) {
            keys = argv[++i];
        } else if (strcmp(argv[i], "/shot") == 0 && i + 1 < argc) {
            shot = argv[++i];
        } else {
            // The last such argument wins.
            page = argv[i];
        }
    }
    if (page == nullptr) {
        fprintf(stderr, "usage: PageViewer [/size WxH] [/keys KEY,...] [/shot FILE.bmp] PAGE\n");
        return 2;
    }
    char full[MAX_PATH];
    if (GetFullPathNameA(page, sizeof(full), full, nullptr) == 0) {
        return 2;
    }
    Viewer viewer;
    viewer.path = full;
    g_viewer = &viewer;

    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA frameClass = {};
    frameClass.lpfnWndProc = FrameProc;
    frameClass.hInstance = instance;
    frameClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    frameClass.lpszClassName = kFrameClass;
    if (!RegisterClassA(&frameClass)) {
        return 1;
    }
    // The client area wanted, bar included: 480 x 400 by default. AdjustWindowRect then adds the
    // borders and caption, moving left and top below zero, hence the differences passed to
    // CreateWindowExA.
    RECT frame = {0, 0, width, height + Wendle_Window::kButtonBarHeight};
    DWORD style = WS_OVERLAPPEDWINDOW;
    AdjustWindowRect(&frame, style, FALSE);
    HWND window =
        CreateWindowExA(0, kFrameClass, "Page viewer", style, 0, 0, frame.right - frame.left,
                        frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (window == nullptr || viewer.page.Create(window, instance, nullptr) == nullptr) {
        return 1;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    viewer.page.LoadPage(RefString(full));
    // With neither /shot nor /keys the viewer stays open until its window is closed.
    if (shot == nullptr && keys.empty()) {
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        return 0;
    }
    // Gives the page time to load and draw before the first key.
    PumpFor(300);
    for (WPARAM key : ParseKeys(keys)) {
        // Goes straight to FrameProc, so the window needs no keyboard focus, and returns after the
        // scroll action has run.
        SendMessageA(window, WM_KEYDOWN, key, 0);
        PumpFor(50);
    }
    PumpFor(300);
    // The final scroll position goes to stdout for both /keys and /shot runs.
    printf("%d %d\n", viewer.page.GetScrollX(), viewer.page.GetScrollY());
    // Reads as (no shot wanted or shot saved) ? 0 : 1. It must run before DestroyWindow, which
    // takes the page window with it.
    int result = shot == nullptr || SaveShot(viewer.page.GetWindow(), shot) ? 0 : 1;
    DestroyWindow(window);
    return result;
}
