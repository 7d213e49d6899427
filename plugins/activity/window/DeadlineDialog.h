#pragma once

#include <windows.h>

#include <cstdint>

// How long completed activities stay listed (template 114): a drop-down of the twelve
// choices of ActivityDeadlineChoices, opened on the current deadline (or "2週間後まで").
class DeadlineDialog {
public:
    DeadlineDialog(HINSTANCE instance, HWND owner) : instance_(instance), owner_(owner) {}
    // 1 after OK, with Deadline the chosen value; 2 on Cancel or close, the deadline as it was;
    // -1 when the dialog could not be made.
    INT_PTR Run(int32_t deadline);
    int32_t Deadline() const { return deadline_; }

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnInit(HWND dialog);
    void OnOK(HWND dialog);

    HINSTANCE instance_;
    HWND owner_;
    int32_t deadline_ = 0;
};
