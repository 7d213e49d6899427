#pragma once

#include <string>

// The mail settings form (dialog 4006): the two fixed answer texts, the signature, the mail
// password and how often mail is fetched (once every N reload intervals, N from 1 to 99), and
// the check its OK runs.
struct MailSettingsForm {
    std::string goodText;  // the positive answer, "○"
    std::string badText;   // the negative answer, "×"
    std::string password;
    std::string sign;      // may be empty
    std::string interval;  // the field as typed

    static const int kMinInterval = 1;
    static const int kMaxInterval = 99;

    // Where OK stops, in the order checked: an empty answer text (the "no text" notice), an
    // empty password (the "no password" notice), an interval outside 1 to 99 (no notice;
    // one that reads 0, also an empty field, is first set to "1").
    enum Fault { kNone, kGoodText, kBadText, kPassword, kInterval };
    struct Check {
        Fault fault = kNone;
        int interval = 0;  // the accepted interval (kNone)
        // kInterval: the field's new text, or empty when it keeps what was typed.
        std::string intervalText;
    };
    Check Validate() const;
};

// The interval field read as a signed decimal number as the dialog reads it: leading blanks
// and one sign, then digits; 0 when no digit follows (an empty field), saturated at the int
// range.
int ReadSignedNumber(const std::string& text);
