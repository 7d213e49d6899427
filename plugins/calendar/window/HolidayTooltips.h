#pragma once

#include "plugins/calendar/model/CalendarDateModel.h"

#include <windows.h>

// The tooltips that show the names of registered dates over their cells: one tool per
// registered date of every painted cell, all cleared at the start of each paint.
class HolidayTooltips : public TooltipSink {
public:
    HolidayTooltips() = default;
    ~HolidayTooltips() override;

    HolidayTooltips(const HolidayTooltips&) = delete;
    HolidayTooltips& operator=(const HolidayTooltips&) = delete;

    // false when the tooltip window cannot be made: the calendar then runs without names.
    bool Create(HWND calendar, HINSTANCE module);
    void AddTooltip(const CellRect& cell, const char* name) override;
    void Clear();
    // Hands a mouse move of the calendar window to the tooltip window.
    void RelayMouse(HWND window, WPARAM wParam, LPARAM lParam);

private:
    HWND tooltip_ = nullptr;
    HWND calendar_ = nullptr;
    int count_ = 0;
};
