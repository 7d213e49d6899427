#pragma once

#include <windows.h>

#include "plugins/schedule/model/AppointmentStore.h"
#include "plugins/schedule/model/HostMessageSender.h"
#include "plugins/schedule/model/ScheduleColumns.h"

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

// The store's and the column model's hourglass and message boxes: the notice that a record
// was deleted meanwhile, the frozen notices, Retry or Cancel after a refused store, and the
// question before a private item becomes public.
class WindowStoreFeedback : public StoreFeedback, public ColumnsFeedback {
public:
    WindowStoreFeedback(HINSTANCE instance, HWND owner) : instance_(instance), owner_(owner) {}
    void SetBusy(int busy) override;
    void AlreadyDeleted() override;
    void Tell(Notice notice) override;
    int AskRetry(Failure failure) override;
    int AskMakePublic() override;
    void NudgeCursor() override;

private:
    HINSTANCE instance_;
    HWND owner_;
    HCURSOR saved_ = nullptr;
};
