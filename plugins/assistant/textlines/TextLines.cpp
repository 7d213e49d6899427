/*
 * Cuts a text in memory into lines and a line into comma-separated fields without copying. Both
 * cursors hand out pointers into the caller's buffer with a length, so a result is not
 * NUL-terminated and is usable only while that buffer lives. ReadDecimal turns such a piece into
 * an int.
 */
#include "plugins/assistant/textlines/TextLines.h"

#include <cstdint>
#include <cstring>

int TextLines::Next(const char** line, size_t* lineLength)
{
    if (position_ >= length_) {
        return 0;
    }
    const char* start = text_ + position_;
    const size_t left = length_ - position_;
    const void* cr = memchr(start, '\r', left);
    const size_t taken = cr != nullptr ? static_cast<const char*>(cr) - start : left;
    *line = start;
    *lineLength = taken;
    // Past the CR and the byte after it, never past the end.
    position_ += taken + (cr != nullptr ? 2 : 0);
    // A CR as the very last byte has no byte after it: "ab\r" gives 0 + 2 + 2 = 4, cut back to 3.
    if (position_ > length_) {
        position_ = length_;
    }
    ++lineNumber_;
    return 1;
}

int LineFields::Next(const char** field, size_t* fieldLength)
{
    if (done_) {
        return 0;
    }
    const char* start = line_ + position_;
    const size_t left = length_ - position_;
    const void* comma = memchr(start, ',', left);
    *field = start;
    if (comma == nullptr) {
        *fieldLength = left;
        // For "a," the position reaches the length with one empty field still due, so done_ ends
        // the line, not the position.
        position_ = length_;
        done_ = true;
        return 1;
    }
    *fieldLength = static_cast<const char*>(comma) - start;
    position_ += *fieldLength + 1;
    return 1;
}

// A field that is no number is used up all the same.
int LineFields::NextNumber(int* value)
{
    const char* field = nullptr;
    size_t fieldLength = 0;
    return Next(&field, &fieldLength) && ReadDecimal(field, fieldLength, value);
}

int ReadDecimal(const char* text, size_t length, int* value)
{
    const bool negative = length > 0 && text[0] == '-';
    const size_t first = negative ? 1 : 0;
    const size_t digits = length - first;
    // Ten digits cannot overflow the int64_t, so the range check below sees the true value:
    // -2147483648 passes, 2147483648 does not.
    if (digits == 0 || digits > 10) {
        return 0;
    }
    int64_t number = 0;
    for (size_t i = first; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return 0;
        }
        number = number * 10 + (text[i] - '0');
    }
    if (negative) {
        number = -number;
    }
    if (number > INT32_MAX || number < INT32_MIN) {
        return 0;
    }
    *value = static_cast<int>(number);
    return 1;
}
