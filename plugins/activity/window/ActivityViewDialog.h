#pragma once

#include <windows.h>

class ActivityClock;
class ActivityItem;

// Someone else's activity, read-only (template 120): the stored names of both parties, title,
// details, the period and the two boxes, greyed. Nothing is changed, whatever ends it.
class ActivityViewDialog {
public:
    ActivityViewDialog(HINSTANCE instance, HWND owner, const ActivityClock& clock)
        : instance_(instance), owner_(owner), clock_(clock)
    {
    }
    // 1 on OK, 2 on Cancel or close, -1 when the dialog could not be made.
    INT_PTR Run(const ActivityItem& item);

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnInit(HWND dialog);

    HINSTANCE instance_;
    HWND owner_;
    const ActivityClock& clock_;
    const ActivityItem* item_ = nullptr;
};
