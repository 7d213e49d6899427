/*
 * Converts a label's record to and from its stored bytes field by field at fixed offsets, so the
 * stored form depends neither on struct padding nor on the machine's byte order.
 */
#include "plugins/activity/model/LabelRecord.h"

#include "foundation/ByteOrder.h"

#include <cstring>

namespace {

const int kPlaceAt = 12;
const int kFontAt = 28;
const int kColoursAt = 88;

}  // namespace

LabelRecord LabelRecord::Read(const uint8_t* bytes)
{
    // Values are taken as stored, without a range check on split, state or the rectangle.
    LabelRecord record;
    std::memcpy(record.key.bytes, bytes, ActivityKey::kSize);
    // The sequence of this table is the stored sequence; Write lists the same fields in the same
    // order, and both must change together.
    int32_t* const places[] = {&record.left, &record.top, &record.right, &record.bottom};
    for (int i = 0; i < 4; ++i) *places[i] = ByteOrder::ReadI32(bytes + kPlaceAt + 4 * i);
    std::memcpy(record.font, bytes + kFontAt, kFontSize);
    int32_t* const rest[] = {&record.background, &record.text, &record.split, &record.state};
    for (int i = 0; i < 4; ++i) *rest[i] = ByteOrder::ReadI32(bytes + kColoursAt + 4 * i);
    return record;
}

void LabelRecord::Write(uint8_t* out) const
{
    std::memcpy(out, key.bytes, ActivityKey::kSize);
    const int32_t places[] = {left, top, right, bottom};
    for (int i = 0; i < 4; ++i)
        ByteOrder::Write32(out + kPlaceAt + 4 * i, static_cast<uint32_t>(places[i]));
    std::memcpy(out + kFontAt, font, kFontSize);
    const int32_t rest[] = {background, text, split, state};
    for (int i = 0; i < 4; ++i)
        ByteOrder::Write32(out + kColoursAt + 4 * i, static_cast<uint32_t>(rest[i]));
}
