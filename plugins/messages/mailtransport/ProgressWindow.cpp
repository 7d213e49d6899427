/*
 * Shows mail progress in a small topmost window with a count text and a bar. Create registers the
 * window class if needed, builds the window hidden, fills it and only then shows it. After that it
 * is driven by messages: each UM_PROGRESS_STEP reaches OnStep through WindowProc, which renews the
 * text and advances the bar.
 */
#include "plugins/messages/mailtransport/ProgressWindow.h"
#include "foundation/WindowContextOf.h"

#include <commctrl.h>

namespace {

const char kClassName[] = "Sarnic_Progress_Class";
const int kWidth = 320;
const int kHeight = 110;

}  // namespace

ProgressWindow::ProgressWindow(HINSTANCE instance, int total, const char* title, const char* prefix)
    : instance_(instance), total_(total), title_(title ? title : ""), prefix_(prefix ? prefix : "")
{
}

ProgressWindow::~ProgressWindow()
{
    // DestroyWindow works only on the thread that created the window, so the object must be
    // destroyed there too.
    if (window_) DestroyWindow(window_);
}

bool ProgressWindow::RegisterClassOnce(HINSTANCE instance)
{
    WNDCLASSA existing;
    // Registering a name twice for one instance fails, so a class left by an earlier window counts
    // as success.
    if (GetClassInfoA(instance, kClassName, &existing)) return true;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_WAIT);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    return RegisterClassA(&windowClass) != 0;
}

bool ProgressWindow::Create(HWND parent, HWND centreOn)
{
    if (!RegisterClassOnce(instance_)) return false;
    RECT centre = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (centreOn) GetWindowRect(centreOn, &centre);
    // Without centreOn the screen is the frame: at 1920 x 1080, x is 960 - 160 = 800 and y is 540
    // - 55 = 485.
    int x = centre.left + (centre.right - centre.left) / 2 - kWidth / 2;
    int y = centre.top + (centre.bottom - centre.top) / 2 - kHeight / 2;
    window_ = CreateWindowExA(WS_EX_TOPMOST, kClassName, title_.c_str(),
                              WS_POPUP | WS_CAPTION | WS_BORDER, x, y, kWidth, kHeight, parent,
                              nullptr, instance_, this);
    if (!window_) return false;
    text_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 12, 10, kWidth - 30, 20,
                            window_, nullptr, instance_, nullptr);
    bar_ = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 12, 40, kWidth - 30, 18,
                           window_, nullptr, instance_, nullptr);
    ProgressDialog::PrepareBar(bar_, total_);
    ShowCount(0);
    SetWindowPos(window_, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    return true;
}

void ProgressWindow::ShowCount(int done)
{
    SetWindowTextA(text_, ProgressDialog::CountText(prefix_, done, total_).c_str());
}

void ProgressWindow::OnStep(int done)
{
    ShowCount(done);
    // The bar moves one step per message whatever done says, so a skipped or repeated message
    // leaves it out of line with the text.
    SendMessageA(bar_, PBM_STEPIT, 0, 0);
    UpdateWindow(window_);
}

LRESULT CALLBACK ProgressWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = WindowContextOf<ProgressWindow>(window, message, lParam);
    switch (message) {
    case ProgressDialog::UM_PROGRESS_STEP:
        if (self) self->OnStep(int(lParam));
        return 0;
    case WM_CLOSE:
        // Only the session ends this window.
        return 0;
    case WM_NCDESTROY:
        // The window can also end with its owner; clearing the handle keeps the destructor from
        // destroying it again.
        if (self) self->window_ = nullptr;
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
