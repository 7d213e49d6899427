#pragma once

#include "plugins/activity/model/ActivityKey.h"

#include <cstdint>

// The stored form of one desktop label, 104 bytes, little-endian, without padding:
//   0 the key of the activity it shows (12), 12 left, 16 top, 20 right, 24 bottom (screen
//   coordinates), 28 the label font as the platform's 60-byte LOGFONTA (face name 32 bytes),
//   88 background colour and 92 text colour as stored (a colour, or -1: automatic),
//   96 split (per mille of the client height), 100 state (1 title, 2 details, 3 both).
// The settings entry "LABELWND" holds the records of all labels back to back.
struct LabelRecord {
    static const int kSize = 104;
    static const int kFontSize = 60;
    static const int32_t kAutomatic = -1;
    static const int32_t kDefaultSplit = 400;
    static const int32_t kBothParts = 3;

    ActivityKey key;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    uint8_t font[kFontSize] = {};
    int32_t background = kAutomatic;
    int32_t text = kAutomatic;
    int32_t split = kDefaultSplit;
    int32_t state = kBothParts;

    // From and into kSize bytes.
    static LabelRecord Read(const uint8_t* bytes);
    void Write(uint8_t* out) const;
};
