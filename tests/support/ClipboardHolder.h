#pragma once

#include <windows.h>

// Another thread's window holds the clipboard open: it opens it, signals opened, and closes
// it after holdMs, or once release is signalled when holdMs is INFINITE.
struct ClipboardHolder {
    DWORD holdMs = 0;
    HANDLE opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = nullptr;

    static DWORD WINAPI Run(void* self)
    {
        auto* holder = static_cast<ClipboardHolder*>(self);
        const HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                            nullptr, nullptr);
        const bool open = window != nullptr && OpenClipboard(window);
        SetEvent(holder->opened);
        if (!open) return 0;
        // Bounded even when the test fails before releasing.
        WaitForSingleObject(holder->release, holder->holdMs == INFINITE ? 10000 : holder->holdMs);
        CloseClipboard();
        DestroyWindow(window);
        return 1;
    }

    bool Start(DWORD ms)
    {
        holdMs = ms;
        thread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
        // Opening may first bring the display's clipboard up to date, which can take seconds.
        return thread != nullptr && WaitForSingleObject(opened, 30000) == WAIT_OBJECT_0;
    }

    ~ClipboardHolder()
    {
        SetEvent(release);
        if (thread != nullptr) {
            WaitForSingleObject(thread, 45000);
            CloseHandle(thread);
        }
        CloseHandle(opened);
        CloseHandle(release);
    }
};
