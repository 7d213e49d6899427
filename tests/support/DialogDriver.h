#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// Answers a modal dialog of this thread (told by one of its controls) the first time its
// loop goes idle with `fill` and the button fill answers (0: fill posted its own command),
// and every later time (the dialog stayed, after a message box or a refusal) with Cancel, or
// with what `again` answers when one is given.
// The idle signal is the WM_ENTERIDLE a dialog's loop sends its owner, so nothing depends on
// which window of the display is active.
class DialogDriver {
public:
    typedef std::function<int(HWND dialog)> Fill;

    DialogDriver(int dialogControl, Fill fill, Fill again = nullptr)
        : control_(dialogControl), fill_(std::move(fill)), again_(std::move(again))
    {
        if (Drivers().empty())
            Hook() = SetWindowsHookExA(WH_CALLWNDPROC, Proc, nullptr, GetCurrentThreadId());
        Drivers().push_back(this);
    }
    ~DialogDriver()
    {
        std::vector<DialogDriver*>& drivers = Drivers();
        drivers.erase(std::find(drivers.begin(), drivers.end(), this));
        if (drivers.empty()) UnhookWindowsHookEx(Hook());
    }
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

private:
    static std::vector<DialogDriver*>& Drivers()
    {
        static std::vector<DialogDriver*> drivers;
        return drivers;
    }
    static HHOOK& Hook()
    {
        static HHOOK hook = nullptr;
        return hook;
    }
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && call->message == WM_ENTERIDLE && call->wParam == MSGF_DIALOGBOX) {
            const std::vector<DialogDriver*> drivers = Drivers();
            for (DialogDriver* driver : drivers)
                driver->OnIdle(reinterpret_cast<HWND>(call->lParam));
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    void OnIdle(HWND dialog)
    {
        if (!dialog || !GetDlgItem(dialog, control_)) return;
        const int button = answers_++ == 0 ? fill_(dialog) : again_ ? again_(dialog) : IDCANCEL;
        if (button) PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0);
    }

    int control_;
    Fill fill_;
    Fill again_;
    int answers_ = 0;
};
