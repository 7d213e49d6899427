#pragma once
#include "plugins/messages/mailtransport/ByteBuffer.h"
#include "plugins/messages/mailtransport/MailCharset.h"

#include <cstdint>

class TextReadProgress;

// Whole-text conversions between the codes that mail arrives in (ISO-2022-JP, EUC-JP,
// Shift_JIS, UTF-8, and the other codes that MailCharset knows) and Shift_JIS, the code of the
// rest of the system; and the Shift_JIS to ISO-2022-JP and EUC-JP conversions for sending.
// Each works on the range [start, end) of text; end is cut to the text's length, and an
// empty or inverted range gives an empty output. The output is emptied first and must
// not be the input.
class JapaneseTextConverter {
public:
    static constexpr uint32_t kNotFound = ByteBuffer::kNotFound;

    // Escape normalisation, then detection and conversion.
    static void ToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end, ByteBuffer& out);
    // The same for text whose code a charset parameter names: text in a code that MailCharset
    // knows is read in that code, never guessed (but for JIS escapes in a code where ASCII
    // stands as itself: wrongly labelled ISO-2022-JP); US-ASCII, the ISO-2022-JP family, names
    // not known and an empty charset leave the choice to the detection. What code page 932
    // cannot hold becomes the geta mark.
    static void ToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end,
                           const ByteBuffer& charset, ByteBuffer& out);
    static void ToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end,
                           const MailCharset& charset, ByteBuffer& out);
    // Appends to out what ToShiftJis with the charset makes of the length bytes at data, read
    // where they lie: the text is converted in one pass, block by block, straight into out,
    // which gets room for all of it at once. False when out could not grow.
    // progress, when given, is told how far the pass has read.
    static bool AppendShiftJis(const unsigned char* data, uint32_t length,
                               const ByteBuffer& charset, ByteBuffer& out,
                               TextReadProgress* progress = nullptr);

    // Leaves only ESC $ B, ESC ( B, SO and SI, and closes a mode left open at the end.
    static void NormaliseJisEscapes(const ByteBuffer& text, uint32_t start, uint32_t end,
                                    ByteBuffer& out);

    // JIS when ContainsJis, else UTF-8 when the text is well-formed UTF-8 with a byte from
    // 0x80 (or is so but for a last character that a sender cut short), else Shift_JIS copied
    // when LooksLikeShiftJis, else EUC-JP. The 8-bit bytes beside JIS are read in the code the
    // same detection finds for them.
    static void ConvertToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end,
                                  ByteBuffer& out);

    static bool ContainsJis(const ByteBuffer& text, uint32_t start, uint32_t end);
    static bool LooksLikeShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end);

    static void JisToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end,
                              ByteBuffer& out);

    // Appends the double-byte run opened by the kanji-in escape at escapePos and returns
    // the position after its closing escape; kNotFound (nothing appended) when the run is
    // not closed before end or has an odd number of bytes.
    static uint32_t JisRunToShiftJis(const ByteBuffer& text, uint32_t escapePos, uint32_t end,
                                     ByteBuffer& out);

    static void EucToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end,
                              ByteBuffer& out);
    // What code page 932 cannot hold, and malformed UTF-8, becomes the geta mark.
    static void Utf8ToShiftJis(const ByteBuffer& text, uint32_t start, uint32_t end,
                               ByteBuffer& out);

    // Double-byte runs between ESC $ B and ESC ( B, half-width katakana between ESC ( I
    // and ESC ( B; other bytes unchanged.
    static void ShiftJisToJis(const ByteBuffer& text, uint32_t start, uint32_t end,
                              ByteBuffer& out);
    static void ShiftJisToEuc(const ByteBuffer& text, uint32_t start, uint32_t end,
                              ByteBuffer& out);
};
