/*
 * Builds the hover tip's text, and a single date with its clock for DateTime. Text first puts
 * together the period lines and the writer line, then appends what ShownText lets the viewer see.
 * DateOf and ClockOf turn a time that cannot be split into an empty string, so a bad time shortens
 * the tip instead of failing it.
 */
#include "plugins/schedule/model/HoverTip.h"

#include "foundation/DateText.h"
#include "foundation/LocalTime.h"
#include "foundation/ShiftJisCut.h"

#include <algorithm>
#include <cstdio>

namespace HoverTip {

namespace {

const size_t kTextShown = 120;

std::string DateOf(int32_t time, const char* pattern, int eraBase)
{
    std::tm fields = {};
    if (!LocalTime::Split(time, &fields)) return std::string();
    const DateText::DateTime date = {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                                     fields.tm_hour,        fields.tm_min,     fields.tm_sec};
    char out[128];
    if (DateText::Format(pattern, date, eraBase, out, sizeof out) < 0) return std::string();
    return out;
}

// " %H:%M" of time.
std::string ClockOf(int32_t time)
{
    std::tm fields = {};
    if (!LocalTime::Split(time, &fields)) return std::string();
    char out[16];
    std::snprintf(out, sizeof out, " %02d:%02d", fields.tm_hour, fields.tm_min);
    return out;
}

std::string PeriodOf(int32_t start, int32_t end, const char* pattern, int eraBase)
{
    return DateOf(start, pattern, eraBase) + ClockOf(start) + "-" + DateOf(end, pattern, eraBase) +
           ClockOf(end);
}

// What the text shows: the owner's private text behind its header, nothing of another user's.
std::string ShownText(const AppointmentRecord& record, int ownColumn)
{
    const char* text = record.text;
    if (HasPrivateHeader(text)) {
        if (!ownColumn) return std::string();
        text += kPrivateHeaderSize;
    }
    // The end is taken from the array and not from the moved text pointer, so a text without a NUL
    // stops at the record's edge even when the header was skipped.
    const char* end = record.text + sizeof record.text;
    const char* stop = std::find(text, end, '\0');
    return std::string(
        text, ShiftJisCut::WholeLength(text, static_cast<size_t>(stop - text), kTextShown));
}

}  // namespace

std::string DateTime(int32_t time, const char* datePattern, int eraBase)
{
    return DateOf(time, datePattern, eraBase) + ClockOf(time);
}

std::string Text(const Box& box, const char* datePattern, int eraBase, int32_t now)
{
    const AppointmentRecord& record = *box.record;
    std::string text;
    if (box.isResult) {
        // A stored end of 0 means the result is still running, so its period is shown up to now.
        const int32_t resultEnd = record.resultEnd != 0 ? record.resultEnd : now;
        text = PeriodOf(record.resultStart, resultEnd, datePattern, eraBase) + "\n" +
               box.writerLine + PeriodOf(record.start, record.end, datePattern, eraBase) + "\n";
    } else {
        // Nothing separates writerLine from what follows it, so a line break there has to come
        // with writerLine itself.
        text = PeriodOf(record.start, record.end, datePattern, eraBase) + "\n" + box.writerLine;
    }
    return text + ShownText(record, box.ownColumn);
}

}  // namespace HoverTip
