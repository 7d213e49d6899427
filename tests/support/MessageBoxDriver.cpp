#include "support/MessageBoxDriver.h"

#include <algorithm>

#include "foundation/GdiOwners.h"

namespace {

thread_local MessageBoxDriver* t_driver = nullptr;

// The static control that holds a message box's text has the id 0xFFFF.
const int kTextControlId = 0xFFFF;
// How often the thread's shown windows are looked through for a box never activated.
const UINT kLookEveryMs = 100;

std::string WindowText(HWND window)
{
    int length = GetWindowTextLengthA(window);
    if (length <= 0) {
        return std::string();
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int got = GetWindowTextA(window, &text[0], length + 1);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

bool IsDialog(HWND window)
{
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    return lstrcmpA(className, "#32770") == 0;
}

const int kButtons[] = {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO};

std::vector<int> Buttons(HWND box)
{
    std::vector<int> buttons;
    for (int id : kButtons) {
        const HWND button = GetDlgItem(box, id);
        if (button != nullptr) buttons.push_back(id);
    }
    return buttons;
}

// The look of the icon of the box's static icon control.
std::vector<COLORREF> IconOf(HWND box)
{
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[16] = {};
        GetClassNameA(child, className, sizeof className);
        const LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
        if (lstrcmpiA(className, "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
            const HICON icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
            return icon ? MessageBoxDriver::Look(icon) : std::vector<COLORREF>();
        }
    }
    return {};
}

}  // namespace

std::vector<COLORREF> MessageBoxDriver::Look(HICON icon)
{
    const int size = 32;
    const MemoryDC dc(nullptr);
    const GdiBitmap bitmap(CreateCompatibleBitmap(WindowDC(nullptr), size, size));
    const SelectedObject selected(dc, bitmap);
    const RECT all = {0, 0, size, size};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) pixels.push_back(GetPixel(dc, x, y));
    }
    return pixels;
}

MessageBoxDriver::MessageBoxDriver(int answer) : answer_(answer)
{
    hook_ = SetWindowsHookExA(WH_CBT, CbtProc, nullptr, GetCurrentThreadId());
    // A box's modal loop dispatches this thread's timer too.
    timer_ = SetTimer(nullptr, 0, kLookEveryMs, OnTimer);
    t_driver = this;
}

MessageBoxDriver::~MessageBoxDriver()
{
    if (hook_ != nullptr) {
        UnhookWindowsHookEx(hook_);
    }
    if (timer_ != 0) KillTimer(nullptr, timer_);
    t_driver = nullptr;
}

// Enter presses the default button once the box has set it and holds the focus: activated
// before that (a loaded machine lets the activation through first), a box took Enter for OK,
// which it has not. The timer looks again; after kEnterWaitMs the key goes as it is.
bool MessageBoxDriver::ReadyForEnter(HWND window)
{
    const DWORD now = GetTickCount();
    auto seen = std::find_if(firstSeen_.begin(), firstSeen_.end(),
                             [&](const std::pair<HWND, DWORD>& s) { return s.first == window; });
    if (seen == firstSeen_.end()) seen = firstSeen_.insert(firstSeen_.end(), {window, now});
    if (now - seen->second >= kEnterWaitMs) return true;
    const LRESULT defaultId = SendMessageA(window, DM_GETDEFID, 0, 0);
    return HIWORD(defaultId) == DC_HASDEFID && IsChild(window, GetFocus());
}

LRESULT CALLBACK MessageBoxDriver::CbtProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && t_driver != nullptr) {
        t_driver->Answer(reinterpret_cast<HWND>(wParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK MessageBoxDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (t_driver != nullptr) EnumThreadWindows(GetCurrentThreadId(), AnswerShown, 0);
}

BOOL CALLBACK MessageBoxDriver::AnswerShown(HWND window, LPARAM)
{
    // A box shows once its text and buttons are in place.
    if (IsWindowVisible(window)) t_driver->Answer(window);
    return TRUE;
}

void MessageBoxDriver::Answer(HWND window)
{
    // The hook also sees this thread activate another program's window (Wine activates the
    // window below one of ours that closes, whoever's it is): that box is not ours to answer.
    // A box can be activated more than once; it is read and answered the first time.
    if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return;
    if (!IsDialog(window) || GetDlgItem(window, kTextControlId) == nullptr ||
        std::find(answered_.begin(), answered_.end(), window) != answered_.end()) {
        return;
    }
    if (answer_ == kEnter && !ReadyForEnter(window)) return;
    answered_.push_back(window);
    boxes_.push_back(Box{WindowText(window), WindowText(GetDlgItem(window, kTextControlId)),
                         Buttons(window), IconOf(window)});
    // Posted, so the box answers from its own message loop once it runs; Enter goes through
    // the box's dialog handling there, which presses its default button.
    if (answer_ == kEnter) {
        PostMessageA(window, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageA(window, WM_KEYUP, VK_RETURN, 0xC0000001);
        return;
    }
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(answer_, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, answer_)));
}
