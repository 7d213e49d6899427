#pragma once

#include "plugins/shared/dialogs/DateTimeFields.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What the appointment and result dialogs show and check: the period as the four texts of
// their edits ("%04d/%02d/%02d" and "%02d:%02d", empty when not given), the text, colour and
// private choice, and the checks their OK runs. The dialogs only show it; the column model
// fills it and turns it back into times.
struct AppointmentForm {
    // The edit that a refused check gives the focus to.
    enum Field { kNoField, kStartDate, kStartTime, kEndDate, kEndTime, kText };
    struct Check {
        int accepted = 0;
        Field focus = kNoField;
        int selectAll = 0;    // select the focused edit's whole text
        int overLimit = 0;    // accepted, but longer than the display limit: tell the user
        int startsLater = 0;  // a running result that starts in the future: tell the user
    };
    // What a check needs besides the fields: the parts of a date left out come from today.
    struct Clock {
        DateTimeFields::Today today;
        int32_t now;
    };
    static constexpr uint32_t kGreen = 0x00FF00;
    // The text edit's limit in bytes: a double-byte character counts two.
    static constexpr size_t kTextLimit = 120;

    std::string startDate, startTime, endDate, endTime;
    std::string text;
    // The result dialog: the appointment's period as shown above its text.
    std::string planFrom, planTo;
    std::string titleSuffix;
    uint32_t colour = kGreen;  // as the records keep it: red in the low byte
    int isPrivate = 0;
    int ownColumn = 0;  // only the own column's items may be private
    int fullRight = 0;  // level 4 over the column: only then is white offered
    int scale = 60;     // minutes per row of the view
    int itemSelected = 0;
    int limitOn = 0;
    int limitSeconds = 0;

    // Fills the fields from two times; with withTimes 0 the time fields stay empty.
    void SetPeriod(int32_t start, int32_t end, int withTimes);
    // The appointment dialog's opening: without a selected item the day and month views show
    // no times; an item ending at midnight shows its last day without times.
    void OpenAppointment();
    // The result dialog's opening, as above; a start at midnight without an end shows no time.
    void OpenResult();
    // The text edit after a change that left it with *text and the caret at byte *caret,
    // where it held before bytes: a text that grew past kTextLimit loses the characters
    // just put in before the caret that do not fit (from its end when those are too few), as
    // a limited edit refuses them; a text that was longer already may stay so, never grow.
    // 1 when it was cut (*text and *caret changed), else 0.
    static int FitText(std::string* text, size_t* caret, size_t before);
    // OK of the appointment dialog: normalises the fields in place (a missing start time
    // becomes 00:00, a missing end time the next day's 00:00) and checks them and the text,
    // which must fit the record: 128 bytes, or 120 behind a private item's header.
    Check CheckAppointment(const Clock& clock);
    // OK of the result dialog: as above, where a result without an end date runs until now.
    Check CheckResult(const Clock& clock);
    // The times of checked fields: 1, the start and the end (0 when there is no end date).
    int Times(int32_t* start, int32_t* end) const;
};
