#pragma once

#include "foundation/GdiOwners.h"
#include "plugins/calendar/model/CalendarClock.h"
#include "plugins/calendar/model/CalendarDateModel.h"
#include "plugins/calendar/model/HolidayTable.h"
#include "plugins/calendar/window/HolidayTooltips.h"
#include "plugins/calendar/model/MonthButtonRepeat.h"
#include "plugins/shared/datalink/DataServiceLink.h"
#include "plugins/shared/datalink/HostWindowSender.h"

#include <windows.h>

#include <string>

// The system's local clock.
class SystemClock : public CalendarClock {
public:
    Now LocalNow() const override;
};

// The calendar window's state and the work of its messages: one per process, made by the
// window's WM_CREATE and destroyed once by its WM_DESTROY.
class CalendarView : public RangeReceiver {
public:
    // The four small buttons, by control id.
    enum ButtonId { kPrevious = 1, kNext = 2, kJump = 3, kReturn = 4 };
    static const UINT_PTR kMinuteTimer = 1;
    static const UINT_PTR kRepeatTimer = 99;
    // The notification code of a repeat step of a month button.
    static const WORD kRepeatStep = 9;

    CalendarView(HWND window, HINSTANCE module);
    ~CalendarView() override;

    CalendarView(const CalendarView&) = delete;
    CalendarView& operator=(const CalendarView&) = delete;

    void Create();
    // Months that fit; false when none does (the host is told).
    bool Layout(bool tellHost);
    void Paint();
    void DrawButton(const DRAWITEMSTRUCT& item);
    void OnCommand(WORD id, WORD code);
    void OnLButtonDown(int x, int y);
    void OnLButtonUp();
    void OnMinuteTimer();
    void OnTimeChange();
    int SetFontSize(int size);
    LRESULT FillDayColours(LPARAM block);
    LRESULT Attach(HWND plugin);
    void SetEditMode(int editMode);
    void SetEraBase(int eraBase);
    void JumpTo(int year, int month);
    void RelayMouse(WPARAM wParam, LPARAM lParam) { tooltips_.RelayMouse(window_, wParam, lParam); }

    // The month buttons' press handling, from their subclass.
    MonthButtonRepeat& Repeat(int id) { return repeat_[id == kPrevious ? 0 : 1]; }
    // A caption button (JUMP, RETURN) is drawn pushed from its press to its release.
    enum CaptionState { kCaptionPressed = 1, kCaptionReleased = 2 };
    void SetCaptionState(int id, int state);
    // Shows the notice of an edit that was not saved, when ok is 0.
    void ReportSaved(int ok);

    HWND Window() const { return window_; }
    HINSTANCE Module() const { return module_; }
    HWND Button(int id) const { return buttons_[id - 1]; }
    HolidayTable& Table() { return table_; }
    CalendarDateModel& Model() { return model_; }
    const CalendarClock& Clock() const { return clock_; }

    void RangePicked(int64_t start, int64_t end) override;

private:
    void GoToToday();
    void ApplyLimit(int limit);
    void StartMinuteTimer();
    void CreateDayFont();
    HFONT DayFontFor(HDC dc, int columnWidth);
    HBITMAP Numeral(int month, bool today);
    void PaintYear(HDC dc, const RECT& client);
    void PaintNumerals(HDC dc, const RECT& client);
    void PaintWeekdays(HDC dc, const RECT& client);
    RECT PaintCells(HDC dc, const RECT& client);
    void StepMonth(int id, WORD code);

    HWND window_;               // the calendar window
    HINSTANCE module_;          // Fessil.DLL: its pictures, icons and texts
    SystemClock clock_;         // the local time: today's date
    HostWindowSender sender_;   // the data messages to the host
    DataServiceLink link_;      // the data service reached through them
    HolidayTable table_;        // the organisation's holidays and weekday types
    CalendarDateModel model_;   // the months shown, the selection and the hits
    HolidayTooltips tooltips_;  // the named holidays' tips over their cells
    GdiFont textFont_;          // the year strips' text
    // What a year strip too narrow for the text font takes.
    static const int kYearFontCount = 3;
    GdiFont smallerTextFonts_[kYearFontCount - 1];
    GdiFont buttonFont_;     // the small buttons' captions
    GdiFont dayFont_;        // the days' numbers at the host's font size
    int dayFontHeight_ = 9;  // dayFont_'s size
    int dayFontWidth_ = 5;
    // The day font the columns last took (the day font itself, or a smaller one made for
    // narrow columns and owned here), and the column width it was chosen for; -1: none yet.
    HFONT fittedDayFont_ = nullptr;
    GdiFont madeDayFont_;
    int fittedColumnWidth_ = -1;
    // The month buttons' arrows, owned (destroyed with the view).
    HICON previousIcon_ = nullptr;
    HICON nextIcon_ = nullptr;
    GdiBitmap numerals_[24];       // the months' numerals, grey then today's; loaded when drawn
    HWND buttons_[4] = {};         // the small buttons, by control id - 1
    MonthButtonRepeat repeat_[2];  // the previous and next month buttons' repeat while held
    int captionState_[2] = {kCaptionReleased, kCaptionReleased};  // JUMP's, RETURN's
    POINT pressPoint_ = {};    // where the last press in the months was
    HWND attached_ = nullptr;  // the plug-in the host attached: told of a picked range
};
