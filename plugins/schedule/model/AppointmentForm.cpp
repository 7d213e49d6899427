/*
 * Checks and converts the text fields behind the appointment and result dialogs. SetPeriod turns
 * two times into the four edit texts, and OpenAppointment or OpenResult then blanks midnight times
 * for display. On OK, CheckAppointment or CheckResult rewrites the fields in normalised form and
 * returns either the field to focus or acceptance with its notices. Times reads the same fields
 * back as numbers, so it needs a check to have accepted them first. FitText stands apart and
 * limits the text edit while the user types.
 */
#include "plugins/schedule/model/AppointmentForm.h"

#include "plugins/schedule/model/AppointmentRecord.h"
#include "foundation/LocalTime.h"
#include "plugins/schedule/model/TimeScale.h"
#include "foundation/ShiftJisCut.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// The dialogs read at most 160 characters of an edit.
const size_t kFieldMax = 160;

using Check = AppointmentForm::Check;

Check Refuse(AppointmentForm::Field focus, int selectAll)
{
    Check check;
    check.focus = focus;
    check.selectAll = selectAll;
    return check;
}

// Normalises a date field in place; 0 when it is not a date.
int NormaliseDate(std::string* field, const DateTimeFields::Today& today)
{
    // The parser works on a bounded copy, and the field is replaced only when parsing succeeds, so
    // a refused entry stays as the user typed it.
    char text[kFieldMax + 1] = {};
    std::snprintf(text, sizeof text, "%s", field->c_str());
    char out[DateTimeFields::kDateSize] = {};
    if (!DateTimeFields::ParseDateField(text, out, today)) return 0;
    *field = out;
    return 1;
}

int NormaliseTime(std::string* field)
{
    char text[kFieldMax + 1] = {};
    std::snprintf(text, sizeof text, "%s", field->c_str());
    char out[DateTimeFields::kTimeSize] = {};
    if (!DateTimeFields::ParseTimeField(text, out, 1)) return 0;
    *field = out;
    return 1;
}

// The local time of a normalised date and time; -1 when it cannot be read.
int32_t TimeOf(const std::string& date, const std::string& time)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    // The return value counts the fields read, so an empty or incomplete text also ends in -1.
    if (std::sscanf(date.c_str(), "%04d/%02d/%02d", &year, &month, &day) != 3) return -1;
    if (std::sscanf(time.c_str(), "%02d:%02d", &hour, &minute) != 2) return -1;
    return LocalTime::Make(year, month, day, hour, minute, 0);
}

// A normalised date moved by days calendar days; unchanged when it cannot be read.
std::string DateMoved(const std::string& date, int days)
{
    std::tm fields = {};
    int year = 0, month = 0, day = 0;
    if (std::sscanf(date.c_str(), "%04d/%02d/%02d", &year, &month, &day) != 3) return date;
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    // The day may leave its month here: 31 moved by 1 gives 32, and 1 moved by -1 gives 0. Join
    // has to carry it into the neighbouring month.
    fields.tm_mday = day + days;
    fields.tm_hour = 12;  // midday: a change of daylight saving time cannot move the day
    fields.tm_isdst = -1;
    std::tm moved = {};
    if (!LocalTime::Split(LocalTime::Join(fields), &moved)) return date;
    char out[32] = {};
    std::snprintf(out, sizeof out, "%04d/%02d/%02d", moved.tm_year + 1900, moved.tm_mon + 1,
                  moved.tm_mday);
    return out;
}

// Both times given or both missing after a check: fill them and compare the ends.
Check CheckBoundedPeriod(AppointmentForm& form)
{
    // Two blank times mean whole days, with the last day included: 2024/05/10 to 2024/05/10
    // becomes 05/10 00:00 to 05/11 00:00. The form itself is changed, so a second OK finds both
    // times present and does not move the end date again.
    if (form.startTime.empty()) form.startTime = "00:00";
    if (form.endTime.empty()) {
        form.endDate = DateMoved(form.endDate, 1);
        form.endTime = "00:00";
    }
    const int32_t start = TimeOf(form.startDate, form.startTime);
    const int32_t end = TimeOf(form.endDate, form.endTime);
    // The -1 tests come first so that an unreadable time is not compared as a real one. A period
    // of zero length is refused too.
    if (start == -1 || end == -1 || end <= start) return Refuse(AppointmentForm::kEndDate, 1);
    Check check;
    check.accepted = 1;
    // Exceeding the limit does not refuse the period. With a limit of 3600 seconds, 09:00 to 10:00
    // raises no notice but 09:00 to 10:01 does.
    check.overLimit = form.limitOn && end - start > form.limitSeconds ? 1 : 0;
    return check;
}

std::string Format(const char* pattern, const std::tm& fields)
{
    char out[DateTimeFields::kDateSize] = {};
    std::strftime(out, sizeof out, pattern, &fields);
    return out;
}

}  // namespace

void AppointmentForm::SetPeriod(int32_t start, int32_t end, int withTimes)
{
    // The fields are cleared before Split is tried, so an end that cannot be split stays blank
    // while the other is still filled.
    std::tm from = {}, to = {};
    startDate.clear();
    startTime.clear();
    endDate.clear();
    endTime.clear();
    if (LocalTime::Split(start, &from)) {
        startDate = Format("%Y/%m/%d", from);
        if (withTimes) startTime = Format("%H:%M", from);
    }
    if (LocalTime::Split(end, &to)) {
        endDate = Format("%Y/%m/%d", to);
        if (withTimes) endTime = Format("%H:%M", to);
    }
}

void AppointmentForm::OpenAppointment()
{
    if (!itemSelected) {
        if (scale == TimeScale::kDayScale || scale == TimeScale::kMonthScale) {
            startTime.clear();
            endTime.clear();
        }
        return;
    }
    // This reverses what CheckBoundedPeriod fills in: 05/10 00:00 to 05/11 00:00 is shown as 05/10
    // to 05/10 without times, and OK turns it back into the same period.
    if (startTime == "00:00" && endTime == "00:00") {
        startTime.clear();
        endTime.clear();
        endDate = DateMoved(endDate, -1);
    }
}

void AppointmentForm::OpenResult()
{
    if (startTime == "00:00" && endTime == "00:00" && !endDate.empty()) {
        startTime.clear();
        endTime.clear();
        endDate = DateMoved(endDate, -1);
    } else if (startTime == "00:00" && endDate.empty()) {
        startTime.clear();
    }
}

AppointmentForm::Check AppointmentForm::CheckAppointment(const Clock& clock)
{
    // The first failing check decides the focus. An empty field only gets the focus, while a wrong
    // one also has its text selected for overtyping.
    if (startDate.empty()) return Refuse(kStartDate, 0);
    if (!NormaliseDate(&startDate, clock.today)) return Refuse(kStartDate, 1);
    if (endDate.empty()) return Refuse(kEndDate, 0);
    if (!NormaliseDate(&endDate, clock.today)) return Refuse(kEndDate, 1);
    if (!startTime.empty() && !NormaliseTime(&startTime)) return Refuse(kStartTime, 1);
    // Times must be both given or both missing, as CheckBoundedPeriod expects. Either mismatch
    // sends the focus to the end time.
    if (startTime.empty() && !endTime.empty()) return Refuse(kEndTime, 1);
    if (!endTime.empty() && !NormaliseTime(&endTime)) return Refuse(kEndTime, 1);
    if (endTime.empty() && !startTime.empty()) return Refuse(kEndTime, 1);
    Check check = CheckBoundedPeriod(*this);
    if (!check.accepted) return check;
    if (text.empty()) return Refuse(kText, 0);
    const size_t room = isPrivate ? kAppointmentTextMax - kPrivateHeaderSize : kAppointmentTextMax;
    if (text.size() > room) return Refuse(kText, 1);
    return check;
}

int AppointmentForm::FitText(std::string* text, size_t* caret, size_t before)
{
    // A text that was already over the limit may keep its former length: with 130 bytes before the
    // change, 130 is the bound, not 120.
    const size_t keep = std::max(kTextLimit, before);
    if (text->size() <= keep) return 0;
    size_t excess = text->size() - keep;
    // Where the characters before the caret start.
    std::vector<size_t> starts;
    const size_t end = std::min(*caret, text->size());
    // Character starts are collected from the front because a Shift-JIS trail byte can have the
    // value of a lead byte, so stepping backwards from the caret would be ambiguous.
    for (size_t at = 0; at < end;
         at += ShiftJisCut::IsLeadByte(static_cast<unsigned char>((*text)[at])) ? 2 : 1)
        starts.push_back(at);
    size_t cut = end;
    // Whole characters go, so one byte more than the excess may be lost: 121 bytes with a
    // double-byte character before the caret become 119. The min keeps the unsigned excess from
    // wrapping below zero.
    while (excess > 0 && !starts.empty() && cut > 0) {
        const size_t from = starts.back();
        starts.pop_back();
        excess -= std::min(excess, cut - from);
        cut = from;
    }
    text->erase(cut, end - cut);
    *caret = cut;
    // Still too long means that there was too little before the caret to remove, so the tail is
    // cut, again at a character boundary.
    if (text->size() > keep)
        text->resize(ShiftJisCut::WholeLength(text->data(), text->size(), keep));
    *caret = std::min(*caret, text->size());
    return 1;
}

AppointmentForm::Check AppointmentForm::CheckResult(const Clock& clock)
{
    if (startDate.empty()) return Refuse(kStartDate, 0);
    if (!NormaliseDate(&startDate, clock.today)) return Refuse(kStartDate, 1);
    if (endDate.empty() && !endTime.empty()) return Refuse(kEndTime, 1);
    if (!endDate.empty() && !NormaliseDate(&endDate, clock.today)) return Refuse(kEndDate, 1);
    if (!startTime.empty() && !NormaliseTime(&startTime)) return Refuse(kStartTime, 1);
    if (startTime.empty() && !endTime.empty()) return Refuse(kEndTime, 1);
    if (!endTime.empty() && !NormaliseTime(&endTime)) return Refuse(kEndTime, 1);
    // A start time with an end date but no end time counts as a result still running, so the end
    // date is dropped. With both times blank the end date stays and whole days are meant.
    if (!startTime.empty() && !endDate.empty() && endTime.empty()) endDate.clear();
    if (startTime.empty() && endDate.empty()) startTime = "00:00";
    if (!endDate.empty()) return CheckBoundedPeriod(*this);
    const int32_t start = TimeOf(startDate, startTime);
    if (start == -1) return Refuse(kStartDate, 1);
    Check check;
    check.accepted = 1;
    // A start at or after now has no elapsed time to measure, so the limit is tested only for a
    // result already under way.
    if (start >= clock.now)
        check.startsLater = 1;
    else
        check.overLimit = limitOn && clock.now - start > limitSeconds ? 1 : 0;
    return check;
}

int AppointmentForm::Times(int32_t* start, int32_t* end) const
{
    *start = TimeOf(startDate, startTime);
    *end = endDate.empty() ? 0 : TimeOf(endDate, endTime);
    // Both outputs are written even when 0 is returned. An end of 0 for a running result passes,
    // as only -1 marks a failure.
    return *start != -1 && *end != -1 ? 1 : 0;
}
