#pragma once

#include <cstdint>

#include "plugins/messages/mailtransport/ByteBuffer.h"

// What the charset name of a text part, an encoded word or an extended parameter says about the
// code of its bytes: the one look-up of names that every reader of received mail uses. Names and
// their aliases follow the registry of character sets; they compare as its aliases are matched
// in practice, with case and every byte other than a letter or digit ignored ("Shift_JIS",
// "shift-jis" and "SHIFTJIS" are one name), and a language behind "*" (RFC 2231) is passed over.
class MailCharset {
public:
    enum Kind {
        kUnknown,   // no name, or one not known: the code is detected
        kDetected,  // ISO-2022-JP and its kin, and US-ASCII: detected as unnamed text is
        kShiftJis,
        kEucJp,
        kUtf8,
        kSingleByte,  // one of SingleByteTables
        kUtf16,       // byte order from a byte-order mark; big-endian without one (RFC 2781)
        kUtf16Be,
        kUtf16Le,
        kUtf7,
        kGb18030,    // and GBK and GB2312, which it holds
        kBig5,       // with HKSCS
        kEucKr,      // read as Unified Hangul Code, which holds it
        kIso2022Kr,  // EUC-KR's 7-bit form
        kHzGb2312,   // GB2312's 7-bit form (RFC 1843)
    };

    MailCharset() = default;
    static MailCharset Of(const ByteBuffer& name);
    static MailCharset Of(const unsigned char* name, uint32_t length);

    Kind GetKind() const { return kind_; }
    // The code points of the bytes 0x80-0xFF of a single-byte set; null for the other kinds.
    const uint16_t* GetHighHalf() const { return highHalf_; }
    // False for the codes in which a line break or an ASCII byte is not its own byte (UTF-16).
    bool IsAsciiCompatible() const;
    bool operator==(const MailCharset& other) const
    {
        return kind_ == other.kind_ && highHalf_ == other.highHalf_;
    }
    bool operator!=(const MailCharset& other) const { return !(*this == other); }

private:
    MailCharset(Kind kind, const uint16_t* highHalf) : kind_(kind), highHalf_(highHalf) {}

    Kind kind_ = kUnknown;
    const uint16_t* highHalf_ = nullptr;
};
