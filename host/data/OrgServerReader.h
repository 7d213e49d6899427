#pragma once
// Little-endian reads from a reply of the data server, each bounded by the bytes really there.
// A read past the end fails the reader for good and yields 0 or an empty text.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/data/OrgFileFormat.h"

class OrgServerReader {
public:
    OrgServerReader(const unsigned char* data, size_t length)
        : data_(data), length_(data ? length : 0)
    {
    }

    // A reader that has already failed.
    static OrgServerReader Invalid()
    {
        OrgServerReader reader(nullptr, 0);
        reader.ok_ = false;
        return reader;
    }

    bool Ok() const { return ok_; }
    size_t Remaining() const { return length_ - position_; }

    bool Skip(size_t count)
    {
        if (!ok_ || count > Remaining()) return Fail();
        position_ += count;
        return true;
    }
    uint8_t U8() { return Has(1) ? data_[position_++] : 0; }
    int16_t I16()
    {
        if (!Has(2)) return 0;
        uint16_t value = static_cast<uint16_t>(data_[position_] | (data_[position_ + 1] << 8));
        position_ += 2;
        return static_cast<int16_t>(value);
    }
    uint32_t U32()
    {
        if (!Has(4)) return 0;
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | data_[position_ + static_cast<size_t>(i)];
        position_ += 4;
        return value;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }

    // A text ended by its NUL, which must lie inside the data; it is cut to `capacity` - 1 bytes
    // without splitting a double-byte character.
    bool Text(char* destination, size_t capacity)
    {
        destination[0] = '\0';
        if (!ok_ || Remaining() == 0) return Fail();
        const void* end = std::memchr(data_ + position_, 0, Remaining());
        if (!end) return Fail();
        size_t length =
            static_cast<size_t>(static_cast<const unsigned char*>(end) - (data_ + position_));
        OrgFileFormat::CopyText(destination, capacity,
                                reinterpret_cast<const char*>(data_ + position_), length);
        position_ += length + 1;
        return true;
    }

    // A reader over the next `count` bytes, which this reader steps over.
    OrgServerReader Sub(size_t count)
    {
        if (!Skip(count)) return Invalid();
        return OrgServerReader(data_ + position_ - count, count);
    }

private:
    bool Has(size_t count)
    {
        if (!ok_ || count > Remaining()) return Fail();
        return true;
    }
    bool Fail()
    {
        ok_ = false;
        return false;
    }

    const unsigned char* data_;  // the reply; not owned
    size_t length_;              // its bytes
    size_t position_ = 0;        // the next byte to read
    bool ok_ = true;             // false from the first read past the end on
};
