#include "host/shell/WindowPlace.h"

namespace {

int32_t ReadInt32(const unsigned char* bytes)
{
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                           static_cast<uint32_t>(bytes[2]) << 16 |
                           static_cast<uint32_t>(bytes[3]) << 24;
    return static_cast<int32_t>(value);
}

void WriteInt32(int32_t value, unsigned char* out)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

int32_t InRangeOr(int32_t value, int32_t fallback)
{
    return value >= -WindowPlace::kLimit && value <= WindowPlace::kLimit ? value : fallback;
}

}  // namespace

WindowPlace WindowPlace::Decode(const unsigned char* bytes, size_t size)
{
    WindowPlace place;
    if (bytes == nullptr || size != kRecordSize) return place;
    place.x = InRangeOr(ReadInt32(bytes), kUseDefault);
    place.y = InRangeOr(ReadInt32(bytes + 4), kUseDefault);
    place.width = InRangeOr(ReadInt32(bytes + 8), kDefaultWidth);
    place.height = InRangeOr(ReadInt32(bytes + 12), kDefaultHeight);
    return place;
}

void WindowPlace::Encode(unsigned char out[kRecordSize]) const
{
    WriteInt32(x, out);
    WriteInt32(y, out + 4);
    WriteInt32(width, out + 8);
    WriteInt32(height, out + 12);
}

WindowPlace::State WindowPlace::DecodeState(const unsigned char* bytes, size_t size)
{
    if (bytes == nullptr || size != 4) return kNormal;
    const int32_t value = ReadInt32(bytes);
    return value == kMaximised ? kMaximised : value == kMinimised ? kMinimised : kNormal;
}

void WindowPlace::EncodeState(State state, unsigned char out[4])
{
    WriteInt32(state, out);
}
