#pragma once

// The first byte of a double-byte character of code page 932, the system's code page.
inline bool IsLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
