/*
 * Drives the appointment form without a dialog: a test fills the form's public fields, runs a
 * check and reads back the verdict or the fields the check rewrote. The first and third tests go
 * from typed text to a period through CheckAppointment and CheckResult, both measured against one
 * fixed clock. The second goes the other way, from a stored period through SetPeriod and
 * OpenAppointment to the text a user sees. The last covers FitText, which works on a plain string
 * and caret and needs no form.
 */
#include "plugins/schedule/model/AppointmentForm.h"

#include "foundation/LocalTime.h"

#include <gtest/gtest.h>

namespace {

using Field = AppointmentForm::Field;

// Today and now are fixed together at noon of 2026-12-20. Dates typed without a year are completed
// from here, and whether a result starts later or runs over its limit is measured from here, so
// moving the clock changes expected values in both check tests.
const AppointmentForm::Clock kClock = {{2026, 12, 20}, LocalTime::Make(2026, 12, 20, 12, 0, 0)};

// Refused rows leave the two After fields null; the loop must skip them before the comparisons.
struct Case {
    const char *startDate, *startTime, *endDate, *endTime, *text;
    Field focus;  // kNoField: accepted
    // Expected 0 where a date or the text is empty and 1 where a field holds something wrong. The
    // end time is 1 even when it is empty.
    int selectAll;
    const char *endDateAfter, *endTimeAfter;  // the fields an accepted check leaves
};

TEST(AppointmentForm, AppointmentChecksRefuseBadFieldsWithTheirFocus)
{
    // A start time without an end time, or the reverse, is refused at the end time. An end that is
    // not after the start is refused at the end date, even when only the times clash, as in 10:00
    // to 10:00. A bare day such as 21 is completed to 2026/12/21.
    const Case cases[] = {
        {"", "10:00", "12/21", "11:00", "a", AppointmentForm::kStartDate, 0, nullptr, nullptr},
        {"2000/2/30", "10:00", "12/21", "11:00", "a", AppointmentForm::kStartDate, 1, nullptr,
         nullptr},
        {"12/21", "10:00", "", "11:00", "a", AppointmentForm::kEndDate, 0, nullptr, nullptr},
        {"12/21", "10:00", "1989/12/31", "11:00", "a", AppointmentForm::kEndDate, 1, nullptr,
         nullptr},
        {"12/21", "24:00", "12/21", "11:00", "a", AppointmentForm::kStartTime, 1, nullptr, nullptr},
        {"12/21", "", "12/21", "11:00", "a", AppointmentForm::kEndTime, 1, nullptr, nullptr},
        {"12/21", "10:00", "12/21", "12:60", "a", AppointmentForm::kEndTime, 1, nullptr, nullptr},
        {"12/21", "10:00", "12/21", "", "a", AppointmentForm::kEndTime, 1, nullptr, nullptr},
        {"12/21", "10:00", "12/21", "10:00", "a", AppointmentForm::kEndDate, 1, nullptr, nullptr},
        {"12/21", "10:00", "12/20", "11:00", "a", AppointmentForm::kEndDate, 1, nullptr, nullptr},
        {"12/21", "10:00", "12/21", "11:00", "", AppointmentForm::kText, 0, nullptr, nullptr},
        {"12/21", "9:5", "21", "11:00", "a", AppointmentForm::kNoField, 0, "2026/12/21", "11:00"},
        // Dates only: from midnight of the first to midnight after the last.
        {"12/21", "", "12/31", "", "a", AppointmentForm::kNoField, 0, "2027/01/01", "00:00"},
    };
    for (const Case& c : cases) {
        // A new form for each row, because an accepted check rewrites the end fields and they
        // would leak into the next row.
        AppointmentForm form;
        form.startDate = c.startDate;
        form.startTime = c.startTime;
        form.endDate = c.endDate;
        form.endTime = c.endTime;
        form.text = c.text;
        const AppointmentForm::Check check = form.CheckAppointment(kClock);
        // Built from the row and not from the form, whose end fields may already have been
        // rewritten by the check.
        SCOPED_TRACE(std::string(c.startDate) + " " + c.startTime + " - " + c.endDate + " " +
                     c.endTime);
        // The verdict is derived from the focus, so a row cannot pass by being accepted with a
        // focus or refused without one.
        EXPECT_EQ(c.focus == AppointmentForm::kNoField ? 1 : 0, check.accepted);
        EXPECT_EQ(c.focus, check.focus);
        EXPECT_EQ(c.selectAll, check.selectAll);
        if (!check.accepted) continue;
        EXPECT_EQ(c.endDateAfter, form.endDate);
        EXPECT_EQ(c.endTimeAfter, form.endTime);
    }
}

// The reverse of the dates-only row above: the stored end, midnight of 2027-01-01, has to show as
// 2026/12/31. If it were shown as stored, each opening and saving would make the appointment a day
// longer.
TEST(AppointmentForm, DatesOnlyReopenAsTheSameTwoDates)
{
    AppointmentForm form;
    form.SetPeriod(LocalTime::Make(2026, 12, 21, 0, 0, 0), LocalTime::Make(2027, 1, 1, 0, 0, 0), 1);
    form.itemSelected = 1;
    form.OpenAppointment();
    EXPECT_EQ("2026/12/21", form.startDate);
    EXPECT_EQ("", form.startTime);
    EXPECT_EQ("2026/12/31", form.endDate);
    EXPECT_EQ("", form.endTime);

    AppointmentForm dayView;
    // With this scale the times stay blank although the period runs from 09:00 to 10:00.
    dayView.scale = 1440;
    dayView.SetPeriod(LocalTime::Make(2026, 12, 21, 9, 0, 0),
                      LocalTime::Make(2026, 12, 21, 10, 0, 0), 1);
    dayView.OpenAppointment();
    EXPECT_EQ("", dayView.startTime);
    EXPECT_EQ("", dayView.endTime);
}

TEST(AppointmentForm, ResultsMayRunUntilNowAndStartingLaterIsTold)
{
    // The start and end are what Times gives after an accepted check, with end 0 for a result that
    // runs until now. Refused rows hold zeros that are not compared.
    struct ResultCase {
        const char *startDate, *startTime, *endDate, *endTime;
        Field focus;
        int startsLater, overLimit;
        int32_t start, end;
    };
    const ResultCase cases[] = {
        {"", "", "", "", AppointmentForm::kStartDate, 0, 0, 0, 0},
        {"12/19", "", "", "10:00", AppointmentForm::kEndTime, 0, 0, 0, 0},
        {"12/19", "", "12/32", "", AppointmentForm::kEndDate, 0, 0, 0, 0},
        {"12/19", "", "12/19", "10:00", AppointmentForm::kEndTime, 0, 0, 0, 0},
        {"12/19", "10:00", "12/19", "09:00", AppointmentForm::kEndDate, 0, 0, 0, 0},
        // A start time with an end date but no end time runs until now.
        {"12/19", "10:00", "12/19", "", AppointmentForm::kNoField, 0, 1,
         LocalTime::Make(2026, 12, 19, 10, 0, 0), 0},
        {"12/24", "", "", "", AppointmentForm::kNoField, 1, 0,
         LocalTime::Make(2026, 12, 24, 0, 0, 0), 0},
        {"12/19", "", "12/19", "", AppointmentForm::kNoField, 0, 0,
         LocalTime::Make(2026, 12, 19, 0, 0, 0), LocalTime::Make(2026, 12, 20, 0, 0, 0)},
    };
    for (const ResultCase& c : cases) {
        AppointmentForm form;
        form.startDate = c.startDate;
        form.startTime = c.startTime;
        form.endDate = c.endDate;
        form.endTime = c.endTime;
        form.limitOn = 1;
        // The limit is 86400 seconds. From 12/19 10:00 until now, 12/20 12:00, is 26 hours and
        // over it; the whole day 12/19 is exactly 24 hours and is not.
        form.limitSeconds = 24 * 3600;
        const AppointmentForm::Check check = form.CheckResult(kClock);
        SCOPED_TRACE(std::string(c.startDate) + " " + c.startTime + " - " + c.endDate + " " +
                     c.endTime);
        EXPECT_EQ(c.focus, check.focus);
        if (c.focus != AppointmentForm::kNoField) continue;
        EXPECT_EQ(1, check.accepted);
        // A start after now does not refuse the result: the check still accepts and only reports
        // it.
        EXPECT_EQ(c.startsLater, check.startsLater);
        EXPECT_EQ(c.overLimit, check.overLimit);
        int32_t start = 0, end = 0;
        ASSERT_EQ(1, form.Times(&start, &end));
        EXPECT_EQ(c.start, start);
        EXPECT_EQ(c.end, end);
    }
}

// The text edit's limit in bytes: what was just put in before the caret and does not fit is
// taken out again, whole characters only; a text that was longer already may stay so.
TEST(AppointmentForm, TheTextKeepsToItsLimitInBytes)
{
    // The cases count two bytes a character, 120 in all, so the literals must be compiled to a
    // double-byte character set; with three bytes a character every caret and length below would
    // be off.
    const std::string kanji60 = [] {
        std::string text;
        for (int i = 0; i < 60; ++i) text += "会";
        return text;
    }();
    // The field before is the text's length in bytes ahead of the edit, not a position. The text
    // may keep the larger of 120 and that length: 129 bytes that were 128 are cut to 128, while
    // 127 that were 128 stay.
    struct Case {
        const char* what;
        std::string text;
        size_t caret, before;
        int cut;
        std::string kept;
        size_t caretAfter;
    };
    // The paste case has 2 + 130 + 2 = 134 bytes, 14 too many, so 14 of the x go and the caret
    // moves from 132 to 118. In the last case 123 bytes are 3 over: the z before the caret gives
    // one, and the last character gives the other two.
    const Case cases[] = {
        {"fits", kanji60, 120, 118, 0, kanji60, 120},
        {"one typed too many", kanji60 + "議", 122, 120, 1, kanji60, 120},
        {"one byte over, a whole character out", "a" + kanji60, 1, 120, 1, kanji60, 0},
        {"paste in the middle", "会" + std::string(130, 'x') + "議", 132, 4, 1,
         "会" + std::string(116, 'x') + "議", 118},
        {"was longer already, shrinks", std::string(127, 'y'), 127, 128, 0, std::string(127, 'y'),
         127},
        {"was longer already, grows", std::string(129, 'y'), 129, 128, 1, std::string(128, 'y'),
         128},
        {"too few before the caret: the end goes", "z" + kanji60 + "議", 1, 120, 1,
         kanji60.substr(0, 120), 0},
    };
    for (const Case& c : cases) {
        // Copies, because FitText changes both the text and the caret in place.
        std::string text = c.text;
        size_t caret = c.caret;
        EXPECT_EQ(c.cut, AppointmentForm::FitText(&text, &caret, c.before)) << c.what;
        EXPECT_EQ(c.kept, text) << c.what;
        EXPECT_EQ(c.caretAfter, caret) << c.what;
    }
}

}  // namespace
