#pragma once

#include <windows.h>

#include "plugins/shared/datalink/HostMessageSender.h"

// A plug-in model's messages to the host's main window, sent synchronously.
class HostWindowMessenger : public HostMessageSender {
public:
    explicit HostWindowMessenger(HWND host) : host_(host) {}
    intptr_t Send(unsigned int message, uintptr_t wParam, intptr_t lParam) override
    {
        return SendMessageA(host_, message, wParam, lParam);
    }

private:
    HWND host_;
};
