#pragma once

#include <cstdint>
#include <vector>

// The little-endian integers that files, data blocks and the data server's frames hold, read
// and written byte by byte so that neither the machine's byte order nor its alignment shows.
// Writers take the bits of a signed or unsigned value alike.
namespace ByteOrder {

inline uint32_t ReadU16(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8;
}

inline uint32_t ReadU32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

inline int16_t ReadI16(const uint8_t* at)
{
    return static_cast<int16_t>(ReadU16(at));
}
inline int32_t ReadI32(const uint8_t* at)
{
    return static_cast<int32_t>(ReadU32(at));
}

inline void Write16(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

inline void Write32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void Append16(std::vector<uint8_t>* out, uint32_t value)
{
    out->push_back(static_cast<uint8_t>(value));
    out->push_back(static_cast<uint8_t>(value >> 8));
}

inline void Append32(std::vector<uint8_t>* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace ByteOrder
