/*
 * Turns typed text into checked dates and times of fixed width. FilterDateTimeInput narrows
 * full-width characters and drops letters and kana; the parsers do not call it themselves. They
 * trim the caller's text in place, join separated parts into a plain run of digits, complete a
 * date from today's or from a century, and check the ranges before writing any result. A refusal
 * returns 0 and leaves the output untouched, though the text may already be trimmed.
 */
#include "plugins/shared/dialogs/DateTimeFields.h"

#include "foundation/LocalTime.h"
#include "foundation/ShiftJisCut.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace DateTimeFields {

namespace {

// The bytes are unsigned because a value such as 0x81 would be negative in a signed char and fail
// the comparison in NarrowOf.
struct WideChar {
    unsigned char lead, trail;
    char narrow;
};

// The full-width forms of code page 932 that have a single-byte twin.
const WideChar kWidePunctuation[] = {
    {0x81, 0x40, ' '}, {0x81, 0x43, ','},  {0x81, 0x44, '.'}, {0x81, 0x46, ':'}, {0x81, 0x47, ';'},
    {0x81, 0x48, '?'}, {0x81, 0x49, '!'},  {0x81, 0x4D, '`'}, {0x81, 0x4F, '^'}, {0x81, 0x51, '_'},
    {0x81, 0x5E, '/'}, {0x81, 0x5F, '\\'}, {0x81, 0x60, '~'}, {0x81, 0x62, '|'}, {0x81, 0x69, '('},
    {0x81, 0x6A, ')'}, {0x81, 0x6D, '['},  {0x81, 0x6E, ']'}, {0x81, 0x6F, '{'}, {0x81, 0x70, '}'},
    {0x81, 0x7B, '+'}, {0x81, 0x7C, '-'},  {0x81, 0x81, '='}, {0x81, 0x83, '<'}, {0x81, 0x84, '>'},
    {0x81, 0x90, '$'}, {0x81, 0x93, '%'},  {0x81, 0x94, '#'}, {0x81, 0x95, '&'}, {0x81, 0x96, '*'},
    {0x81, 0x97, '@'},
};

// The single-byte twin of a double-byte character, or 0.
char NarrowOf(unsigned char lead, unsigned char trail)
{
    // Digits and letters lie in unbroken runs, so the offset carries over: trail 0x53 is 4 past
    // 0x4F and gives '4'. Any other trail falls through to the table, which has no entry for this
    // lead byte, and ends as 0.
    if (lead == 0x82) {
        if (trail >= 0x4F && trail <= 0x58) return static_cast<char>('0' + trail - 0x4F);
        if (trail >= 0x60 && trail <= 0x79) return static_cast<char>('A' + trail - 0x60);
        if (trail >= 0x81 && trail <= 0x9A) return static_cast<char>('a' + trail - 0x81);
    }
    for (const WideChar& wide : kWidePunctuation) {
        if (wide.lead == lead && wide.trail == trail) return wide.narrow;
    }
    return 0;
}

bool IsAsciiLetter(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

bool IsHalfWidthKana(unsigned char byte)
{
    return byte >= 0xA1 && byte <= 0xDF;
}

void Trim(char* text)
{
    // Trailing blanks go first, so a text of blanks alone is already empty here and the loop below
    // stops at once.
    size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ') text[--length] = '\0';
    size_t start = 0;
    while (text[start] == ' ') ++start;
    // The + 1 moves the NUL too: " 12 " has length 3 and start 1 by now, so 3 bytes move. The
    // ranges overlap, hence memmove.
    if (start > 0) std::memmove(text, text + start, length - start + 1);
}

// A part of 1 or `longest` characters (2 or, for a year, 4 as well) padded to two; false for
// other lengths.
bool PadPart(const std::string& part, bool year, std::string* out)
{
    const size_t length = part.size();
    if (length == 1) {
        *out += "0" + part;
        return true;
    }
    if (length == 2 || (year && length == 4)) {
        *out += part;
        return true;
    }
    return false;
}

// Joins "a sep b [sep c]" into digits; false when the parts do not fit the rules.
bool JoinDateParts(const std::string& text, const Today& today, std::string* joined)
{
    const char* separators = ". /-";
    const size_t first = text.find_first_of(separators);
    // The text must contain a separator, as ParseDate has checked; otherwise first + 1 would wrap
    // to 0 and rest would be the whole text. The parts are copies, which matters because ParseDate
    // passes one string as both text and joined.
    const std::string a = text.substr(0, first);
    const std::string rest = text.substr(first + 1);
    if (rest.empty()) return false;
    const size_t second = rest.find_first_of(separators);
    std::string parts[3];
    int count = 2;
    parts[0] = a;
    if (second == std::string::npos) {
        parts[1] = rest;
    } else {
        parts[1] = rest.substr(0, second);
        parts[2] = rest.substr(second + 1);
        // Refuses a trailing separator, as in "3/5/", and a fourth part.
        if (parts[2].empty() || parts[2].find_first_of(separators) != std::string::npos)
            return false;
        count = 3;
    }
    if (count == 2) {
        char year[8];
        std::snprintf(year, sizeof year, "%04d", today.year);
        joined->assign(year);
        // Two parts are month and day: with today in 2024, "3/5" becomes "20240305", which
        // ParseDate then reads as a full date.
        return PadPart(parts[0], false, joined) && PadPart(parts[1], false, joined);
    }
    joined->clear();
    return PadPart(parts[0], true, joined) && PadPart(parts[1], false, joined) &&
           PadPart(parts[2], false, joined);
}

// The Gregorian calendar's days in the month (1-12), whatever the local time zone.
int DaysInMonth(int year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must be 1-12, or the index leaves the table. 2000 is a leap year by the 400 rule,
    // while 2100 is not.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

int IsDigitString(const char* text)
{
    if (text == nullptr || text[0] == '\0') return 0;
    for (const char* at = text; *at != '\0'; ++at) {
        if (*at < '0' || *at > '9') return 0;
    }
    return 1;
}

void FilterDateTimeInput(const char* source, char* destination)
{
    if (source == nullptr || destination == nullptr) return;
    const size_t length = std::strlen(source);
    // The first pass builds a complete copy, so destination may be the same buffer as source.
    std::string narrowed;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(source[i]);
        if (ShiftJisCut::IsLeadByte(byte) && i + 1 < length) {
            const unsigned char trail = static_cast<unsigned char>(source[i + 1]);
            const char narrow = NarrowOf(byte, trail);
            if (narrow != 0) {
                narrowed.push_back(narrow);
            } else {
                narrowed.push_back(source[i]);
                narrowed.push_back(source[i + 1]);
            }
            // Skips the trail byte, which can have the value of an ASCII character and must not be
            // read as one.
            ++i;
        } else {
            narrowed.push_back(source[i]);
        }
    }
    size_t out = 0;
    for (size_t i = 0; i < narrowed.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(narrowed[i]);
        if (ShiftJisCut::IsLeadByte(byte) && i + 1 < narrowed.size()) {
            ++i;
            continue;
        }
        // Full-width letters were narrowed by the first pass, so they are dropped here along with
        // the ASCII ones. A lead byte reaching this test has no trail byte and goes too.
        if (ShiftJisCut::IsLeadByte(byte) || IsHalfWidthKana(byte) || IsAsciiLetter(byte)) continue;
        destination[out++] = narrowed[i];
    }
    destination[out] = '\0';
}

int ParseDate(char* text, const Today& today, CalendarDate* date)
{
    if (text == nullptr || date == nullptr) return 0;
    Trim(text);
    if (text[0] == '\0') return 0;
    std::string digits = text;
    const size_t separator = digits.find_first_of(". /-");
    // A text that starts with a separator is not split; the digit check below refuses it.
    if (separator != std::string::npos && separator > 0) {
        if (!JoinDateParts(digits, today, &digits)) return 0;
    }
    if (!IsDigitString(digits.c_str())) return 0;
    char prefix[8];
    // The length alone tells which parts are missing, and the prefix supplies them to make eight
    // digits. With today in March 2024, "05" becomes "20240305".
    switch (digits.size()) {
    case 2: std::snprintf(prefix, sizeof prefix, "%04d%02d", today.year, today.month); break;
    case 4: std::snprintf(prefix, sizeof prefix, "%04d", today.year); break;
    case 6:
        // Comparing the first two digits as text picks the century: "991231" becomes 1999,
        // "240305" becomes 2024. Years "30" to "89" get a century as well, but the range check
        // below refuses them.
        std::snprintf(prefix, sizeof prefix, "%s", digits.compare(0, 2, "70") < 0 ? "20" : "19");
        break;
    case 8: prefix[0] = '\0'; break;
    default: return 0;
    }
    digits = prefix + digits;
    const int year = std::stoi(digits.substr(0, 4));
    const int month = std::stoi(digits.substr(4, 2));
    const int day = std::stoi(digits.substr(6, 2));
    // The month is checked before DaysInMonth is reached, which keeps its table index in range.
    if (year < 1990 || year > 2029 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return 0;
    *date = CalendarDate{year, month, day};
    return 1;
}

int ParseDateField(char* text, char* out, const Today& today)
{
    CalendarDate date = {};
    if (out == nullptr || !ParseDate(text, today, &date)) return 0;
    char written[48];
    std::snprintf(written, sizeof written, "%04d/%02d/%02d", date.year, date.month, date.day);
    // The accepted range gives exactly ten characters, so kDateSize bytes include the NUL.
    std::memcpy(out, written, kDateSize);
    return 1;
}

int ParseDateField(char* text, char* out)
{
    std::tm local = {};
    if (!LocalTime::Split(std::time(nullptr), &local)) return 0;
    // tm_year counts from 1900 and tm_mon from 0.
    const Today today = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    return ParseDateField(text, out, today);
}

int ParseTimeField(char* text, char* out, int flag)
{
    if (text == nullptr || out == nullptr) return 0;
    Trim(text);
    if (text[0] == '\0') return 0;
    std::string digits = text;
    const size_t separator = digits.find_first_of(": ");
    if (separator != std::string::npos && separator > 0) {
        const std::string hour = digits.substr(0, separator);
        const std::string minute = digits.substr(separator + 1);
        // One separator is allowed: "9:5" becomes "0905" and then "09:05", whereas "9: 30" is
        // refused for its second separator.
        if (minute.empty() || minute.find_first_of(": ") != std::string::npos) return 0;
        digits.clear();
        if (!PadPart(hour, false, &digits) || !PadPart(minute, false, &digits)) return 0;
    }
    if (digits.size() != 4 || !IsDigitString(digits.c_str())) return 0;
    const int hours = std::stoi(digits.substr(0, 2));
    const int minutes = std::stoi(digits.substr(2, 2));
    // Without flag 1 the hour may go up to 99, so "2530" yields "25:30"; the minutes are limited
    // either way.
    if (flag == 1 && hours > 23) return 0;
    if (minutes > 59) return 0;
    char written[32];
    std::snprintf(written, sizeof written, "%02d:%02d", hours, minutes);
    std::memcpy(out, written, kTimeSize);
    return 1;
}

}  // namespace DateTimeFields
