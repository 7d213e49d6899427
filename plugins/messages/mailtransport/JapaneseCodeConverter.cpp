/*
 * Converts one character in place: two JIS rows share a Shift_JIS lead byte, and EUC-JP is JIS
 * with both high bits set, so its conversions go through the JIS ones.
 */
#include "plugins/messages/mailtransport/JapaneseCodeConverter.h"

#include "foundation/ShiftJisCut.h"

bool JapaneseCodeConverter::IsShiftJisLead(unsigned char byte)
{
    return ShiftJisCut::IsLeadByte(byte);
}

bool JapaneseCodeConverter::IsShiftJisPair(const unsigned char* pair)
{
    unsigned char trail = pair[1];
    return IsShiftJisLead(pair[0]) && trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
}

// Sums are taken modulo 256, as the byte type does.
void JapaneseCodeConverter::ShiftJisToJis(unsigned char* pair)
{
    unsigned s1 = pair[0];
    unsigned s2 = pair[1];
    unsigned rowBase = s1 <= 0x9F ? 0xE1 : 0x161;
    // The trail byte picks the row of the two: 0x88 0x9F gives 0x110 - 0xE0 = 0x30, and j2 becomes
    // 0x21.
    unsigned j1 = 2 * s1 - (s2 < 0x9F ? rowBase : rowBase - 1);
    unsigned j2;
    // 0x7F is no trail byte, so the offset grows by one behind it: 0x7E gives 0x5F, 0x80 gives
    // 0x60.
    if (s2 <= 0x7E) {
        j2 = s2 - 0x1F;
    } else if (s2 <= 0x9E) {
        j2 = s2 - 0x20;
    } else {
        j2 = s2 - 0x7E;
    }
    pair[0] = static_cast<unsigned char>(j1);
    pair[1] = static_cast<unsigned char>(j2);
}

void JapaneseCodeConverter::ShiftJisToEuc(unsigned char* pair)
{
    ShiftJisToJis(pair);
    pair[0] |= 0x80;
    pair[1] |= 0x80;
}

void JapaneseCodeConverter::EucToShiftJis(unsigned char* pair)
{
    pair[0] &= 0x7F;
    pair[1] &= 0x7F;
    JisToShiftJis(pair);
}
