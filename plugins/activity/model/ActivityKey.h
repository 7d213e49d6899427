#pragma once

#include <cstdint>

// The 12-byte key of an activity record: fields 6, 7 and 8, each a little-endian word, as the
// host stores them. Items are identified by their key alone and ordered by its 12 bytes
// compared as unsigned bytes in storage order (each word's low byte first), which is not the
// order of the words' values. All zero until the host assigns one to an added record.
struct ActivityKey {
    static const int kSize = 12;

    uint8_t bytes[kSize] = {};

    static ActivityKey FromWords(int32_t first, int32_t second, int32_t third);
    int32_t Word(int index) const;
    bool IsZero() const;
    // Negative, 0 or positive by the bytes in storage order.
    int Compare(const ActivityKey& other) const;
    bool operator==(const ActivityKey& other) const { return Compare(other) == 0; }
    bool operator<(const ActivityKey& other) const { return Compare(other) < 0; }
};
