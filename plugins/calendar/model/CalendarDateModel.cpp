/*
 * Keeps the day cells of three consecutive months and answers where they lie, what they contain
 * and which are selected. Build sets the displayed month, refills all cells, then clears the
 * selection and marks today; Step goes through Build too. MonthCount must run for the current
 * height before the geometry is used, because GeometryFor, hit testing and the year texts read the
 * number of months it keeps. Painting then takes each cell through CellForPaint, which applies
 * registered dates and consumes the repaint flag.
 */
#include "plugins/calendar/model/CalendarDateModel.h"

#include "foundation/DateText.h"
#include "plugins/calendar/model/CalendarClock.h"
#include "plugins/calendar/model/HolidayTable.h"

#include <cstdio>

namespace {

const int kGridLeft = 3;
const int kFirstAreaTop = 34;
const int kHeaderTop = 20;
const int kRows = 6;
const int kColumns = 7;
// Client height less the strips above and below the months, and per further month.
const int kChrome = 53;
const int kSeparator = 10;
const char kFirstEraYear[] = "\x8C\xB3";  // 元, the first year of an era

LocalDate::Date Today(const CalendarClock& clock)
{
    const CalendarClock::Now now = clock.LocalNow();
    return LocalDate::Date{now.year, now.month, now.day};
}

}  // namespace

CalendarDateModel::CalendarDateModel(const CalendarClock& clock) : clock_(clock)
{
    // The range starts with both ends at the present second, so it holds usable times before
    // anything is picked.
    const CalendarClock::Now now = clock.LocalNow();
    rangeStart_ = rangeEnd_ = LocalDate::ToTime(LocalDate::Date{now.year, now.month, now.day},
                                                now.hour, now.minute, now.second);
}

int CalendarDateModel::BlockMonth(int block, int* year) const
{
    if (block < 0 || block > 2) return -1;
    int blockYear = year_;
    // The neighbouring months wrap round the year: with January 2000 displayed, block 0 is
    // December 1999.
    if (block == 0 && months_[1] == 1) blockYear = year_ - 1;
    if (block == 2 && months_[1] == 12) blockYear = year_ + 1;
    if (year) *year = blockYear;
    return months_[block];
}

bool CalendarDateModel::CellDate(int index, LocalDate::Date* date) const
{
    if (index < 0 || index >= kCells || cells_[index].day == 0) return false;
    int year = 0;
    const int month = BlockMonth(index / kBlockCells, &year);
    *date = LocalDate::Date{year, month, cells_[index].day};
    return true;
}

void CalendarDateModel::Fill(const HolidayTable& table)
{
    for (int block = 0; block < 3; ++block) {
        int year = 0;
        const int month = BlockMonth(block, &year);
        const int first = LocalDate::Weekday(LocalDate::Date{year, month, 1});
        const int days = LocalDate::DaysInMonth(year, month);
        for (int k = 0; k < kBlockCells; ++k) {
            DayCell& cell = cells_[block * kBlockCells + k];
            // The weekday of the 1st is the number of blanks before it. For a month starting on
            // Wednesday (3), k = 3 gives day 1 and k = 2 gives 0, a blank.
            const int day = k - first + 1;
            // At the ends of the supported years the outer block is blanked whole: December 1989
            // before January 1990, and January 2030 after December 2029.
            const bool blank = day < 1 || day > days || (block == 0 && year < kFirstYear) ||
                               (block == 2 && year > kLastYear);
            cell = DayCell{0, 0, 0, blank ? 0 : day, 1};
            if (!blank) cell.type = table.WeekdayType(k % kColumns);
        }
    }
}

void CalendarDateModel::Build(int month, int year, const HolidayTable& table, int* limit)
{
    // A year out of range moves the month as well, so that the nearest end is shown: June 1985
    // becomes January 1990. Within the range only the month is clamped.
    if (year < kFirstYear) {
        year = kFirstYear;
        month = 1;
    } else if (year > kLastYear) {
        year = kLastYear;
        month = 12;
    }
    month = month < 1 ? 1 : month > 12 ? 12 : month;
    year_ = year;
    months_[1] = month;
    months_[0] = month == 1 ? 12 : month - 1;
    months_[2] = month == 12 ? 1 : month + 1;
    Fill(table);
    if (limit) {
        *limit = 0;
        if (year == kFirstYear && month == 1) *limit = -1;
        if (year == kLastYear && month == 12) *limit = 1;
    }
    // The times are kept while the flags are cleared. MarkToday has to follow, since SetRange also
    // wipes the today flags.
    SetRange(rangeStart_, rangeEnd_);
    MarkToday();
}

bool CalendarDateModel::Step(const HolidayTable& table, int direction)
{
    const bool atFirst = year_ == kFirstYear && months_[1] == 1;
    const bool atLast = year_ == kLastYear && months_[1] == 12;
    if ((direction < 0 && atFirst) || (direction > 0 && atLast)) return false;
    int month = months_[1] + (direction < 0 ? -1 : 1);
    int year = year_;
    if (month == 0) {
        month = 12;
        --year;
    } else if (month == 13) {
        month = 1;
        ++year;
    }
    int limit = 0;
    Build(month, year, table, &limit);
    // The result tells whether another step that way is possible, not whether this one was made:
    // going back from February 1990 does show January 1990, yet returns false.
    return direction < 0 ? limit != -1 : limit != 1;
}

void CalendarDateModel::SetRange(int64_t start, int64_t end)
{
    rangeStart_ = start;
    rangeEnd_ = end;
    for (DayCell& cell : cells_) {
        if (cell.selected) cell.repaint = 1;
        cell.selected = 0;
        cell.today = 0;
    }
}

void CalendarDateModel::MarkToday()
{
    const LocalDate::Date today = Today(clock_);
    for (int i = 0; i < kCells; ++i) {
        LocalDate::Date date;
        const int today0 = cells_[i].today;
        cells_[i].today = CellDate(i, &date) && LocalDate::SameDay(date, today) ? 1 : 0;
        // Only a cell whose flag changes is marked, so calling this again on the same day causes
        // no repainting.
        if (cells_[i].today != today0) cells_[i].repaint = 1;
    }
}

int CalendarDateModel::MonthCount(int height)
{
    const int rest = height - kChrome;
    // A month needs at least 72 pixels, six rows of 12, and each further month adds the separator
    // of 10. Two months therefore need 2 * 72 + 10 = 154 and three need 3 * 72 + 20 = 236. A
    // client height of 207 leaves 154 and so shows two.
    monthsShown_ = rest < 72 ? 0 : rest < 154 ? 1 : rest < 236 ? 2 : 3;
    return monthsShown_;
}

CalendarDateModel::Geometry CalendarDateModel::GeometryFor(int width, int height) const
{
    Geometry geometry = {};
    geometry.months = monthsShown_;
    geometry.columnWidth = (width - 2 * kGridLeft) / kColumns;
    // With no month shown the sizes are worked out as for one, which avoids a division by zero.
    const int months = monthsShown_ > 0 ? monthsShown_ : 1;
    geometry.areaHeight = (height - kChrome - (months - 1) * kSeparator) / months;
    geometry.rowHeight = geometry.areaHeight / kRows;
    geometry.remainder = geometry.areaHeight - kRows * geometry.rowHeight;
    for (int area = 0; area < 3; ++area) {
        geometry.areaTop[area] = kFirstAreaTop + area * (geometry.areaHeight + kSeparator);
    }
    // One or two months start with the displayed one; only with three does the previous month take
    // the top area.
    geometry.firstBlock = monthsShown_ == 3 ? 0 : 1;
    return geometry;
}

CellRect CalendarDateModel::CellRectOf(const Geometry& geometry, int area, int row, int column)
{
    const int left = kGridLeft + column * geometry.columnWidth;
    const int top = geometry.areaTop[area] + row * geometry.rowHeight;
    return CellRect{left, top, left + geometry.columnWidth, top + geometry.rowHeight};
}

// The row (0 to 17, counted over the shown months) of a y, or -1 in a gap or outside.
int CalendarDateModel::RowOf(const Geometry& geometry, int y) const
{
    if (geometry.rowHeight <= 0) return -1;
    for (int area = 0; area < geometry.months; ++area) {
        const int top = geometry.areaTop[area];
        // The remainder pixels below the sixth row belong to no cell, so a point there counts as a
        // gap.
        if (y >= top && y < top + kRows * geometry.rowHeight) {
            return area * kRows + (y - top) / geometry.rowHeight;
        }
    }
    return -1;
}

int CalendarDateModel::HitSelect(int width, int height, int x1, int y1, int x2, int y2,
                                 RangeReceiver* receiver)
{
    int result = 0;
    // The old selection is dropped before the point is looked at, so a press that hits no day
    // still clears it.
    for (DayCell& cell : cells_) {
        if (!cell.selected) continue;
        cell.selected = 0;
        cell.repaint = 1;
        result = 2;
    }
    if (y1 < kHeaderTop) return result;
    if (y1 <= kFirstAreaTop && x1 >= kGridLeft && x1 <= width - kGridLeft) return 3;
    const Geometry geometry = GeometryFor(width, height);
    if (geometry.columnWidth <= 0) return 0;
    // Both points are mapped with the geometry used for drawing, and either one outside the grid
    // rejects the whole press.
    const int rows[2] = {RowOf(geometry, y1), RowOf(geometry, y2)};
    const int xs[2] = {x1, x2};
    int cellsAt[2] = {};
    for (int point = 0; point < 2; ++point) {
        if (rows[point] < 0 || xs[point] < kGridLeft) return 0;
        const int column = (xs[point] - kGridLeft) / geometry.columnWidth;
        if (column >= kColumns) return 0;
        // Cells are numbered through all three blocks, so hidden blocks before the first shown one
        // are skipped: with one month shown, row 2 and column 3 give 42 + 14 + 3 = 59.
        cellsAt[point] = geometry.firstBlock * kBlockCells + rows[point] * kColumns + column;
    }
    // Ordering the two ends lets a drag run backwards as well as forwards.
    const int lo = cellsAt[0] < cellsAt[1] ? cellsAt[0] : cellsAt[1];
    const int hi = cellsAt[0] < cellsAt[1] ? cellsAt[1] : cellsAt[0];
    for (int i = lo; i <= hi; ++i) {
        LocalDate::Date date;
        if (!CellDate(i, &date)) return 0;
        cells_[i].selected = 1;
        cells_[i].repaint = 1;
        // The day's first second, not its midnight, and its last.
        if (i == lo) rangeStart_ = LocalDate::ToTime(date, 0, 0, 1);
        if (i == hi) {
            rangeEnd_ = LocalDate::ToTime(date, 23, 59, 59);
            // The range is complete before the receiver is called. In edit mode it is still
            // stored, but not reported.
            if (receiver && !editMode_) receiver->RangePicked(rangeStart_, rangeEnd_);
        }
    }
    return 1;
}

CellRect CalendarDateModel::SelectionRect(int width, int height) const
{
    const Geometry geometry = GeometryFor(width, height);
    const int first = geometry.firstBlock * kBlockCells;
    // Only shown blocks are searched, and the first selected cell found gives the rectangle, even
    // when a drag selected several.
    for (int i = first; i < first + geometry.months * kBlockCells && i < kCells; ++i) {
        if (!cells_[i].selected) continue;
        // Reverses the numbering of HitSelect: cell 59 with the first block at 42 is offset 17,
        // which is row 2, column 3.
        const int row = (i - first) / kColumns;
        return CellRectOf(geometry, row / kRows, row % kRows, (i - first) % kColumns);
    }
    return CellRect{0, 0, 0, 0};
}

// One year of the top strip: western digits, or the era of the month's first day with its
// year blank-padded to two characters ("元" for the era's first year). The shorter forms
// write two western digits after the first year (form 1) or always (form 2), and the era's
// year without padding.
std::string CalendarDateModel::YearPart(int year, int month, int form) const
{
    char text[16];
    if (eraBase_ == 0) {
        // The short form pads with a zero, so 2005 is written as 05.
        std::snprintf(text, sizeof text, form == 0 ? "%d" : "%02d", form == 0 ? year : year % 100);
        return text;
    }
    const DateText::Era era = DateText::EraOf(DateText::DateTime{year, month, 1, 0, 0, 0});
    if (era.year == 1) return kFirstEraYear;
    std::snprintf(text, sizeof text, form == 0 ? "%2d" : "%d", era.year);
    return text;
}

std::string CalendarDateModel::YearText() const
{
    return YearText(0);
}

std::string CalendarDateModel::YearText(int form) const
{
    const int month = months_[1];
    std::string text;
    if (eraBase_ != 0) {
        text = DateText::EraOf(DateText::DateTime{year_, month, 1, 0, 0, 0}).name;
        // The shortest form keeps the era name's first (double-byte) character.
        if (form == 2 && text.size() > 2) text.resize(2);
    }
    // A western first year keeps its four digits but in the shortest form.
    const int firstForm = eraBase_ != 0 || form == 2 ? form : 0;
    // At either end of the supported years the month beyond is blank, so only one year is named.
    const bool atEnd = (year_ == kFirstYear && month == 1) || (year_ == kLastYear && month == 12);
    // Two shown months are the displayed one and the next, so only December reaches into another
    // year. Three months also include the previous one, so January does too.
    const bool spans =
        (monthsShown_ == 2 && month == 12) || (monthsShown_ == 3 && (month == 12 || month == 1));
    if (!spans || atEnd) return text + YearPart(year_, month, firstForm);
    // January 2027 with three months shown starts from 2026: form 0 gives "2026/2027", form 1
    // "2026/27" and form 2 "26/27" in western years.
    const int firstYear = month == 12 ? year_ : year_ - 1;
    return text + YearPart(firstYear, 12, firstForm) + "/" + YearPart(firstYear + 1, 1, form);
}

std::string CalendarDateModel::YearLabel(int year, int month) const
{
    const std::string era =
        eraBase_ != 0 ? DateText::EraOf(DateText::DateTime{year, month, 1, 0, 0, 0}).name : "";
    return era + YearPart(year, month);
}

std::string CalendarDateModel::ClockText() const
{
    const CalendarClock::Now now = clock_.LocalNow();
    char text[16];
    std::snprintf(text, sizeof text, "%2d:%02d", now.hour % 100, now.minute % 100);
    return text;
}

// This overwrites the types of registered dates as well; CellForPaint puts those back when the
// cells are next painted.
void CalendarDateModel::ApplyWeekdayTypes(const HolidayTable& table)
{
    for (int i = 0; i < kCells; ++i) {
        if (cells_[i].day != 0) cells_[i].type = table.WeekdayType(i % kColumns);
    }
}

// Painting sets a type only for dates that have a record, so a date whose record is gone would
// keep the old type without this reset.
void CalendarDateModel::ResetDateType(const HolidayTable& table, const LocalDate::Date& date)
{
    for (int i = 0; i < kCells; ++i) {
        LocalDate::Date cellDate;
        if (CellDate(i, &cellDate) && LocalDate::SameDay(cellDate, date)) {
            cells_[i].type = table.WeekdayType(i % kColumns);
        }
    }
}

int CalendarDateModel::CellForPaint(const HolidayTable& table, const CellRect& rect, int block,
                                    int index, TooltipSink* tooltips, DayCell* out)
{
    const int at = block * kBlockCells + index;
    if (block < 0 || block > 2 || index < 0 || index >= kBlockCells) return 0;
    DayCell& cell = cells_[at];
    LocalDate::Date date;
    // The date's record as the day colours find it: one rule for painting and reporting.
    char name[HolidayTable::kNameSize] = {};
    if (CellDate(at, &date) && table.NameOf(date, name)) {
        // The tooltip is added whatever the repaint flag says, so a pass over unchanged cells
        // still collects the names.
        if (tooltips) tooltips->AddTooltip(rect, name);
        cell.type = table.TypeOf(date);
    }
    const int repaint = cell.repaint;
    // The flag is consumed here: a second call returns 0 until something marks the cell again. The
    // copy handed out has it cleared too.
    cell.repaint = 0;
    if (out) *out = cell;
    return repaint;
}
