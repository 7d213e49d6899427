// The mail settings form's check, in the order its OK runs it.
#include "plugins/messages/mailforms/MailSettingsForm.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Checks the mail settings form by spoiling one filled form in different ways. Validate looks at
// the positive text, the negative text, the password and the interval in that order and stops at
// the first fault; an empty signature is no fault. An interval from 1 to 99 is handed back as a
// number, and with a fault the number is 0. Only an interval that reads 0 also brings a
// replacement text, which the caller puts into the field for the next attempt.
MailSettingsForm Filled()
{
    MailSettingsForm form;
    form.goodText = "承知しました。";
    form.badText = "お受けできません。";
    form.password = "secret";
    form.sign = "--\r\n佐々木美咲";
    form.interval = "10";
    return form;
}

TEST(MailSettingsForm, ChecksRunInOrderAndTheFirstFaultStops)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture; each changes only
        // the form it is given.
        void (*change)(MailSettingsForm*);
        MailSettingsForm::Fault fault;
        int interval;
        const char* intervalText;
    };
    const Case cases[] = {
        {"all filled", [](MailSettingsForm*) {}, MailSettingsForm::kNone, 10, ""},
        {"empty signature", [](MailSettingsForm* f) { f->sign.clear(); }, MailSettingsForm::kNone,
         10, ""},
        {"interval 1", [](MailSettingsForm* f) { f->interval = "1"; }, MailSettingsForm::kNone, 1,
         ""},
        {"interval 99", [](MailSettingsForm* f) { f->interval = "99"; }, MailSettingsForm::kNone,
         99, ""},
        {"empty positive text, and all else empty too",
         [](MailSettingsForm* f) { *f = MailSettingsForm(); }, MailSettingsForm::kGoodText, 0, ""},
        {"empty negative text and password",
         [](MailSettingsForm* f) {
             // Two fields are emptied so that the order shows: the negative text is reported and
             // the password is not reached.
             f->badText.clear();
             f->password.clear();
         },
         MailSettingsForm::kBadText, 0, ""},
        {"empty password and interval",
         [](MailSettingsForm* f) {
             // The interval is empty too, yet no "1" is offered, because the check stops at the
             // password before it reads the interval.
             f->password.clear();
             f->interval.clear();
         },
         MailSettingsForm::kPassword, 0, ""},
        // An interval that reads 0, also an empty one, becomes "1" without a notice.
        {"empty interval", [](MailSettingsForm* f) { f->interval.clear(); },
         MailSettingsForm::kInterval, 0, "1"},
        {"interval 0", [](MailSettingsForm* f) { f->interval = "0"; }, MailSettingsForm::kInterval,
         0, "1"},
        {"interval 00", [](MailSettingsForm* f) { f->interval = "00"; },
         MailSettingsForm::kInterval, 0, "1"},
        {"interval 100", [](MailSettingsForm* f) { f->interval = "100"; },
         MailSettingsForm::kInterval, 0, ""},
        {"interval -5", [](MailSettingsForm* f) { f->interval = "-5"; },
         MailSettingsForm::kInterval, 0, ""},
    };
    for (const Case& c : cases) {
        // A fresh form for each case, or the faults of one would carry over into the next.
        MailSettingsForm form = Filled();
        c.change(&form);
        const MailSettingsForm::Check check = form.Validate();
        EXPECT_EQ(c.fault, check.fault) << c.what;
        EXPECT_EQ(c.interval, check.interval) << c.what;
        EXPECT_EQ(c.intervalText, check.intervalText) << c.what;
    }
}

// After an empty interval is set to "1" the next OK takes it.
TEST(MailSettingsForm, TheIntervalSetToOneIsTakenByTheNextOk)
{
    MailSettingsForm form = Filled();
    form.interval = "";
    const MailSettingsForm::Check first = form.Validate();
    ASSERT_EQ(MailSettingsForm::kInterval, first.fault);
    // The first check fails although it supplies the "1"; only once that text is back in the field
    // does the second one pass, with interval 1.
    form.interval = first.intervalText;
    const MailSettingsForm::Check second = form.Validate();
    EXPECT_EQ(MailSettingsForm::kNone, second.fault);
    EXPECT_EQ(1, second.interval);
}

TEST(MailSettingsForm, TheFieldReadsAsASignedNumber)
{
    // One leading blank and a sign are accepted, and reading stops at the first character that is
    // no digit, so "12ab" is 12 and "ab" is 0. Numbers too large stop at the ends of int; if they
    // wrapped round instead, 4294967306 would read as 10, a usable interval.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"", 0},
                 {"7", 7},
                 {" 42", 42},
                 {"-3", -3},
                 {"+8", 8},
                 {"12ab", 12},
                 {"ab", 0},
                 {"-", 0},
                 {"99999999999", INT_MAX},
                 {"-99999999999", INT_MIN}};
    for (const auto& c : cases) EXPECT_EQ(c.value, ReadSignedNumber(c.text)) << c.text;
}

}  // namespace
