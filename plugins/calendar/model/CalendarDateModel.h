#pragma once

#include "plugins/calendar/model/LocalDate.h"

#include <cstdint>
#include <string>

class CalendarClock;
class HolidayTable;

// One day cell of the calendar.
struct DayCell {
    int selected;  // 0/1
    int today;     // 0/1
    int type;      // DayType
    int day;       // 1 to 31; 0 for a blank cell
    int repaint;   // set when the cell is built or its selection changes; painting takes it
};

struct CellRect {
    int left, top, right, bottom;
};

// Where a day picked on the calendar goes: the plug-in window that the host attached.
class RangeReceiver {
public:
    virtual ~RangeReceiver() = default;
    // start is the day's 00:00:01 and end its 23:59:59, local time.
    virtual void RangePicked(int64_t start, int64_t end) = 0;
};

// Where painting hands the names of registered dates: the calendar's tooltips.
class TooltipSink {
public:
    virtual ~TooltipSink() = default;
    virtual void AddTooltip(const CellRect& cell, const char* name) = 0;
};

// What the calendar window shows: three consecutive months (previous, displayed, next) as
// 126 day cells, 42 a month in six rows of seven (Sunday first), within the supported years
// 1990 to 2029; the selected day; the year and clock texts; and the grid geometry that
// painting and hit testing share, so that a point maps back to the cell drawn there.
class CalendarDateModel {
public:
    static const int kCells = 126;
    static const int kBlockCells = 42;
    static const int kFirstYear = 1990;
    static const int kLastYear = 2029;
    // The era base the host sends for the Japanese era date pattern.
    static const int kEraBase = 1988;

    // Layout of the months shown in a window of a size.
    struct Geometry {
        int months;       // 0 to 3
        int columnWidth;  // (W - 6) / 7
        int areaHeight;   // A, the height of one month's six rows
        int rowHeight;    // A / 6
        int remainder;    // A - 6 rows
        int areaTop[3];   // top of each shown month
        int firstBlock;   // block of the first shown month (1, or 0 with three months)
    };

    // The clock is not owned; it outlives the model.
    explicit CalendarDateModel(const CalendarClock& clock);

    // Fills all cells for the displayed month (1 to 12) and year; a month outside January
    // 1990 to December 2029 shows the nearer end. limit: -1 when January 1990 is displayed,
    // 1 for December 2029, else 0. Clears the selection and marks today.
    void Build(int month, int year, const HolidayTable& table, int* limit);
    // One month forward (+1) or back (-1); false when no further step that way is possible
    // (a step from an end changes nothing).
    bool Step(const HolidayTable& table, int direction);
    // Keeps the range and clears every selected and today flag.
    void SetRange(int64_t start, int64_t end);
    void MarkToday();
    // Months that fit a client area of that height (0 to 3); kept.
    int MonthCount(int height);

    Geometry GeometryFor(int width, int height) const;
    // Cell of a shown month's row (0 to 5) and column, by the geometry.
    static CellRect CellRectOf(const Geometry& geometry, int area, int row, int column);

    // A press at (x1, y1) to (x2, y2) in a client area of width x height. Clears the
    // selection, then: 0 nothing selected (2 when a selection was cleared), 3 the weekday
    // header, 1 the day selected and, outside edit mode, reported to the receiver (if any).
    int HitSelect(int width, int height, int x1, int y1, int x2, int y2, RangeReceiver* receiver);
    // The rectangle of the selected cell; empty when none.
    CellRect SelectionRect(int width, int height) const;
    // Month (1 to 12) and year of a block (0 previous, 1 displayed, 2 next); -1 for others.
    int BlockMonth(int block, int* year) const;

    // The top strip: the year or years shown, western or in the date's era (Shift_JIS).
    std::string YearText() const;
    // The strip's text in its full form (YearText) and in two shorter ones, for a strip too
    // narrow for it: "2026/27" and "26/27", or the era without padding blanks and with only
    // the first character of its name.
    static const int kYearForms = 3;
    std::string YearText(int form) const;
    // One year as the top strip writes it, named for the era of the month's first day in era
    // mode (the month jump dialog's years).
    std::string YearLabel(int year, int month) const;
    // The clock strip: hour blank-padded to two characters, ":" and two-digit minutes.
    std::string ClockText() const;

    void ApplyWeekdayTypes(const HolidayTable& table);
    void ResetDateType(const HolidayTable& table, const LocalDate::Date& date);
    // Called once per painted cell: adds the tooltips of its registered dates, takes a
    // registered type, copies the cell out and returns (and clears) its repaint flag.
    int CellForPaint(const HolidayTable& table, const CellRect& rect, int block, int index,
                     TooltipSink* tooltips, DayCell* out);

    const DayCell& Cell(int index) const { return cells_[index]; }
    int64_t RangeStart() const { return rangeStart_; }
    int64_t RangeEnd() const { return rangeEnd_; }
    int EraBase() const { return eraBase_; }
    void SetEraBase(int eraBase) { eraBase_ = eraBase; }
    int EditMode() const { return editMode_; }
    void SetEditMode(int editMode) { editMode_ = editMode ? 1 : 0; }
    int MonthsShown() const { return monthsShown_; }
    int DisplayedMonth() const { return months_[1]; }
    int DisplayedYear() const { return year_; }
    // The date of a filled cell; false for a blank one.
    bool CellDate(int index, LocalDate::Date* date) const;

private:
    void Fill(const HolidayTable& table);
    int RowOf(const Geometry& geometry, int y) const;
    std::string YearPart(int year, int month, int form = 0) const;

    const CalendarClock& clock_;  // today, marked in its month
    int eraBase_ = 0;             // the host's era base (1988 or 0): years shown in the era
    // The range selected, as times; now at the start.
    int64_t rangeEnd_;
    int64_t rangeStart_;
    int months_[3] = {12, 1, 2};  // previous, displayed, next
    int year_ = kFirstYear;       // displayed year
    int monthsShown_ = 0;         // the months the height holds, 0 to 3 (MonthCount)
    DayCell cells_[kCells] = {};  // the days of the shown months, as last filled
    int editMode_ = 0;            // 1 in administrator mode: a release opens the holiday dialogs
};
