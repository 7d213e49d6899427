#pragma once
#include "plugins/messages/mailtransport/ByteBuffer.h"

#include <cstdint>

class TextReadProgress;

// Decoders of received mail bodies and header values. Each reads the range [start, end)
// of text, empties out first and fills it; out must not be text.
class TransferDecoder {
public:
    // The decoded bytes, or nothing when the base64 text is malformed. end is cut to the text.
    static void DecodeBase64(const ByteBuffer& text, uint32_t start, uint32_t end, ByteBuffer& out);
    // The same over length bytes at text, read in blocks; progress, when given, is told after
    // each block.
    static void DecodeBase64(const unsigned char* text, uint32_t length, ByteBuffer& out,
                             TextReadProgress* progress = nullptr);

    // Soft line breaks ("=" CR LF or "=" LF) removed, then "=XX" escapes decoded. end is cut
    // to the text.
    static void DecodeQuotedPrintable(const ByteBuffer& text, uint32_t start, uint32_t end,
                                      ByteBuffer& out);

    // Encoded words (B and Q, where "_" is a blank) in every charset that MailCharset knows
    // decoded, and the whole text turned into Shift_JIS; words in other charsets stay as
    // written. Adjacent words of one charset are converted together. Raw text outside the
    // words is read as UTF-8 where it is well-formed UTF-8, else by the detection. Empty
    // output when the range is empty or runs past the text.
    static void DecodeEncodedWords(const ByteBuffer& text, uint32_t start, uint32_t end,
                                   ByteBuffer& out);
    // The same, with raw text that is not UTF-8 taken in the code that rawCharset names (the
    // charset of the mail's text; see JapaneseTextConverter::ToShiftJis).
    static void DecodeEncodedWords(const ByteBuffer& text, uint32_t start, uint32_t end,
                                   const ByteBuffer& rawCharset, ByteBuffer& out);
};
