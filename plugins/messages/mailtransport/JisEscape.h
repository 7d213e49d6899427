#pragma once

// The escape and shift bytes of ISO-2022-JP text, and the escapes that switch to and from
// JIS X 0208. Final bytes are compared without case, as some senders write "ESC $ b".
namespace JisEscape {

const unsigned char kEsc = 0x1B;
const unsigned char kShiftOut = 0x0E;
const unsigned char kShiftIn = 0x0F;

inline unsigned char FoldAscii(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 0x20) : byte;
}

// escape points at an ESC followed by at least two more bytes.
inline bool IsKanjiIn(const unsigned char* escape)
{
    return escape[1] == '$' && (escape[2] == '@' || FoldAscii(escape[2]) == 'B');
}

inline bool IsKanjiOut(const unsigned char* escape)
{
    return escape[1] == '(' && (FoldAscii(escape[2]) == 'B' || FoldAscii(escape[2]) == 'J');
}

}  // namespace JisEscape
