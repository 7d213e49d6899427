#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The abort dialog's progress lines as a print job writes them into its control `control`,
// and a user who presses "印刷中止" when one of them reads stopAt. One watch at a time.
struct PrintProgressWatch {
    explicit PrintProgressWatch(int control, const std::string& stop = "")
        : progressControl(control), stopAt(stop)
    {
        Current() = this;
        hook = SetWindowsHookExA(WH_CALLWNDPROC, Proc, nullptr, GetCurrentThreadId());
    }
    ~PrintProgressWatch()
    {
        UnhookWindowsHookEx(hook);
        Current() = nullptr;
    }
    PrintProgressWatch(const PrintProgressWatch&) = delete;
    PrintProgressWatch& operator=(const PrintProgressWatch&) = delete;

    static PrintProgressWatch*& Current()
    {
        static PrintProgressWatch* watch = nullptr;
        return watch;
    }
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        PrintProgressWatch* watch = Current();
        if (code == HC_ACTION && watch != nullptr && call->message == WM_SETTEXT &&
            GetDlgCtrlID(call->hwnd) == watch->progressControl && call->lParam != 0) {
            const std::string text = reinterpret_cast<const char*>(call->lParam);
            watch->lines.push_back(text);
            if (text == watch->stopAt) PostMessageA(GetParent(call->hwnd), WM_COMMAND, IDCANCEL, 0);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    // The line the job writes for page of pages.
    static std::string Line(int page, int pages)
    {
        return "印刷中 " + std::to_string(page) + " / " + std::to_string(pages);
    }

    int progressControl;
    std::string stopAt;
    HHOOK hook = nullptr;
    std::vector<std::string> lines;
};
