/*
 * Converts between a favourites item's bytes and a vector of ids, assembling each number byte by
 * byte so the result depends on neither the machine's byte order nor the alignment of the data.
 * Read takes what the item really holds, and Write produces the exact form for which Read returns
 * 1.
 */
#include "plugins/shared/favourites/FavouritesItem.h"

namespace {

uint32_t ReadLittle32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void AppendLittle32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

}  // namespace

int FavouritesItem::Read(const uint8_t* data, size_t length, std::vector<int32_t>* ids)
{
    ids->clear();
    if (data == nullptr || length == 0) {
        return 1;
    }
    if (length < kCountSize) {
        return 0;
    }
    const uint32_t count = ReadLittle32(data);
    // The stored count is not trusted: only whole ids that the item holds are taken.
    const size_t held = (length - kCountSize) / kIdSize;
    // For 14 bytes with a stored count of 3, held is (14 - 4) / 4 = 2, so two ids are taken and
    // the answer is 0.
    const size_t taken = count < held ? count : held;
    ids->reserve(taken);
    for (size_t i = 0; i < taken; ++i) {
        ids->push_back(static_cast<int32_t>(ReadLittle32(data + kCountSize + i * kIdSize)));
    }
    return count == held && length == kCountSize + held * kIdSize ? 1 : 0;
}

std::vector<uint8_t> FavouritesItem::Write(const std::vector<int32_t>& ids)
{
    std::vector<uint8_t> item;
    item.reserve(kCountSize + ids.size() * kIdSize);
    AppendLittle32(item, static_cast<uint32_t>(ids.size()));
    for (int32_t id : ids) {
        AppendLittle32(item, static_cast<uint32_t>(id));
    }
    return item;
}
