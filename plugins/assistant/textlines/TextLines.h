#pragma once

#include <cstddef>

// The lines of an assistant text file once its bytes are turned back. A line is everything
// before the next CR, and the byte after that CR (the LF) is skipped; the last line may end at
// the end of the text instead. Nothing is read at or past length, whatever the text holds.
class TextLines {
public:
    TextLines(const char* text, size_t length) : text_(text), length_(length) {}

    // 1 with the next line (without its end) and its number from 1, or 0 after the last line.
    int Next(const char** line, size_t* lineLength);
    int GetLineNumber() const { return lineNumber_; }

private:
    const char* text_;
    size_t length_;
    size_t position_ = 0;
    int lineNumber_ = 0;
};

// The fields of one line, separated by ','. The field handed out last runs to the line's end.
class LineFields {
public:
    LineFields(const char* line, size_t length) : line_(line), length_(length) {}

    // 1 with the text up to the next ',' or the line's end, or 0 when the line has no field
    // left (the one after its last ',' is still a field, empty or not).
    int Next(const char** field, size_t* fieldLength);
    // The next field as a decimal number (ReadDecimal); 0 when there is none or it is no number.
    int NextNumber(int* value);

private:
    const char* line_;
    size_t length_;
    size_t position_ = 0;
    bool done_ = false;
};

// A whole text as a decimal number: an optional '-', then 1 to 10 digits and nothing else,
// within a 32-bit int. 1 with the value, or 0.
int ReadDecimal(const char* text, size_t length, int* value);
