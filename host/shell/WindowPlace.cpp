/*
 * Converts the window's saved place and state to and from registry bytes. Decoding starts from the
 * defaults and takes over only what passes its check, while encoding writes the fields unchecked.
 */
#include "host/shell/WindowPlace.h"

#include "foundation/ByteOrder.h"

namespace {

int32_t InRangeOr(int32_t value, int32_t fallback)
{
    // Both ends are in range: 2048 is kept, 2049 gives the fallback.
    return value >= -WindowPlace::kLimit && value <= WindowPlace::kLimit ? value : fallback;
}

}  // namespace

WindowPlace WindowPlace::Decode(const unsigned char* bytes, size_t size)
{
    WindowPlace place;
    if (bytes == nullptr || size != kRecordSize) return place;
    place.x = InRangeOr(ByteOrder::ReadI32(bytes), kUseDefault);
    place.y = InRangeOr(ByteOrder::ReadI32(bytes + 4), kUseDefault);
    place.width = InRangeOr(ByteOrder::ReadI32(bytes + 8), kDefaultWidth);
    place.height = InRangeOr(ByteOrder::ReadI32(bytes + 12), kDefaultHeight);
    return place;
}

// An unset x goes out as INT32_MIN; Decode finds it below -2048 and returns the same default.
void WindowPlace::Encode(unsigned char out[kRecordSize]) const
{
    ByteOrder::Write32(out, x);
    ByteOrder::Write32(out + 4, y);
    ByteOrder::Write32(out + 8, width);
    ByteOrder::Write32(out + 12, height);
}

WindowPlace::State WindowPlace::DecodeState(const unsigned char* bytes, size_t size)
{
    if (bytes == nullptr || size != 4) return kNormal;
    const int32_t value = ByteOrder::ReadI32(bytes);
    return value == kMaximised ? kMaximised : value == kMinimised ? kMinimised : kNormal;
}

void WindowPlace::EncodeState(State state, unsigned char out[4])
{
    ByteOrder::Write32(out, state);
}
