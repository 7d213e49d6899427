/*
 * Checks the form's fields in a fixed order and reports the first that stops OK, or the interval
 * as a number. The interval text goes through ReadSignedNumber, which ignores whatever follows the
 * digits, so "12x" is accepted as 12.
 */
#include "plugins/messages/mailforms/MailSettingsForm.h"

#include <climits>
#include <cstdint>

MailSettingsForm::Check MailSettingsForm::Validate() const
{
    Check check;
    if (goodText.empty()) {
        check.fault = kGoodText;
        return check;
    }
    if (badText.empty()) {
        check.fault = kBadText;
        return check;
    }
    if (password.empty()) {
        check.fault = kPassword;
        return check;
    }
    const int value = ReadSignedNumber(interval);
    if (value >= kMinInterval && value <= kMaxInterval) {
        check.interval = value;
        return check;
    }
    check.fault = kInterval;
    if (value == 0) check.intervalText = "1";
    return check;
}

int ReadSignedNumber(const std::string& text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // Clamping at each digit keeps the next multiplication inside 64 bits however long the
        // text is. The bound is one above INT_MAX so that "-2147483648" still reaches INT_MIN.
        if (value > int64_t{INT_MAX} + 1) value = int64_t{INT_MAX} + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
