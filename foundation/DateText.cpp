/*
 * Writes a date through a strftime-like pattern by walking the Shift_JIS pattern one character at
 * a time and collecting the result in a string. Format takes the date's era from EraOf once and
 * passes it on only in era mode; a null era pointer tells the helpers to write western years. The
 * text reaches the caller's buffer only when it fits whole with its NUL.
 */
#include "foundation/DateText.h"
#include "foundation/ShiftJisCut.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace DateText {

namespace {

// Shift_JIS bytes, so that every build writes the same text whatever its literal charset.
const char kHeisei[] = "\x95\xBD\x90\xAC";  // 平成
const char kReiwa[] = "\x97\xDF\x98\x61";   // 令和
const char kFirstYear[] = "\x8C\xB3";       // 元
const size_t kEraNameLength = 4;

// A width of 1 adds no padding: 5 gives "05" at width 2 and "5" with zeros dropped, while 12 stays
// "12" in both.
void AppendNumber(std::string& text, int value, int width, bool dropZeros)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*d", dropZeros ? 1 : width, value);
    text += digits;
}

void AppendYear(std::string& text, const DateTime& date, const Era* era, bool twoDigits,
                bool dropZeros)
{
    if (era && era->year == 1) {
        text += kFirstYear;
        return;
    }
    const int year = era ? era->year : date.year;
    if (twoDigits) {
        // The second remainder keeps years below 0 in range: -3 gives 97, and 2024 gives 24.
        AppendNumber(text, ((year % 100) + 100) % 100, 2, dropZeros);
    } else {
        AppendNumber(text, year, era ? 2 : 4, dropZeros);
    }
}

// Appends one conversion; returns false for a conversion this writer does not know.
bool AppendConversion(std::string& text, char conversion, bool dropZeros, const DateTime& date,
                      const Era* era)
{
    switch (conversion) {
    case 'Y': AppendYear(text, date, era, false, dropZeros); return true;
    case 'y': AppendYear(text, date, era, true, dropZeros); return true;
    case 'm': AppendNumber(text, date.month, 2, dropZeros); return true;
    case 'd': AppendNumber(text, date.day, 2, dropZeros); return true;
    case 'H': AppendNumber(text, date.hour, 2, dropZeros); return true;
    case 'M': AppendNumber(text, date.minute, 2, dropZeros); return true;
    case 'S': AppendNumber(text, date.second, 2, dropZeros); return true;
    case '%': text += '%'; return true;
    default: return false;
    }
}

}  // namespace

Era EraOf(const DateTime& date)
{
    // May 2019 gives 令和 1 (2019 - 2018), April 2019 gives 平成 31 (2019 - 1988).
    const bool reiwa = date.year > 2019 || (date.year == 2019 && date.month >= 5);
    return reiwa ? Era{kReiwa, date.year - 2018} : Era{kHeisei, date.year - 1988};
}

int Format(const char* pattern, const DateTime& date, int eraBase, char* out, size_t outSize)
{
    if (!out || outSize == 0) return -4;
    out[0] = '\0';
    if (!pattern) return 0;
    const Era era = EraOf(date);
    const Era* eraYears = eraBase != 0 ? &era : nullptr;
    std::string text;
    const size_t length = std::strlen(pattern);
    for (size_t at = 0; at < length;) {
        const unsigned char byte = static_cast<unsigned char>(pattern[at]);
        // Tested before the lead-byte branch, which would otherwise take the name's first
        // character as ordinary text.
        if (eraYears && std::strncmp(pattern + at, kHeisei, kEraNameLength) == 0) {
            text += era.name;
            at += kEraNameLength;
        } else if (ShiftJisCut::IsLeadByte(byte) && at + 1 < length) {
            // Taking both bytes keeps a trail byte from being read as the start of a character or
            // of the era's name.
            text.append(pattern + at, 2);
            at += 2;
        } else if (byte == '%' && at + 1 < length) {
            // A pattern that ends in "%#" has no conversion after the '#', so the '#' itself is
            // taken as an unknown one and "%#" is copied.
            const bool dropZeros = pattern[at + 1] == '#' && at + 2 < length;
            const size_t conversionAt = at + (dropZeros ? 2 : 1);
            const size_t next = conversionAt + 1;
            if (!AppendConversion(text, pattern[conversionAt], dropZeros, date, eraYears)) {
                text.append(pattern + at, next - at);
            }
            at = next;
        } else {
            text += static_cast<char>(byte);
            ++at;
        }
    }
    if (text.size() + 1 > outSize) return -4;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

}  // namespace DateText
