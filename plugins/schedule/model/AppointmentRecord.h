#pragma once

#include <cstdint>

// One appointment with its optional result, as the schedule holds it in memory; the stored
// form is AppointmentCodec's.
struct AppointmentRecord {
    int32_t op;                // for the next store: 0 add, 1 change, 2 delete
    int32_t key1, key2, key3;  // the record key the host gave it
    int32_t dayKey;            // local midnight of its day, or 0 when it spans days
    int32_t stamp;             // when it was added
    int32_t writer;            // the user who last wrote it
    int32_t start, end;
    int32_t resultStart, resultEnd;  // 0 and 0: no result
    // 0xFFFFFF: a private item (its real colour stands in the text header) or a frozen one.
    uint32_t colour;
    char text[129];  // at most 128 bytes and a NUL
};

const int kAppointmentTextMax = 128;
// A private text starts with this header: byte 0, TAB, two bytes of no meaning, the real
// colour in bytes 4-7; the visible text follows.
const int kPrivateHeaderSize = 8;
const uint32_t kFrozenColour = 0xFFFFFF;
// White cannot be kept as a colour: a copy of a white item becomes green.
const uint32_t kCopiedWhiteColour = 65280;

enum AppointmentOp { kOpAdd = 0, kOpChange = 1, kOpDelete = 2 };

// A private item's text: byte 0 is NUL and byte 1 TAB; the real colour follows in bytes 4-7
// (least significant first) and the visible text behind the header.
inline bool HasPrivateHeader(const char* text)
{
    return text[0] == '\0' && text[1] == '\t';
}

inline uint32_t PrivateColourOf(const char* text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    return static_cast<uint32_t>(bytes[4]) | static_cast<uint32_t>(bytes[5]) << 8 |
           static_cast<uint32_t>(bytes[6]) << 16 | static_cast<uint32_t>(bytes[7]) << 24;
}
