/*
 * Creates the desktop's two plain child windows and paints their background. Each creator
 * registers its window class if needed and then makes a 10 by 10 child of the main window. The
 * tool column also carries a DesktopLayout pointer in its create parameter, which its procedure
 * looks up for each message and uses on WM_SIZE.
 */
#include "host/shell/ToolFrame.h"

#include "foundation/GdiOwners.h"
#include "foundation/WindowContextOf.h"
#include "host/shell/DesktopLayout.h"

namespace {

const char kHelpBackClass[] = "HelpBack";
const char kToolBarFrameClass[] = "ToolBarFrame";
const DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;

void PaintBackground(HWND window)
{
    // BeginPaint also marks the area as painted; without it Windows would keep sending WM_PAINT.
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    PaintDesktopColour(window, dc);
    EndPaint(window, &paint);
}

LRESULT CALLBACK HelpBackProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return 0;
    case WM_PAINT: PaintBackground(window); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK ToolBarFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Looked up ahead of the WM_CREATE return, since that message's lParam is what carries the
    // pointer given to CreateWindowExA.
    DesktopLayout* layout = WindowContextOf<DesktopLayout>(window, message, lParam, WM_CREATE);
    if (message == WM_CREATE) return 0;
    switch (message) {
    case WM_SIZE:
        if (layout) layout->LayoutToolBarFrame();
        return 0;
    case WM_PAINT: PaintBackground(window); return 0;
    case WM_COMMAND: SendMessageA(GetParent(window), message, wParam, lParam); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

int RegisterDesktopClass(HINSTANCE instance, const char* name, WNDPROC procedure)
{
    WNDCLASSA windowClass = {};
    // Registering a name twice fails, so a class already registered counts as success and a second
    // window can be made.
    if (GetClassInfoA(instance, name, &windowClass)) return 1;
    // The two redraw styles repaint the whole window when its size changes.
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass) ? 1 : 0;
}

HWND CreateChild(HWND mainWindow, HINSTANCE instance, const char* className, void* parameter)
{
    return CreateWindowExA(0, className, "NoneTitle", kChildStyle, 0, 0, 10, 10, mainWindow,
                           nullptr, instance, parameter);
}

}  // namespace

void PaintDesktopColour(HWND window, HDC dc)
{
    RECT rect;
    GetClientRect(window, &rect);
    const GdiBrush brush(CreateSolidBrush(ToolFrame::kDesktopColour));
    if (!brush) return;
    FillRect(dc, &rect, brush);
}

namespace ToolFrame {

HWND CreateHelpBack(HWND mainWindow, HINSTANCE instance)
{
    if (!RegisterDesktopClass(instance, kHelpBackClass, HelpBackProc)) return nullptr;
    const HWND window = CreateChild(mainWindow, instance, kHelpBackClass, nullptr);
    // kChildStyle includes WS_VISIBLE, so the backdrop has to be hidden after its creation.
    if (window) ShowWindow(window, SW_HIDE);
    return window;
}

HWND CreateToolBarFrame(HWND mainWindow, HINSTANCE instance, DesktopLayout* layout)
{
    if (!RegisterDesktopClass(instance, kToolBarFrameClass, ToolBarFrameProc)) return nullptr;
    return CreateChild(mainWindow, instance, kToolBarFrameClass, layout);
}

}  // namespace ToolFrame
