#pragma once

#include <cstddef>

// What the appointment and result dialogs make of the dates and times typed into them: the
// fixed forms "%04d/%02d/%02d" and "%02d:%02d", or a refusal. Texts are code page 932.
namespace DateTimeFields {

struct CalendarDate {
    int year, month, day;
};
using Today = CalendarDate;

// Buffers that hold a parsed date or time with its NUL.
const size_t kDateSize = 11;
const size_t kTimeSize = 6;

// 1 when text is not empty and holds only '0'-'9'.
int IsDigitString(const char* text);
// Writes source into destination (at least as long as source) with full-width digits,
// letters, punctuation and blank made single-byte, then every other double-byte character,
// half-width katakana and ASCII letter dropped. A lead byte that ends the text is no pair.
void FilterDateTimeInput(const char* source, char* destination);
// Trims text's blanks in place and reads it as a date of 1990-2029 that exists, given today's
// date for the parts left out: "d", "dd", "mmdd", "yymmdd" (yy below 70 is 20yy) or
// "yyyymmdd", or "m/d" and "y/m/d" with parts of 1 or 2 digits (the year 2 or 4) separated by
// any of ". /-". 1 and date set, or 0.
int ParseDate(char* text, const Today& today, CalendarDate* date);
// ParseDate's date as "%04d/%02d/%02d": 1 and out (kDateSize bytes) set, or 0.
int ParseDateField(char* text, char* out, const Today& today);
// As above with today's local date.
int ParseDateField(char* text, char* out);
// Trims text in place and normalises it as hours and minutes; with flag 1 the hour is 0-23.
// 1 and out (kTimeSize bytes) set, or 0.
int ParseTimeField(char* text, char* out, int flag);

}  // namespace DateTimeFields
