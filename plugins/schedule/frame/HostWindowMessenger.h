#pragma once

#include <windows.h>

#include "plugins/schedule/model/AppointmentStore.h"
#include "plugins/schedule/model/HostMessageSender.h"

// The model's messages to the host's main window.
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

// The store's hourglass and its notice that a record was deleted meanwhile.
class WindowStoreFeedback : public StoreFeedback {
public:
    WindowStoreFeedback(HINSTANCE instance, HWND owner) : instance_(instance), owner_(owner) {}
    void SetBusy(int busy) override;
    void AlreadyDeleted() override;

private:
    HINSTANCE instance_;
    HWND owner_;
    HCURSOR saved_ = nullptr;
};
