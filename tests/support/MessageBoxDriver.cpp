#include "support/MessageBoxDriver.h"

#include <algorithm>

namespace {

thread_local MessageBoxDriver* t_driver = nullptr;

// The static control that holds a message box's text has the id 0xFFFF.
const int kTextControlId = 0xFFFF;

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

}  // namespace

MessageBoxDriver::MessageBoxDriver(int answer) : answer_(answer)
{
    hook_ = SetWindowsHookExA(WH_CBT, CbtProc, nullptr, GetCurrentThreadId());
    t_driver = this;
}

MessageBoxDriver::~MessageBoxDriver()
{
    if (hook_ != nullptr) {
        UnhookWindowsHookEx(hook_);
    }
    t_driver = nullptr;
}

LRESULT CALLBACK MessageBoxDriver::CbtProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && t_driver != nullptr) {
        t_driver->OnActivate(reinterpret_cast<HWND>(wParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void MessageBoxDriver::OnActivate(HWND window)
{
    // A box can be activated more than once; it is read and answered the first time.
    if (!IsDialog(window) || GetDlgItem(window, kTextControlId) == nullptr ||
        std::find(answered_.begin(), answered_.end(), window) != answered_.end()) {
        return;
    }
    answered_.push_back(window);
    boxes_.push_back(Box{WindowText(window), WindowText(GetDlgItem(window, kTextControlId))});
    // Posted, so the box answers from its own message loop once it runs.
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(answer_, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, answer_)));
}
