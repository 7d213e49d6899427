#pragma once
// The display period of answered messages: one of the twelve choices, as days + 1 (0 for
// "なし"); a period not in the list shows "なし". OK ends with 1 and the chosen period,
// Cancel with 2 and the period as it was. The host's timers are held meanwhile.

#include <windows.h>

#include <cstdint>

#include "plugins/messages/dialogs/DialogParts.h"
#include "plugins/shared/dialogs/HostTimerHold.h"

class DisplayPeriodDialogContext {
public:
    DisplayPeriodDialogContext(HINSTANCE module, HWND host, HWND centre, int32_t period);
    DisplayPeriodDialogContext(const DisplayPeriodDialogContext&) = delete;
    DisplayPeriodDialogContext& operator=(const DisplayPeriodDialogContext&) = delete;

    // 1 OK, 2 cancelled.
    INT_PTR Run(HWND parent);
    int32_t GetDisplayPeriod() const { return period_; }

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    HINSTANCE module_;
    HWND centre_;
    int32_t period_;
    HostTimerHold hold_;
};
