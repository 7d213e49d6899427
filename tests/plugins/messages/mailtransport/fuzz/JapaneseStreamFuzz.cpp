/*
 * Runs the Japanese text converters over arbitrary bytes. The plain conversions only have to
 * finish without a memory error, so their results are not looked at. Two further checks abort on a
 * wrong result: one builds valid Shift_JIS from the input and takes it through ISO-2022-JP and
 * EUC-JP and back, the other compares block-wise stream conversion with a single call.
 */
#include "plugins/messages/mailtransport/JapaneseCodeConverter.h"
#include "plugins/messages/mailtransport/JapaneseStreamConverter.h"
#include "plugins/messages/mailtransport/JapaneseTextConverter.h"
#include "plugins/messages/mailtransport/SingleByteTables.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <cstring>

namespace {

// Shift_JIS made only of ASCII, half-width katakana and JIS X 0208 pairs must come back
// unchanged from ISO-2022-JP and from EUC-JP.
void CheckRoundTrip(const ByteBuffer& input)
{
    ByteBuffer sjis;
    // Two input bytes make one character, the first choosing its kind; an odd last byte is left
    // out.
    for (uint32_t i = 0; i + 1 < input.GetLength(); i += 2) {
        unsigned char kind = input[i];
        unsigned char value = input[i + 1];
        if (kind % 3 == 0) {
            // Gives 0x20 to 0x7E, the printable ASCII range.
            sjis.Append(static_cast<unsigned char>(0x20 + value % 0x5F));
        } else if (kind % 3 == 1) {
            // Gives 0xA1 to 0xDF, the single-byte katakana.
            sjis.Append(static_cast<unsigned char>(0xA1 + value % 0x3F));
        } else {
            // The first byte stays within 0x21 to 0x74 and the second within 0x21 to 0x7E. Kind 2
            // with value 0 gives 0x23 0x21, which is then turned into Shift_JIS in place.
            unsigned char pair[2] = {static_cast<unsigned char>(0x21 + kind % 0x54),
                                     static_cast<unsigned char>(0x21 + value % 0x5E)};
            JapaneseCodeConverter::JisToShiftJis(pair);
            sjis.Append(pair, 2);
        }
    }
    ByteBuffer jis, euc, back;
    JapaneseTextConverter::ShiftJisToJis(sjis, 0, sjis.GetLength(), jis);
    JapaneseTextConverter::ToShiftJis(jis, 0, jis.GetLength(), back);
    if (back.GetLength() != sjis.GetLength() ||
        (sjis.GetLength() != 0 &&
         std::memcmp(back.GetData(), sjis.GetData(), sjis.GetLength()) != 0)) {
        std::abort();
    }
    JapaneseTextConverter::ShiftJisToEuc(sjis, 0, sjis.GetLength(), euc);
    JapaneseTextConverter::EucToShiftJis(euc, 0, euc.GetLength(), back);
    if (back.GetLength() != sjis.GetLength() ||
        (sjis.GetLength() != 0 &&
         std::memcmp(back.GetData(), sjis.GetData(), sjis.GetLength()) != 0)) {
        std::abort();
    }
}

// Fed in blocks of a size taken from the input, each direction gives the whole-text result.
void CheckBlocks(const ByteBuffer& input)
{
    if (input.IsEmpty()) {
        return;
    }
    // The first byte gives a block size of 1 to 16 and also picks the high-half table below.
    uint32_t block = 1 + input[0] % 16;
    // Relies on the directions having consecutive values up to kLastDirection, so one added
    // between the two ends is checked as well.
    for (int direction = JapaneseStreamConverter::kShiftJisToJis;
         direction <= JapaneseStreamConverter::kLastDirection; ++direction) {
        JapaneseStreamConverter::Direction chosen =
            static_cast<JapaneseStreamConverter::Direction>(direction);
        const uint16_t* highHalf =
            SingleByteTables::kHighHalves[input[0] % SingleByteTables::kSetCount];
        JapaneseStreamConverter whole(chosen, highHalf);
        JapaneseStreamConverter pieces(chosen, highHalf);
        ByteBuffer one, many;
        whole.Put(input.GetData(), input.GetLength(), one);
        // Finish must follow the last Put, as it may still add output. Both calls append, which
        // lets many collect the pieces.
        whole.Finish(one);
        for (uint32_t pos = 0; pos < input.GetLength(); pos += block) {
            uint32_t count = input.GetLength() - pos < block ? input.GetLength() - pos : block;
            pieces.Put(input.GetData() + pos, count, many);
        }
        pieces.Finish(many);
        if (one.GetLength() != many.GetLength() ||
            (one.GetLength() != 0 &&
             std::memcmp(one.GetData(), many.GetData(), one.GetLength()) != 0)) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ByteBuffer text(data, static_cast<uint32_t>(size));
    uint32_t length = text.GetLength();
    ByteBuffer out;
    JapaneseTextConverter::ToShiftJis(text, 0, length, out);
    JapaneseTextConverter::JisToShiftJis(text, 0, length, out);
    JapaneseTextConverter::EucToShiftJis(text, 0, length, out);
    JapaneseTextConverter::Utf8ToShiftJis(text, 0, length, out);
    for (const char* charset : {"KOI8-R", "UTF-16", "UTF-7", "US-ASCII", "GB18030", "Big5",
                                "EUC-KR", "ISO-2022-KR", "HZ-GB-2312"})
        JapaneseTextConverter::ToShiftJis(text, 0, length, ByteBuffer(charset), out);
    JapaneseTextConverter::ShiftJisToJis(text, 0, length, out);
    JapaneseTextConverter::ShiftJisToEuc(text, 0, length, out);
    // Each start may convert up to the end of the text, so the cap of 64 keeps long inputs from
    // taking quadratic time.
    for (uint32_t pos = 0; pos < length && pos < 64; ++pos) {
        JapaneseTextConverter::JisRunToShiftJis(text, pos, length, out);
    }
    CheckRoundTrip(text);
    CheckBlocks(text);
    return 0;
}
