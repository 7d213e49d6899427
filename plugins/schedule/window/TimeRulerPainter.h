#pragma once

#include <windows.h>

#include "plugins/schedule/model/TimeRuler.h"
#include "plugins/shared/tabtext/TabTextDrawer.h"

#include <ctime>
#include <string>

// Paints the time ruler: its rows with their hour, day or month labels and the mark of the
// current row, the date strip at its left with dates, months or years, and its frame. Day
// labels take the calendar's day colours, asked of the host.
class TimeRulerPainter : public TabTextDrawer {
public:
    static const int kStripWidth = 20;

    // weekdays: the seven double-byte weekday names, Sunday first; host: the host's window.
    TimeRulerPainter(const std::string& weekdays, HWND host) : weekdays_(weekdays), host_(host) {}

    // Paints scale (the current or the dragged one) into client; eraBase is the host's era
    // base year (0 without the era format). The end of the last row drawn goes to *end.
    void Paint(HDC dc, const RECT& client, const TimeScale& scale, int eraBase, int32_t now,
               int32_t* end);
    // The calendar's colour of the day that holds time (black without a calendar).
    COLORREF DayColour(int32_t time) const;
    // A label centred in its cell, in colour (the printed page's ruler draws with it too).
    void Label(HDC dc, const std::string& text, RECT cell, COLORREF colour) const;

private:
    void PaintRows(HDC dc, const RECT& client, const TimeScale& scale, int32_t now, int32_t* end);
    void PaintMonthRows(HDC dc, const RECT& client, const TimeScale& scale, int32_t now,
                        int32_t* end);
    void PaintStrip(HDC dc, const RECT& client, const TimeScale& scale, int eraBase);

    std::string weekdays_;
    HWND host_;
};
