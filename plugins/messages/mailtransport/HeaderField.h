#pragma once

#include <cstdint>

// One header field as byte positions into the message text: the field runs over its first
// line and its continuation lines, up to the line break after the last of them. A line
// without a colon is a field with empty name and value.
class HeaderField {
public:
    // Builds the field that starts at start, reading no further than headerEnd.
    HeaderField(const unsigned char* text, int32_t start, int32_t headerEnd);
    virtual ~HeaderField() = default;
    HeaderField(const HeaderField&) = delete;
    HeaderField& operator=(const HeaderField&) = delete;

    int32_t GetFieldStart() const { return fieldStart_; }
    int32_t GetFieldEnd() const { return fieldEnd_; }
    int32_t GetValueStart() const { return valueStart_; }
    int32_t GetValueEnd() const { return valueEnd_; }

    // The whole name equals name, ASCII case ignored.
    bool NameIs(const char* name) const;
    // The raw value contains pattern, ASCII case ignored.
    bool ValueContains(const char* pattern) const;

private:
    const unsigned char* text_;
    int32_t fieldStart_;
    int32_t fieldEnd_;
    int32_t nameStart_;
    int32_t nameEnd_;
    int32_t valueStart_;
    int32_t valueEnd_;
};
