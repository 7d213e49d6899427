#pragma once

#include <windows.h>

#include "plugins/schedule/model/AppointmentStore.h"
#include "plugins/schedule/model/ScheduleColumns.h"

// The store's and the column model's hourglass and message boxes: the notice that a record
// was deleted meanwhile, the frozen notices, Retry or Cancel after a refused store, and the
// question before a private item becomes public, and the appointment and result dialogs.
class WindowStoreFeedback : public StoreFeedback, public ColumnsFeedback {
public:
    WindowStoreFeedback(HINSTANCE instance, HWND owner) : instance_(instance), owner_(owner) {}
    void SetBusy(int busy) override;
    void AlreadyDeleted() override;
    void Tell(Notice notice) override;
    int AskRetry(Failure failure, Cause cause) override;
    int AskMakePublic() override;
    void NudgeCursor() override;
    int EditAppointment(AppointmentForm& form) override;
    int EditResult(AppointmentForm& form) override;

private:
    HINSTANCE instance_;
    HWND owner_;
    HCURSOR saved_ = nullptr;
};
