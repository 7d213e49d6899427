/*
 * Packs three words into the key's 12 bytes and compares keys on those bytes.
 */
#include "plugins/activity/model/ActivityKey.h"

#include "foundation/ByteOrder.h"

#include <cstring>

ActivityKey ActivityKey::FromWords(int32_t first, int32_t second, int32_t third)
{
    ActivityKey key;
    ByteOrder::Write32(key.bytes, static_cast<uint32_t>(first));
    ByteOrder::Write32(key.bytes + 4, static_cast<uint32_t>(second));
    ByteOrder::Write32(key.bytes + 8, static_cast<uint32_t>(third));
    return key;
}

int32_t ActivityKey::Word(int index) const
{
    return ByteOrder::ReadI32(bytes + 4 * index);
}

bool ActivityKey::IsZero() const
{
    static const uint8_t kZero[kSize] = {};
    return std::memcmp(bytes, kZero, kSize) == 0;
}

int ActivityKey::Compare(const ActivityKey& other) const
{
    // Low bytes come first, so a first word of 256 (00 01 00 00) sorts before one of 1 (01 00 00
    // 00).
    return std::memcmp(bytes, other.bytes, kSize);
}
