#include "plugins/messages/mailtransport/Utf8ToShiftJis.h"

#include "plugins/messages/mailtransport/JapaneseCodeConverter.h"
#include "plugins/messages/mailtransport/UnicodeShiftJisTable.h"

namespace {

// A lead byte's sequence: its length, the bits it carries, and the range of the byte after it
// (narrower than 0x80-0xBF where that keeps out overlong forms, surrogates and codes past
// U+10FFFF).
struct Lead {
    uint32_t length;
    uint32_t bits;
    unsigned char secondLow;
    unsigned char secondHigh;
};

// False for a byte that begins no character (a continuation byte, 0xC0, 0xC1, 0xF5-0xFF).
bool LeadOf(unsigned char byte, Lead* lead)
{
    lead->secondLow = 0x80;
    lead->secondHigh = 0xBF;
    if (byte >= 0xC2 && byte <= 0xDF) {
        lead->length = 2;
        lead->bits = byte & 0x1Fu;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        lead->length = 3;
        lead->bits = byte & 0x0Fu;
        if (byte == 0xE0) lead->secondLow = 0xA0;   // overlong below
        if (byte == 0xED) lead->secondHigh = 0x9F;  // surrogates above
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        lead->length = 4;
        lead->bits = byte & 0x07u;
        if (byte == 0xF0) lead->secondLow = 0x90;   // overlong below
        if (byte == 0xF4) lead->secondHigh = 0x8F;  // past U+10FFFF above
    } else {
        return false;
    }
    return true;
}

}  // namespace

uint32_t Utf8ToShiftJis::Read(const unsigned char* in, uint32_t n, uint32_t* codePoint)
{
    if (in[0] < 0x80) {
        *codePoint = in[0];
        return 1;
    }
    Lead lead;
    *codePoint = kMalformed;
    if (!LeadOf(in[0], &lead)) return 1;
    uint32_t value = lead.bits;
    for (uint32_t i = 1; i < lead.length; ++i) {
        if (i >= n) return 0;
        const unsigned char low = i == 1 ? lead.secondLow : 0x80;
        const unsigned char high = i == 1 ? lead.secondHigh : 0xBF;
        if (in[i] < low || in[i] > high) return i;
        value = value << 6 | (in[i] & 0x3Fu);
    }
    *codePoint = value;
    return lead.length;
}

namespace {

enum Utf8Form { kNotUtf8, kWellFormed, kCutAtEnd };

// kNotUtf8 too for text without a byte from 0x80.
Utf8Form FormOf(const unsigned char* in, uint32_t n)
{
    bool eightBit = false;
    for (uint32_t pos = 0; pos < n;) {
        if (in[pos] < 0x80) {
            ++pos;
            continue;
        }
        uint32_t codePoint = Utf8ToShiftJis::kMalformed;
        const uint32_t used = Utf8ToShiftJis::Read(in + pos, n - pos, &codePoint);
        if (used == 0) return kCutAtEnd;
        if (codePoint == Utf8ToShiftJis::kMalformed) return kNotUtf8;
        eightBit = true;
        pos += used;
    }
    return eightBit ? kWellFormed : kNotUtf8;
}

}  // namespace

bool Utf8ToShiftJis::IsUtf8Text(const unsigned char* in, uint32_t n)
{
    return FormOf(in, n) == kWellFormed;
}

bool Utf8ToShiftJis::IsUtf8TextCutAtEnd(const unsigned char* in, uint32_t n)
{
    return FormOf(in, n) == kCutAtEnd;
}

uint32_t Utf8ToShiftJis::Write(uint32_t codePoint, unsigned char* out)
{
    if (codePoint < 0x80) {
        out[0] = static_cast<unsigned char>(codePoint);
        return 1;
    }
    uint16_t code = UnicodeShiftJisTable::Find(codePoint);
    if (code == 0) code = JapaneseCodeConverter::kGetaShiftJis;
    if (code < 0x100) {
        out[0] = static_cast<unsigned char>(code);
        return 1;
    }
    out[0] = static_cast<unsigned char>(code >> 8);
    out[1] = static_cast<unsigned char>(code & 0xFF);
    return 2;
}
